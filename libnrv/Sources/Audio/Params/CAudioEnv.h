#pragma once
// The audio environment (tag "audio:audio-env") shared by the parameter and
// visual-data collectors: the exchange lock of the pending list, the running
// flag (set by the wrapper on resume, cleared on suspend), the sample rate
// and whether the host renders offline.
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
    double timeField1 = 30.0;
    double timeField2 = 30.0;
    /// Samples the plug-in reports as its latency; written by the graph's
    /// output node on the audio thread, read by the wrapper after each block.
    std::int32_t reportedLatency = 0;
    /// The host renders offline (written by the wrapper's setOffline, read
    /// by the graph's modules on any thread): work a module would hand to a
    /// build thread is done in its own update instead, so what comes out
    /// after a change depends on sample positions only, never on the clock.
    std::atomic<bool> offline{false};

    static CObject* create() { return new CAudioEnv; }
};

} // namespace nrv
