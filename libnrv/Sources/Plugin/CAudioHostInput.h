#pragma once
// The node through which the plug-in core feeds the host's input channels
// into the main process: an own-output node whose declared channels are the
// host's channels 0..n-1 (group 0, no latency) at the host's rate. The core
// fills one pooled buffer per channel and hands them over for each piece.
//
// Threads: the graph's audio thread (set-up on the host's calling thread
// before the first block).
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CAudioHostInput : public CAudioProcessBase {
public:
    /// Declares channels 0..count-1 at a rate and publishes them.
    void setChannels(double rate, std::int32_t count);
    /// Hands one piece's buffers (count entries, each with the node's
    /// reference, which the hand-over takes over) to the consumers.
    void feed(double* const* buffers, std::int32_t count, std::int32_t length);
};

} // namespace nrv
