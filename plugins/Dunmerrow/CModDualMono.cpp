/*
 * Builds a map from output channel to input channel and passes the input buffers on through it.
 * updateStructure rebuilds the map and the declared format together and then publishes them;
 * process only looks buffers up, so the map stands until the next structural or swap change.
 */
#include "CModDualMono.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

const CAudioParamStorage& emptyStorage()
{
    // Gives getValue a valid object to read before hook has bound the slot.
    static const CAudioParamStorage storage{};
    return storage;
}

} // namespace

CModDualMono::CModDualMono() : mSwapValues(&emptyStorage()) {}

void CModDualMono::hook()
{
    std::int32_t* mask = &mSwapMask;
    bindSlotParam(0, mSwapValues, mask);
}

void CModDualMono::updateStructure()
{
    const bool swapChanged = mSwapMask != 0;
    if (!structureChanged && !swapChanged)
        return;
    if (swapChanged || structureChanged) {
        // The swap is kept across rebuilds: a new rate or layout re-reads it.
        const double v = mSwapValues->getValue(0, 0, 0.0);
        // NaN fails v == v and counts as off; 0.4 rounds to 0 (off), 0.5 to 1 (on).
        mSwapped = v == v && roundHalfAway(v) != 0.0;
    }
    const std::int32_t inputs = mainPort ? mainPort->channelCount : 0;
    declaredSampleRate = sampleRate;
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < inputs && n < kAudioChannelKeys; ++i, ++n) {
        declaredFormat[n].first = mainPort->slots[i].first;
        declaredFormat[n].group = mainPort->slots[i].group;
        declaredFormat[n].latency = mainPort->slots[i].latency;
        mMap[n] = i;
    }
    if (inputs == 1) {
        declaredFormat[1] = declaredFormat[0];
        declaredFormat[1].first = 1;
        mMap[1] = 0;
        n = 2;
    }
    declaredCount = n;
    mMapLength = n;
    // Only the map is exchanged, not the declared formats: {0, 1} becomes {1, 0}, while a doubled
    // mono input stays {0, 0}.
    if (mSwapped && n >= 2) {
        const std::int32_t t = mMap[0];
        mMap[0] = mMap[1];
        mMap[1] = t;
    }
    publishFormat();
}

void CModDualMono::process()
{
    run();
    double* buffers[kAudioChannelKeys] = {};
    const std::int32_t inputs = mainPort ? mainPort->channelCount : 0;
    for (std::int32_t i = 0; i < mMapLength; ++i)
        if (mMap[i] < inputs)
            buffers[i] = mainPort->channelRefs[mMap[i]]->buffer;
    handOver(buffers, mMapLength);
    releaseInputs();
}

} // namespace nrv
