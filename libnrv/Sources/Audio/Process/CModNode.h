#pragma once
// A junction of the process graph (tag "audio:modNode"): hands every input
// channel of port 0 on to every consumer by reference (no copy) and
// republishes the input layout as its output layout. Audio thread.
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CModNode : public CAudioProcessBase {
public:
    /// After a structural change: the output format is the port-0 channels
    /// (number, group, latency) at the input sample rate.
    void updateStructure() override;
    /// The run, one added reference per consumer on each input buffer, release.
    void process() override;
};

} // namespace nrv
