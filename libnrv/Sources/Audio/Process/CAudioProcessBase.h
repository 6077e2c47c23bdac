#pragma once
// The base of every node of a plug-in's process graph. Audio travels as
// channels of pooled, reference-counted block buffers, handed on by adding
// references (a node writes in place only when it holds the sole reference).
// A node receives through numbered input ports fed by connections; before
// each block it compiles its ports into port channels, delays early channels
// to its input latency and combines channels that arrive more than once.
//
// A node with own output publishes a declared format and feeds one
// connection per consumer; a forwarding node (composite, stacked) passes its
// port channels to its children's ports, or straight to its consumers when it
// has no children.
//
// Threads: everything runs on the graph's audio thread (or during the
// owner's set-up before the first block); no lock. The steady block run
// allocates nothing; compilation and structure changes may allocate.
#include "Audio/Process/CAudioChannelDesc.h"
#include "Audio/Process/CAudioConnection.h"
#include "Audio/Process/CAudioProcessEnv.h"
#include "Core/CError.h"
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

namespace nrv {

class CAudioBufferPool;
class CAudioFlatPlan;
class CAudioParamAllocDef;
class CAudioParamFilter;
class CAudioParamFilterDef;
class CAudioParamStorage;
class CAudioProcessBase;
class CAudioProcessDefBase;
struct CAudioAlignDelay;
struct CAudioParamAllocNode;

/// One input port of a node.
struct CAudioPort : CCheckedObject {
    struct Outgoing {
        CAudioProcessBase* consumer;
        std::int32_t consumerPort;
        CAudioConnection* connection;
    };
    explicit CAudioPort(std::int32_t portNumber, std::int32_t counter) : number(portNumber), changeCounter(counter) {}
    /// Deletes the incoming connections (last first).
    ~CAudioPort();

    std::int32_t number;
    CSmallArray<CAudioConnection*, 2> incoming;
    CSmallArray<Outgoing, 2> outgoing;
    /// After compilation: the descriptors that hold the port's channels, in
    /// ascending channel number (a connection's channel, or a combined slot).
    CAudioChannelDesc* channelRefs[kAudioPortChannels] = {};
    CAudioChannelDesc slots[kAudioPortChannels];
    std::int32_t channelCount = 0;
    std::int32_t changeCounter;
};

/// A countdown that sets a byte when it runs out (counted down by the run).
struct CAudioProcessTimer : CCheckedObject {
    double remaining = 0.0;
    std::uint8_t* flag = nullptr;
    CAudioProcessTimer* next = nullptr;
};

class CAudioProcessBase : public CCheckedObject {
public:
    /// Most consumers of a node with own output.
    static constexpr std::int32_t kMaxConsumers = 16;

    struct Consumer {
        CAudioProcessBase* node;
        std::int32_t port;
        std::int32_t sourcePort;
    };
    struct OutgoingListEntry {
        CAudioConnection* connection;
        CAudioChannelDesc* const* channelRefs;
        const std::int32_t* channelCount;
    };

    CAudioProcessBase();
    CAudioProcessBase(const CAudioProcessBase&) = delete;
    CAudioProcessBase& operator=(const CAudioProcessBase&) = delete;

    // Virtual operations in slot order.
    /// Unbinds parameters, releases remapped names, deletes filters and ports
    /// (with their connections and delay lines). The owner disconnects first.
    virtual ~CAudioProcessBase();
    virtual CError* init() { return nullptr; }
    /// Empties every alignment delay line and ends its fades at once.
    virtual void prepare();
    /// Called by the run after a structural or parameter change or with timers pending.
    virtual void updateStructure() {}
    /// One block; derived classes start with run() and end with releaseInputs().
    virtual void process() {}
    /// Removes every connection the node feeds (teardown and rebuilds).
    virtual void disconnectAll();
    /// After set-up and parameter filters, before init; modules bind parameters here.
    virtual void hook() {}
    /// Records the node's steady block in plan (after its producers, see
    /// CAudioFlatPlan.h); false when the node cannot take part, and the
    /// graph keeps the general run. No allocation.
    virtual bool addToPlan(CAudioFlatPlan& plan)
    {
        (void)plan;
        return false;
    }
    /// Called before each block a plan runs (nodes that asked with
    /// CAudioFlatPlan::addPreBlock): work the node's process does first;
    /// true when that work needs the general run for this block.
    virtual bool planPreBlock() { return false; }

    // Set-up by the owner.
    void setup(const CTextString* fullName, const CAudioProcessDefBase* definition, CAudioProcessEnv* environment,
               std::int32_t group, std::int32_t element, CAudioBufferPool* pool);

    // Block run.
    /// The common first step of a block: recompiles after changes, updates,
    /// aligns, combines and hands port channels on. Needs an incoming
    /// connection (else the block length is 0).
    void run();
    /// Drops the node's reference to every combined slot's and every incoming channel's buffer.
    void releaseInputs();
    /// Recompiles the ports; true when the structure changed.
    bool compileStructure();
    /// Keeps the alignment entries in step with the compiled ports.
    void alignLatencies(bool force);

