#include "Audio/Process/CAudioConnection.h"

#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioBufferPool.h"

namespace nrv {

CAudioConnection::CAudioConnection(std::int32_t source, std::int32_t* counter)
    : sourcePort(source), changeCounter(counter)
{
}

CAudioConnection::~CAudioConnection()
{
    for (std::uint32_t i = alignments.size(); i-- > 0;)
        delete alignments[i];
    releaseBuffers();
}

void CAudioConnection::releaseBuffers()
{
    for (CAudioChannelDesc& channel : channels) {
        CAudioBufferPool::release(channel.buffer);
        channel.buffer = nullptr;
    }
}

void CAudioConnection::updateChannelConfig(double rate, const CAudioChannelDesc* d, std::int32_t n)
{
    // Definition data decides the keys: keep only what the lookup can hold.
    CAudioChannelDesc valid[kAudioChannelKeys];
    std::int32_t m = 0;
    for (std::int32_t i = 0; i < n && m < kAudioChannelKeys; ++i)
        if (d[i].first >= 0 && d[i].first < kAudioChannelKeys)
            valid[m++] = d[i];
    bool same = rate == sampleRate && m == channelCount;
    for (std::int32_t i = 0; same && i < m; ++i) {
        const CAudioChannelDesc& c = channels[i];
        same = c.first == (valid[i].first & 15) && c.fourth == (valid[i].first >> 4) && c.group == valid[i].group &&
               c.latency == valid[i].latency;
    }
    if (same)
        return;
    ++*changeCounter;
    sampleRate = rate;
    channelCount = m;
    // A key the new format dropped must find no channel (the old entry would
    // name a slot that now carries another key, or none).
    for (CAudioChannelDesc*& entry : lookup)
        entry = nullptr;
    for (std::int32_t i = 0; i < m; ++i) {
        CAudioChannelDesc& c = channels[i];
        c.first = valid[i].first & 15;
        c.group = valid[i].group;
        c.latency = valid[i].latency;
        c.fourth = valid[i].first >> 4;
        lookup[valid[i].first] = &c;
    }
}

} // namespace nrv
