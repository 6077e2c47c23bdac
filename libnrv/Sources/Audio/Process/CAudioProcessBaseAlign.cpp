// Latency alignment: every channel that reaches the node with less latency
// than its input latency is delayed by the difference.
#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

/// The delay of the second setting alignment always asks for.
constexpr double kAlignGain = 0.5;

void configureLine(CDSPModDelay& line, CAudioBufferPool* pool, bool compInput, double rate)
{
    // 15 ms, but never 0: a zero-length fade would never blend (2 cos(pi/0)).
    std::int32_t fade = std::int32_t(roundHalfAway(0.015 * rate));
    if (!(fade >= 1))
        fade = 1;
    if (fade > (1 << 24))
        fade = 1 << 24;
    line.pool = pool;
    line.holdFirstSample = compInput;
    line.fadeLength = fade;
    line.minCapacity = fade;
    line.blockSize = 1024;
    line.fillValue = 0.0;
    line.hasFeedback = false;
    line.outputTap.delay = 0;
    line.outputTap.gain = kAlignGain;
    line.outputTap.fading = false;
    line.fresh = true;
    line.selectKernel();
    line.updateCapacity();
}

/// Largest delay a line is asked to hold (samples, about 87 s at 48 kHz):
/// latencies beyond it are outside what the graph's modules report, and the
/// ring must stay of a bounded size whatever a module declares.
constexpr std::int32_t kMaxAlignDelay = 1 << 22;

} // namespace

void CAudioProcessBase::alignLatencies(bool force)
{
    std::uint32_t i = 0;
    const bool compInput = definition && definition->getIsCompInput();
    for (CAudioPort* port : ports) {
        for (CAudioConnection* link : port->incoming) {
            std::uint32_t used = 0;
            for (std::int32_t c = 0; c < link->channelCount; ++c) {
                CAudioChannelDesc& d = link->channels[c];
                if (d.latency == inputLatency || d.fourth != link->sourcePort)
                    continue;
                if (link->alignments.size() == used)
                    link->alignments.add(nullptr);
                CAudioAlignDelay*& entry = link->alignments[used];
                if (!entry || force) {
                    delete entry;
                    entry = new CAudioAlignDelay;
                    configureLine(entry->line, bufferPool, compInput, sampleRate);
                } else if (entry->channelNumber != d.first || entry->channelGroup != d.group) {
                    entry->line.clear();
                }
                entry->channelNumber = d.first;
                entry->channelGroup = d.group;
                entry->portNumber = port->number;
                entry->channel = &d;
                std::int64_t delay = std::int64_t(inputLatency) - d.latency;
                if (delay < 0)
                    delay = 0;
                if (delay > kMaxAlignDelay)
                    delay = kMaxAlignDelay;
                entry->line.outputTap.setTarget(std::int32_t(delay), kAlignGain);
                if (alignmentList.size() <= i)
                    alignmentList.add(nullptr);
                alignmentList[i] = entry;
                ++i;
                ++used;
            }
            while (link->alignments.size() > used) {
                delete link->alignments[link->alignments.size() - 1];
                link->alignments.removeAt(link->alignments.size() - 1);
            }
        }
    }
    alignmentList.setSize(i);
    alignmentList.add(nullptr);
}

} // namespace nrv
