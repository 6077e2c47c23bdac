#include "Audio/Process/CModNode.h"

namespace nrv {

void CModNode::updateStructure()
{
    if (!structureChanged)
        return;
    declaredSampleRate = sampleRate;
    declaredCount = mainPort->channelCount;
    for (std::int32_t i = 0; i < declaredCount; ++i) {
        declaredFormat[i].first = mainPort->slots[i].first;
        declaredFormat[i].group = mainPort->slots[i].group;
        declaredFormat[i].latency = mainPort->slots[i].latency;
    }
    publishFormat();
}

void CModNode::process()
{
    run();
    double* buffers[kAudioPortChannels];
    const std::int32_t n = mainPort->channelCount < declaredCount ? mainPort->channelCount : declaredCount;
    for (std::int32_t i = 0; i < n; ++i)
        buffers[i] = mainPort->channelRefs[i]->buffer;
    const std::uint32_t taken = handOver(buffers, n, firstChannels(n));
    // A channel whose reference a consumer took is no longer the node's to
    // release (each port channel has a descriptor of its own).
    for (std::int32_t i = 0; i < n; ++i)
        if (taken >> i & 1u)
            mainPort->channelRefs[i]->buffer = nullptr;
    releaseInputs();
}

} // namespace nrv
