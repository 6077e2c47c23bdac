#pragma once
// The sink of the plug-in's graph (tag "audio:modOutput"). The wrapper runs
// its base stage, copies its input channels to the host and releases them;
// the node itself does no block work. It publishes the latency at its input
// as the plug-in's reported latency after every structural change.
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CModOutput : public CAudioProcessBase {
public:
    /// After a structural change: the environment's reported latency := the input latency.
    void updateStructure() override;
    void process() override {}

    // Set by the host shell before each block; read by the wrapper.
    bool doublePrecision = false;
    bool interleaved = false;
    std::int32_t hostChannelCount = 0;
};

} // namespace nrv
