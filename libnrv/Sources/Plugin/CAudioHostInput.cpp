/*
 * Declares the host's channels on this node and hands each piece's pooled buffers to its
 * consumers, releasing the ones none took.
 */
#include "Plugin/CAudioHostInput.h"

#include "Audio/Process/CAudioBufferPool.h"

namespace nrv {

void CAudioHostInput::setChannels(double rate, std::int32_t count)
{
    if (count < 0)
        count = 0;
    if (count > kAudioPortChannels)
        count = kAudioPortChannels;
    declaredSampleRate = rate;
    declaredCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
        declaredFormat[i] = CAudioChannelDesc();
        declaredFormat[i].first = i;
    }
    publishFormat();
}

void CAudioHostInput::feed(double* const* buffers, std::int32_t count, std::int32_t length)
{
    blockLength = length;
    const std::uint32_t given = firstChannels(count);
    // Bit c of taken is set when a consumer took channel c: with two channels and taken 0b01, only
    // buffers[1] is released below.
    const std::uint32_t taken = handOver(buffers, count, given);
    // The consumers hold their own references now (the first one ours).
    for (std::int32_t c = 0; c < count; ++c)
        if (c >= 32 || !(taken >> c & 1u))
            CAudioBufferPool::release(buffers[c]);
}

} // namespace nrv
