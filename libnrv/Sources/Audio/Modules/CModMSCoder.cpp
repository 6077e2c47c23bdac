/*
 * Converts chosen channel pairs of the main port to mid/side or back and hands the other channels
 * on unchanged. hook() binds the slots, updateStructure() derives the pair list, the pass list and
 * the routine from them, and process() works from these tables alone. Both lists hold port
 * positions, which are also the indexes of the declared output channels. Coded channels live in
 * pool buffers that process() owns until handOver() reports them taken.
 */
#include "Audio/Modules/CModMSCoder.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Modules/CModRouter.h"
#include "Audio/Modules/MidSideKernels.h"

namespace nrv {
namespace {

// One shared empty storage gives the value pointers a valid target before hook() binds them, so
// the readers need no null test.
const CAudioParamStorage& emptyCoderStorage()
{
    static const CAudioParamStorage storage{};
    return storage;
}

} // namespace

CModMSCoder::CModMSCoder()
    : pairsValues(&emptyCoderStorage()), modeValues(&emptyCoderStorage()), bypassValues(&emptyCoderStorage())
{
}

void CModMSCoder::encodeMS(const double* first, const double* second, double* out1, double* out2, std::int32_t n)
{
    midSideKernels().encodeMS(first, second, out1, out2, n);
}

void CModMSCoder::decodeMS(const double* first, const double* second, double* out1, double* out2, std::int32_t n)
{
    midSideKernels().decodeMS(first, second, out1, out2, n);
}

void CModMSCoder::hook()
{
    std::int32_t* mask = &pairsMask;
    bindSlotParam(0, pairsValues, mask);
    mask = &modeMask;
    bindSlotParam(1, modeValues, mask);
    mask = &bypassMask;
    bindSlotParam(2, bypassValues, mask);
}

void CModMSCoder::updateStructure()
{
    if (structureChanged) {
        declaredSampleRate = sampleRate;
        declaredCount = mainPort->channelCount;
        for (std::int32_t i = 0; i < declaredCount; ++i) {
            declaredFormat[i].first = mainPort->slots[i].first;
            declaredFormat[i].group = mainPort->slots[i].group;
            declaredFormat[i].latency = mainPort->slots[i].latency;
        }
        publishFormat();
    }
    // The pairs depend on the port layout as well as on slots 0 and 2; the mode only selects a
    // routine and needs no rebuild.
    if (structureChanged || pairsMask != 0 || bypassMask != 0)
        rebuildPairs();
    if (structureChanged || modeMask != 0) {
        double mode = 0.0;
        const CAudioParamStorage* s = modeValues;
        if (s->getGroupCount() > 0 && s->getElementCount(0) > 0 && s->getGroupValues(0))
            mode = s->getGroupValues(0)[0];
        else if (!s->getDefaults().empty())
            mode = s->getDefaults()[0];
        // Mode 0.4 rounds to 0 and encodes, 0.6 rounds to 1 and decodes; NaN gives -1 and so
        // decodes too.
        routine = nearestChannelValue(mode) != 0 ? &decodeMS : &encodeMS;
    }
}

void CModMSCoder::rebuildPairs()
{
    pairCount = 0;
    passCount = 0;
    const std::int32_t channels = mainPort->channelCount;
    const double b = bypassValues->getValue(bypassValues->getFormat().isSingleGroup ? 0 : groupIndex,
                                            bypassValues->getFormat().isSingleElement ? 0 : elementIndex, 0.0);
    if (b >= 0.5) {
        for (std::int32_t j = 0; j < channels; ++j)
            passList[passCount++] = j;
        return;
    }
    bool used[kAudioPortChannels] = {};
    CPair found[kAudioPortChannels];
    std::int32_t foundCount = 0;
    const CAudioParamStorage* s = pairsValues;
    const std::int32_t elements = s->getGroupCount() > 0 ? s->getElementCount(0) : 0;
    const double* values = s->getGroupCount() > 0 ? s->getGroupValues(0) : nullptr;
    // Channel numbers 0, 1, 2 with pair values 1, 0, 1 give one pair at positions 0 and 2, and
    // position 1 goes to the pass list.
    for (std::int32_t j = 0; j < channels; ++j) {
        const std::int32_t k = mainPort->slots[j].first;
        if (!values || k < 0 || k >= elements)
            continue;
        const double raw = values[std::int64_t(k) * s->getFormat().elementSize];
        // NaN and huge values name no pair.
        if (!(raw > -1e9 && raw < 1e9))
            continue;
        const std::int32_t v = nearestChannelValue(raw);
        if (v == 0)
            continue;
        const std::int32_t p = v - 1;
        CPair* match = nullptr;
        for (std::int32_t i = 0; i < foundCount; ++i)
            if (found[i].number == p)
                match = &found[i];
        // A third channel with the same pair number finds the pair complete and passes uncoded.
        if (match && match->secondPosition >= 0)
            continue;
        if (match) {
            match->secondPosition = j;
            match->secondChannel = k;
            // Marked only when the pair is complete, so a channel whose partner never turns up
            // still lands in the pass list.
            used[match->firstPosition] = used[j] = true;
            continue;
        }
        CPair& n = found[foundCount++];
        n = CPair{p, j, -1, k, 0};
    }
    for (std::int32_t i = 0; i < foundCount; ++i)
        if (found[i].secondPosition >= 0)
            pairs[pairCount++] = found[i];
    for (std::int32_t j = 0; j < channels; ++j)
        if (!used[j])
            passList[passCount++] = j;
}

void CModMSCoder::process()
{
    run();
    const std::int32_t b = blockLength;
    double* buffers[kAudioChannelKeys] = {};
    // Bit i: buffers[i] is the coder's own (a coded channel).
    std::uint32_t owned = 0;
    // The smaller count keeps every position valid both in the port and in the declared layout.
    const std::int32_t n = mainPort->channelCount < declaredCount ? mainPort->channelCount : declaredCount;
    // Declared channel i is port position i (the layout is the input's).
    for (std::int32_t i = 0; i < passCount; ++i) {
        const std::int32_t j = passList[i];
        if (j < n)
            buffers[j] = mainPort->channelRefs[j]->buffer;
    }
    for (std::int32_t i = 0; i < pairCount && b > 0; ++i) {
        const CPair& p = pairs[i];
        if (p.firstPosition >= n || p.secondPosition >= n)
            continue;
        const double* first = mainPort->channelRefs[p.firstPosition]->buffer;
        const double* second = mainPort->channelRefs[p.secondPosition]->buffer;
        // With one input buffer missing, both outputs of the pair stay null.
        if (!first || !second)
            continue;
        double* out1 = bufferPool->take(b);
        double* out2 = bufferPool->take(b);
        routine(first, second, out1, out2, b);
        buffers[p.firstPosition] = out1;
        buffers[p.secondPosition] = out2;
        owned |= 1u << p.firstPosition | 1u << p.secondPosition;
    }
    // handOver() reports a bit for each buffer it took; the coder's remaining buffers must go back
    // to the pool here.
    const std::uint32_t kept = owned & ~handOver(buffers, n, owned);
    for (std::int32_t i = 0; i < n; ++i)
        if (kept >> i & 1u)
            CAudioBufferPool::release(buffers[i]);
    // Comes last because the passed buffers still belong to the inputs until the hand-over is
    // done.
    releaseInputs();
}

} // namespace nrv
