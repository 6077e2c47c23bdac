#pragma once
// The base of the modules of a terminal process: one module serves one
// channel of the node's main port (or, for a "whole" definition, all of
// them). The terminal wires a module (owner, pool, change-flag table), calls
// registerParams, then init, and update whenever flags of its slots were set;
// the node's block routine calls processBlock once per block.
//
// Threads: the graph's audio thread only; no lock. Only registerParams and
// the terminal's wiring allocate (the change-flag table); processBlock takes
// buffers from the pool and never allocates in steady state.
#include "Audio/Process/CAudioChannelDesc.h"
#include "Core/CCheckedObject.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CAudioBufferPool;
class CAudioParamStorage;
class CAudioProcessTerminalBase;
struct CAudioProcessEnv;

class CAudioModule : public CCheckedObject {
public:
    CAudioModule() = default;
    CAudioModule(const CAudioModule&) = delete;
    CAudioModule& operator=(const CAudioModule&) = delete;
    /// Releases the output buffers the module still holds.
    virtual ~CAudioModule();
    /// Each time the module is put to use (new record or incoming module of a fade).
    virtual void init() {}
    /// Drops running state (delay lines, filter memories).
    virtual void reset() {}
    /// Re-reads the slots whose change flags are set (all with full update).
    virtual void update() {}
    /// Fills change-flag entries for the slot indices the module knows.
    virtual void registerParams() {}
    /// One block of length samples: every output channel gets a buffer with
    /// one reference of the module's own (the terminal hands it on).
    virtual void processBlock(std::int32_t length) { (void)length; }
    /// Input ports (bit n for port number n) whose channels processBlock
    /// does not read until the next update, as the last update left the
    /// module; the terminal lets their alignment delays skip the output.
    virtual std::uint32_t unreadPorts() const { return 0; }
    /// True when processBlock, as the last update left the module, only
    /// passes one input on by reference as output 0 (and does nothing else):
    /// source is then the address of that input's channel reference (null:
    /// no input, no output). A flat plan leaves such a module out.
    virtual bool steadyPassSource(CAudioChannelDesc* const*& source) const
    {
        (void)source;
        return false;
    }

    /// Releases the module's references to its output buffers (keys 0 up
    /// to its output count, at least key 0: where modules write them).
    void releaseOutputs();
    /// The input buffer of module channel k (null when none arrived).
    double* inputBuffer(std::int32_t k) const
    {
        return channelRefs[k] && *channelRefs[k] ? (*channelRefs[k])->buffer : nullptr;
    }
    /// The storage of slot index k in the owner's slot table, with entry k of
    /// the change-flag table pointed at flag. A slot the table lacks logs
    /// "regModuleParam error %i" (" // " and the owner's name when it has
    /// one) and yields an empty storage, never null.
    const CAudioParamStorage* registerSlot(std::int32_t k, std::uint8_t* flag);
    /// The value of a slot for the module's group and element (group 0 of a
    /// single-group storage, element 0 of a single-element one), fallback
    /// when the storage holds no values.
    double slotValue(const CAudioParamStorage* values, double fallback) const;

    CAudioProcessTerminalBase* owner = nullptr;
    CAudioProcessEnv* environment = nullptr;
    CAudioBufferPool* bufferPool = nullptr;
    std::int32_t groupIndex = 0;
    /// Channel number of the main port served; -1 for a whole-process module.
    std::int32_t channelNumber = -1;
    std::int32_t elementIndex = 0;
    /// One entry per slot index 0..max slot index; several may share a byte.
    CSmallArray<std::uint8_t*, 6> changeFlags;
    std::uint8_t fullUpdate = 0;
    std::uint8_t needsUpdate = 0;
    /// Addresses of the main port's channel references, one per module channel.
    CAudioChannelDesc* const* channelRefs[kAudioPortChannels] = {};
    std::int32_t channelCount = 0;
    CAudioChannelDesc outputs[kAudioChannelKeys];
    std::int32_t outputCount = 0;
    double sampleRate = 44100.0;
    std::int32_t inputLatency = 0;
    std::int32_t blockLength = 0;
    /// Where change-flag entries point until registerParams fills them.
    std::uint8_t unusedFlag = 0;

private:
    /// Releases the buffers of output keys 0 .. keys - 1.
    void releaseOutputKeys(std::int32_t keys);
};

} // namespace nrv
