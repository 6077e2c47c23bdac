#pragma once
// The audio environment (tag "audio:audio-env") shared by the parameter and
// visual-data collectors: the exchange lock of the pending list, the running
// flag (set by the wrapper on resume, cleared on suspend) and the sample rate.
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"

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

    static CObject* create() { return new CAudioEnv; }
};

} // namespace nrv