    // Connections.
    void connect(CAudioProcessBase* consumer, std::int32_t consumerPort, std::int32_t sourcePort);
    void disconnect(CAudioProcessBase* consumer, std::int32_t consumerPort, std::int32_t sourcePort);
    void connectInput(std::int32_t port, CAudioProcessBase* child, std::int32_t childPort);
    void disconnectInput(std::int32_t port, CAudioProcessBase* child, std::int32_t childPort);
    void connectOutput(CAudioProcessBase* child);
    void disconnectOutput(CAudioProcessBase* child);
    void collectIncomingLinks();
    /// The port of a number, created when absent.
    CAudioPort* findPort(std::int32_t number);
    CAudioPort* existingPort(std::int32_t number) const;
    /// Hands the declared channels to every consumer connection (own output):
    /// buffers[i] is the buffer of declared channel i; one added reference per
    /// consumer. For each bit i of given the caller gives its own reference to
    /// buffers[i] up to the first consumer that takes it (no count step).
    /// Returns the bits of given so taken; the caller still holds (and
    /// releases) the references of the others.
    std::uint32_t handOver(double* const* buffers, std::int32_t count, std::uint32_t given = 0);
    /// The given mask of handOver for channels 0..count-1 (count 0..32).
    static std::uint32_t firstChannels(std::int32_t count)
    {
        return count >= 32 ? ~0u : (count > 0 ? (1u << count) - 1u : 0u);
    }
    /// Passes the declared format to every consumer connection.
    void publishFormat();
    /// The steady part of run() in plan: alignment feeds of unread ports and
    /// the port channels passed to forwarded connections. False where run()
    /// does more in steady blocks (combination, alignment of a read port) or
    /// gets no block length.
    bool planRun(CAudioFlatPlan& plan);
    /// handOver() in plan: sources[i] is the buffer of declared channel i.
    void planHandOver(CAudioFlatPlan& plan, double* const* const* sources, std::int32_t count);
    /// For a node that does not run this block: what it feeds gets no
    /// buffers and this block's length, so no consumer reads a stale length.
    void skipBlock(std::int32_t length);

    // Parameters.
    void bindSlotParam(std::int32_t slotId, const CAudioParamStorage*& values, std::int32_t*& changeMask);
    void bindParamDef(const CAudioParamAllocDef* slot, const CAudioParamStorage*& values, std::int32_t*& changeMask);
    /// Binds a parameter by full name (created when absent) at this node's
    /// group and element, or every group or element.
    void watchParam(const CTextString& fullName, const CAudioParamStorage*& values, std::int32_t& changeMask,
                    bool wholeGroups, bool wholeElements);
    CError* addParamFilter(CAudioParamFilterDef* definition, const CTextString& suffix);
    /// Registers an alias name the node releases when it goes.
    void addRemappedName(const CTextString& alias);
    /// A timer that sets flag after seconds (counted by the run); takes a
    /// free one, allocating only when none is free.
    void addTimer(double seconds, std::uint8_t* flag);
    /// Not in a block: makes free and pending timers count at least count.
    void reserveTimers(std::int32_t count);

    // Fields (read by derived classes and tests).
    bool ownOutput = true;
    CAudioBufferPool* bufferPool = nullptr;
    const CTextString* name = nullptr;
    const CAudioProcessDefBase* definition = nullptr;
    CAudioProcessEnv* environment = nullptr;
    std::int32_t groupIndex = 0;
    std::int32_t elementIndex = 0;
    CSmallArray<CAudioPort*, 2> ports;
    CAudioPort* mainPort = nullptr;
    double sampleRate = 1.0;
    std::int32_t inputLatency = 0;
    /// Input ports (bit n for port number n below 32) that nothing of this
    /// node reads in the coming blocks, as its last update left it (0: all
    /// read). Their alignment delays keep their rings going but give no
    /// output: the channel's buffer stays as it arrived.
    std::uint32_t unreadInputPorts = 0;
    bool structureChanged = false;
    std::int32_t blockLength = 0;
    CSmallArray<CAudioProcessBase*, 2> children;
    CAudioConnection* consumerConnections[kMaxConsumers] = {};
    CSmallArray<Consumer, 4> consumers;
    double declaredSampleRate = 44100.0;
    CAudioChannelDesc declaredFormat[kAudioChannelKeys];
    std::int32_t declaredCount = 0;
    std::int32_t changeCounter = 1;
    /// Rises with every connection made or removed at the node (either end),
    /// so a flat plan sees wiring it did not record.
    std::uint32_t wiringSerial = 0;
    /// Null-terminated.
    CSmallArray<CAudioConnection*, 4> incomingList;
    CSmallArray<CAudioChannelDesc*, 4> combinationInputs;
    std::int32_t combinationTotal = 0;
    CAudioChannelDesc* combinedSlots = nullptr;
    /// Closed by an entry with a null connection.
    CSmallArray<OutgoingListEntry, 2> outgoingList;
    /// Null-terminated.
    CSmallArray<CAudioAlignDelay*, 2> alignmentList;
    CSmallArray<CAudioParamAllocNode*, 4> bindings;
    CSmallArray<CTextString*, 2> remappedNames;
    CSmallArray<CAudioParamFilter*, 2> filters;
    bool fullUpdate = false;
    std::uint8_t paramsChanged = 0;
    CSmallArray<std::int32_t*, 2> unboundMasks;

protected:
    CAudioProcessTimer* freeTimers = nullptr;
    CAudioProcessTimer* pendingTimers = nullptr;

private:
    void rebuildOutgoingList();
    void combine();
    void runAlignment();
    void removeIncoming(CAudioPort* port, CAudioConnection* connection);
};

} // namespace nrv
