#pragma once
// One delayed channel of a connection: the delay line that holds it back to
// the consumer node's input latency. Owned by the connection.
#include "Audio/Process/CDSPModDelay.h"

namespace nrv {

struct CAudioChannelDesc;

struct CAudioAlignDelay : CCheckedObject {
    std::int32_t channelNumber = -1;
    std::int32_t channelGroup = 0;
    /// The consumer's port the channel arrives at.
    std::int32_t portNumber = 0;
    /// The connection's channel; the run reads and replaces its buffer.
    CAudioChannelDesc* channel = nullptr;
    CDSPModDelay line;
};

} // namespace nrv
