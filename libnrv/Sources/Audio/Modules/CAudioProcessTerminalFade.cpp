// Cross-faded module updates of terminal processes: starting a fade on a
// record and mixing the old and the new module's outputs per block.
#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Modules/CAudioProcessTerminalBase.h"

#include <cmath>

namespace nrv {

// Makes the current module the old one and puts a fully updated module in its place. A false
// return means the new module took over at once, so the caller must not keep the record in
// fadingRecords.
bool CAudioProcessTerminalBase::startCrossFade(CAudioModuleRecord* r)
{
    if (r->fadingOut) {
        // A restart after an update that came during the fade.
        r->fadingOut->releaseOutputs();
        // takeModule picks from the end of the spares, so on a restart this very module comes back
        // as the new one and nothing is allocated.
        spares.add(r->fadingOut);
    }
    CAudioModule* c = r->current;
    r->fadingOut = c;
    CAudioModule* n = takeModule();
    r->current = n;
    recordsChanged = runListChanged = true;

    n->channelCount = c->channelCount;
    n->groupIndex = c->groupIndex;
    n->channelNumber = c->channelNumber;
    n->sampleRate = c->sampleRate;
    n->inputLatency = c->inputLatency;
    n->outputCount = c->channelCount;
    for (std::int32_t k = 0; k < c->channelCount; ++k) {
        n->channelRefs[k] = c->channelRefs[k];
        n->outputs[k].first = c->outputs[k].first;
        n->outputs[k].group = c->outputs[k].group;
        n->outputs[k].latency = c->inputLatency;
    }
    n->init();
    // The module may be a reused spare holding earlier values, so everything is recomputed, not
    // just the slot that changed.
    for (std::uint8_t* flag : n->changeFlags)
        *flag = 1;
    n->fullUpdate = 1;
    n->update();
    n->needsUpdate = 0;
    n->fullUpdate = 0;
    for (std::uint8_t* flag : n->changeFlags)
        *flag = 0;

    // Blending pairs outputs by position, so count, channel and group must agree. Otherwise the
    // old module is retired and the new format is published.
    bool match = n->outputCount == c->outputCount;
    bool latencyMoved = false;
    for (std::int32_t k = 0; match && k < n->outputCount; ++k) {
        match = n->outputs[k].first == c->outputs[k].first && n->outputs[k].group == c->outputs[k].group;
        latencyMoved = latencyMoved || n->outputs[k].latency != c->outputs[k].latency;
    }
    if (!match) {
        c->releaseOutputs();
        spares.add(c);
        r->fadingOut = nullptr;
        r->fading = 0;
        channelsChanged = true;
        return false;
    }
    if (latencyMoved)
        channelsChanged = true;

    r->fading = 1;
    r->fadeFinished = 0;
    r->updatePending = 0;
    const double angle = 3.14159265358979323846 / double(fadeLength);
    r->generators.setSize(std::uint32_t(n->outputCount));
    std::int32_t latest = n->outputCount > 0 ? n->outputs[0].latency : inputLatency;
    for (std::int32_t k = 0; k < n->outputCount; ++k) {
        // Start values of a cosine recurrence, next = factor x phase - previous. With fadeLength 4
        // the angle is 45 degrees and the values run 0.5, 0.354, 0, -0.354.
        r->generators[std::uint32_t(k)] = CAudioFadeGenerator{0.5, 0.5 * std::cos(angle), 2.0 * std::cos(angle)};
        if (n->outputs[k].latency > latest)
            latest = n->outputs[k].latency;
    }
    // The old module is heard alone until the slowest new output has caught up. Input latency 64
    // and output latencies 64 and 192 give a delay of 128; with 480 fade samples at 48000 Hz the
    // timer is set to 608 / 48000 s. The sum is formed in 64 bits because fadeLength can reach
    // 1000000000.
    const std::int32_t delay = latest - inputLatency;
    r->delay = delay > 0 ? delay : 0;
    r->fadeRemaining = fadeLength;
    addTimer(double(std::int64_t(r->delay) + fadeLength) / sampleRate, &r->fadeFinished);
    return true;
}

void CAudioProcessTerminalBase::mixCrossFade(CAudioModuleRecord* r)
{
    CAudioModule* n = r->current;
    CAudioModule* c = r->fadingOut;
    const std::int32_t b = blockLength;
    if (!c || b <= 0)
        return;
    const CAudioKernels& k = audioKernels();
    const std::int32_t channels = std::int32_t(r->generators.size()) < n->outputCount
                                      ? std::int32_t(r->generators.size())
                                      : n->outputCount;
    std::int32_t delay = r->delay;
    std::int32_t remaining = r->fadeRemaining;
    // Splits the block into old, blended and new parts. With 512 samples, delay 128 and 480
    // remaining, it copies 128 old samples and blends 384; the next block blends the last 96 and
    // copies 416 new ones. Each channel starts from the record's counters, which are stored after
    // the loop.
    for (std::int32_t ch = 0; ch < channels; ++ch) {
        const double* newer = n->outputs[ch].buffer;
        const double* older = c->outputs[ch].buffer;
        if (!newer || !older)
            continue;
        double* out = bufferPool->take(b);
        std::int32_t at = 0;
        delay = r->delay;
        remaining = r->fadeRemaining;
        if (delay > 0) {
            const std::int32_t count = delay < b ? delay : b;
            k.copy(out, older, count);
            at += count;
            delay -= count;
        }
        if (at < b && remaining > 0) {
            const std::int32_t count = remaining < b - at ? remaining : b - at;
            CAudioFadeGenerator& g = r->generators[std::uint32_t(ch)];
            k.fadeBlend(out + at, newer + at, older + at, count, g.phase, g.previous, g.factor);
            at += count;
            remaining -= count;
        }
        if (at < b)
            k.copy(out + at, newer + at, b - at);
        // The new module's buffer is released after its last read, and the mixed one takes its
        // place as the output that process hands on.
        CAudioBufferPool::release(n->outputs[ch].buffer);
        n->outputs[ch].buffer = out;
    }
    // Every channel walks the same segments.
    r->delay = delay;
    r->fadeRemaining = remaining;
    c->releaseOutputs();
}

} // namespace nrv
