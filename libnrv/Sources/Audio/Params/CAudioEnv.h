#pragma once
// The audio environment (tag "audio:audio-env") shared by the parameter and
// visual-data collectors: the exchange lock of the pending list, the running
// flag (set by the wrapper on resume, cleared on suspend), the sample rate,
// whether the host renders offline and whether the wrapper is starting up.
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"

#include <atomic>

namespace nrv {

class CAudioEnv : public CObject {
public:
    /// Leaf lock: held only to exchange or extend the pending list.
    CCriticalSection exchangeLock;
    /// Guarded by exchangeLock.
    bool running = false;
    /// Guarded by exchangeLock.
    double sampleRate = 44100.0;
    /// The audio side's copy of the UI time, taken at the start of a block.
    double timeField1 = 30.0;
    /// The UI time: the time the last visual-data request carried. Guarded
    /// by exchangeLock.
    double timeField2 = 30.0;
    /// Seconds of audio the wrapper has run before the current host block,
    /// and that plus the block's first piece: the time a "viz-data" body
    /// reports. Written by the wrapper at the start of each block, read by
    /// the visual-data collector on the interface side; atomic, so the
    /// audio thread takes no lock for them.
    std::atomic<double> streamTime{0.0};
    std::atomic<double> reportedTime{0.0};
    /// Samples the plug-in reports as its latency; written by the graph's
    /// output node on the audio thread, read by the wrapper after each block.
    std::int32_t reportedLatency = 0;
    /// The host renders offline (written by the wrapper's setOffline, read
    /// by the graph's modules on any thread): work a module would hand to a
    /// build thread is done in its own update instead, so what comes out
    /// after a change depends on sample positions only, never on the clock.
    std::atomic<bool> offline{false};
    /// The wrapper is running the graph once at start-up, before the host
    /// has set its rate or switched it on (written by the wrapper, read by
    /// the graph's modules on the same thread): memory a module takes so
    /// that its audio thread never has to (rings filled ahead) may wait for
    /// its first process after, which the wrapper's resume runs before any
    /// audio block, and so may a design the host's rate redoes (a FIR
    /// module's first filter, its latency shown meanwhile). A host at
    /// another rate rebuilds it anyway.
    std::atomic<bool> starting{false};

    static CObject* create() { return new CAudioEnv; }
};

} // namespace nrv
