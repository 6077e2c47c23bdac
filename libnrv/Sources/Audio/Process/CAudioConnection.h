#pragma once
// The record that carries the channels one producer delivers into one input
// port of one consumer: their sample rate, channel descriptors (with the
// current block buffers), a lookup by channel key, the block length and the
// alignment delays of the consumer (owned). Owned by the consumer's port.
// Audio thread of the graph (or graph set-up); no lock.
#include "Audio/Process/CAudioChannelDesc.h"
#include "Core/CSmallArray.h"

namespace nrv {

struct CAudioAlignDelay;

class CAudioConnection : public CCheckedObject {
public:
    CAudioConnection(std::int32_t sourcePort, std::int32_t* changeCounter);
    CAudioConnection(const CAudioConnection&) = delete;
    CAudioConnection& operator=(const CAudioConnection&) = delete;
    /// Deletes the alignment entries (last first) and drops any buffer still held.
    ~CAudioConnection();

    /// Writes a channel format (of each descriptor: key, group, latency). An
    /// identical format changes nothing; otherwise the consumer's change
    /// counter rises by one. Keys outside 0..31 and more than 32 descriptors
    /// are left out (the lookup has 32 entries).
    void updateChannelConfig(double rate, const CAudioChannelDesc* descriptors, std::int32_t count);
    /// Drops the buffer reference of every channel.
    void releaseBuffers();
    /// The channel that carries a key, or null.
    CAudioChannelDesc* channelForKey(std::int32_t key) const
    {
        return key >= 0 && key < kAudioChannelKeys ? lookup[key] : nullptr;
    }

    std::int32_t sourcePort;
    std::int32_t* changeCounter;
    double sampleRate = 1.0;
    std::int32_t channelCount = 0;
    CAudioChannelDesc channels[kAudioChannelKeys];
    CAudioChannelDesc* lookup[kAudioChannelKeys] = {};
    std::int32_t blockLength = 0;
    CSmallArray<CAudioAlignDelay*, 2> alignments;
};

} // namespace nrv
