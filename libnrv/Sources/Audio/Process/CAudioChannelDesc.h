#pragma once
// The channel descriptor of the process graph. One layout serves a declared
// output format (key, group, latency), a connection's channel (channel
// number = key & 15, group, latency, producer's output port = key >> 4,
// buffer) and a port's own slot (channel number or -1 while free, group,
// latency, number of feeding channels, next combined slot, buffer), so a
// port's channel reference finds the buffer in the same place either way.
#include <cstdint>

namespace nrv {

struct CAudioChannelDesc {
    /// Key, channel number, or -1 for a free port slot.
    std::int32_t first = -1;
    std::int32_t group = 0;
    /// Samples by which the channel lags the host's input.
    std::int32_t latency = 0;
    /// Producer's output port (connections) or feeding channels (port slots).
    std::int32_t fourth = 0;
    /// Port slots only: the next slot of the node's chain of combined slots.
    CAudioChannelDesc* nextCombined = nullptr;
    /// The current block buffer (pooled, reference counted), or null.
    double* buffer = nullptr;
};

/// Highest channel key plus one: two output ports of 16 channels.
constexpr std::int32_t kAudioChannelKeys = 32;
/// Most channels of one port.
constexpr std::int32_t kAudioPortChannels = 16;

} // namespace nrv
