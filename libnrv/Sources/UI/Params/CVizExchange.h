#pragma once
// The editor's end of the visual-data traffic (tag "ui:viz-exchange"). Once
// per frame (onFrame: the event "on-timer", which the "tick" of its child
// "timer" runs; the first "fps" makes that child from the run-time template
// "timer-tag" names, an update timer of the window's frame clock, and later
// rates retune it; without "timer-tag" the owner calls onFrame) it counts
// the displays' inactivity and asks the audio side for data
// ("request-viz-data" with "fps"). Answers are
// delivered to the listeners registered for each data name; data stamped
// later than the message's current time waits until a later message's time
// reaches it, but no longer than kMaxAhead seconds ahead of the stream and
// never more than kMaxPending objects, so a broken clock cannot make it
// grow without bound. "inactive-timeout" (seconds, 0.5 below 0.01) times
// fps gives the frames after which a listener hears onVizInactive, once.
//
// Threads: the user-interface thread only; the audio side is reached
// through the interface client's messages.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CAudioInterfaceVizProcessor.h"
#include "Audio/Viz/CAudioVizData.h"
#include "Core/CObject.h"
#include "Core/CSortedMap.h"
#include "Core/CTarget.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CVizListener;

/// One display's registration: data of one name whose export slot is id;
/// channel and group filters, -1 for any.
struct CVizListenerEntry {
    std::int32_t id = -1;
    std::int32_t channelFilter = -1;
    std::int32_t groupFilter = -1;
    std::int32_t framesSinceData = 0;
    bool isInactive = false;
    CVizListener* listener = nullptr;
};

class CVizListener : public CCheckedObject {
public:
    virtual ~CVizListener() = default;
    virtual void onVizInactive(CVizListenerEntry& entry) = 0;
    /// The data belongs to the exchange; copy what is kept.
    virtual void onVizData(const CTextString& name, const CAudioVizData& data, std::int32_t flags) = 0;
};

class CVizExchange : public CObject {
public:
    /// Pending data stamped further ahead of the stream's time is dropped.
    static constexpr double kMaxAhead = 2.0;
    static constexpr std::uint32_t kMaxPending = 1024;

    class Processor : public CAudioInterfaceVizProcessor {
    public:
        explicit Processor(CVizExchange* owner) : owner(owner) {}
        void startViz(CAttrMap&) override { owner->isActive = true; }
        void stopViz(CAttrMap&) override { owner->isActive = false; }
        void clearViz(CAttrMap&) override { owner->clearViz(); }
        CError* processVizData(CParamInterfaceReader& reader, CAttrMap&) override
        {
            return owner->processVizData(reader);
        }
        CError* processExportSlotNames(CParamInterfaceReader& reader, CAttrMap&) override
        {
            return owner->processExportSlotNames(reader);
        }
        CVizExchange* owner;
    };

    CVizExchange() : processor(this) {}
    ~CVizExchange() override;
    /// Binds "interface-client", registers the processor, asks for the slot names.
    CError* init() override;
    /// Leaves the client and unlistens every entry's key.
    void unlistenAll() override;
    /// The rate, the inactive-frame count and the frame timer; "Run-time
    /// template '%1' does not exist." for a "timer-tag" naming none.
    static constexpr int kVizExchangeHandlersLine = __LINE__;
    virtual CError* attrFps(CAttrValue* value);

    /// One frame: inactivity counting (while active), then the request.
    void onFrame();
    void clearViz();
    CError* processVizData(CInputStream& stream);
    CError* processExportSlotNames(CInputStream& stream);

    /// Registers a display for data of that name; not owned.
    void addListener(const CTextString& name, CVizListener* listener, std::int32_t id, std::int32_t channelFilter = -1,
                     std::int32_t groupFilter = -1);
    void removeListener(CVizListener* listener);

    double getFps() const { return fps; }
    /// The child "timer" the first rate made, or null.
    CObject* frameTimer() const { return timer; }
    std::int32_t getInactiveFrames() const { return inactiveFrames; }
    std::uint32_t pendingCount() const { return pendingObjects; }
    const CSortedMap<std::int32_t, CTextString>& exportSlotNames() const { return slotNames; }
    bool getIsActive() const { return isActive; }
    CAudioInterfaceVizProcessor& processorInterface() { return processor; }

    static CObject* create() { return new CVizExchange; }
    static void registerClass(CClassRecord& record);

private:
    struct Pending {
        CTextString name;
        CAudioVizData* data;
    };
    void deliver(const CTextString& name, const CAudioVizData& data);
    void dropPending();

    Processor processor;
    bool isActive = false;
    CTarget<CAudioInterfaceClient*> interfaceClient;
    double fps = 0.0;
    CObject* timer = nullptr; // a child: goes with the tree
    CSortedMap<std::int32_t, CTextString> slotNames;
    CSortedMap<CTextString, std::vector<CVizListenerEntry>*> listeners;
    std::int32_t inactiveFrames = 0;
    CSortedMap<double, std::vector<Pending>*> pending;
    std::uint32_t pendingObjects = 0;
};

} // namespace nrv
