#include "Audio/Vendrel/CVendrelFilterHandover.h"

#include <cmath>
#include <cstring>

namespace nrv {
namespace {
// Raised cosine: the new filter's weight rises from 0 towards 1.
double rampWeight(std::int32_t position, std::int32_t length)
{
    return 0.5 - 0.5 * std::cos(M_PI * double(position) / double(length));
}
} // namespace

CVendrelFilterHandover::CVendrelFilterHandover(std::int32_t fadeSamples, std::int32_t maxBlock,
                                               std::int32_t historySamples)
{
    // The history ring (256 KiB per channel for the equalizer) and the
    // scratch are written here, so their pages are in place before the
    // audio thread's first pass through them instead of faulting in there.
    if (historySamples > 0) {
        mHistory.setSize(std::uint32_t(historySamples));
        std::memset(mHistory.data(), 0, sizeof(double) * std::size_t(historySamples));
    }
    mMaxBlock = maxBlock < 1 ? 1 : maxBlock;
    reserveFade(fadeSamples);
    mFadeLength = 0;
    setFadeLength(fadeSamples);
    mScratch.setSize(std::uint32_t(mMaxBlock));
    std::memset(mScratch.data(), 0, sizeof(double) * std::size_t(mMaxBlock));
}

CVendrelFilterHandover::~CVendrelFilterHandover()
{
    // Only a fresh middle record still owns its filter; the others were
    // emptied when they were taken or displaced.
    const std::uint32_t middle = mMiddleOffer.load();
    if (middle & kFresh)
        delete mOffers[middle & 3u].filter;
    delete mRetired.exchange(nullptr);
    delete mHeld;
    delete mOld;
    delete mCurrent;
}

CVendrelChannelFilter* CVendrelFilterHandover::offer(CVendrelChannelFilter* filter, std::uint32_t generation)
{
    Offer& mine = mOffers[mProducerOffer];
    mine.filter = filter;
    mine.generation = generation;
    const std::uint32_t previous =
        mMiddleOffer.exchange(std::uint32_t(mProducerOffer) | kFresh, std::memory_order_acq_rel);
    mProducerOffer = std::int32_t(previous & 3u);
    Offer& back = mOffers[mProducerOffer];
    // A fresh record coming back was never taken: its filter returns to the caller.
    CVendrelChannelFilter* displaced = (previous & kFresh) ? back.filter : nullptr;
    back.filter = nullptr;
    return displaced;
}

CVendrelChannelFilter* CVendrelFilterHandover::collect()
{
    return mRetired.exchange(nullptr, std::memory_order_acq_rel);
}

void CVendrelFilterHandover::run(CVendrelChannelFilter* filter, const double* input, double* output, std::int32_t n)
{
    if (filter)
        filter->process(input, output, n);
    else
        std::memcpy(output, input, sizeof(double) * std::size_t(n));
}

void CVendrelFilterHandover::process(const double* input, double* output, std::int32_t n)
{
    while (n > 0) {
        const std::int32_t c = n < mMaxBlock ? n : mMaxBlock;
        processChunk(input, output, c);
        input += c;
        output += c;
        n -= c;
    }
}

void CVendrelFilterHandover::remember(const double* input, std::int32_t n)
{
    const std::int32_t capacity = std::int32_t(mHistory.size());
    if (capacity == 0)
        return;
    if (n > capacity) {
        input += n - capacity;
        n = capacity;
    }
    double* ring = mHistory.data();
    const std::int32_t room = capacity - mHistoryNext;
    // Most blocks land before the ring's end: one copy, no wrap, no division.
    if (n < room) {
        std::memcpy(ring + mHistoryNext, input, sizeof(double) * std::size_t(n));
        mHistoryNext += n;
    } else {
        std::memcpy(ring + mHistoryNext, input, sizeof(double) * std::size_t(room));
        std::memcpy(ring, input + room, sizeof(double) * std::size_t(n - room));
        mHistoryNext = n - room;
    }
    if (mHistoryFill < capacity)
        mHistoryFill = capacity - mHistoryFill > n ? mHistoryFill + n : capacity;
}

void CVendrelFilterHandover::warmUp(CVendrelChannelFilter* filter)
{
    if (!filter || mHistoryFill == 0)
        return;
    const std::int32_t capacity = std::int32_t(mHistory.size());
    const std::int32_t need = filter->warmUpSamples();
    std::int32_t left = need < mHistoryFill ? need : mHistoryFill;
    // From the oldest sample wanted to the newest, in pieces that fit the
    // scratch and do not cross the ring's end.
    std::int32_t at = (mHistoryNext - left + capacity) % capacity;
    while (left > 0) {
        std::int32_t c = left < mMaxBlock ? left : mMaxBlock;
        if (c > capacity - at)
            c = capacity - at;
        filter->process(mHistory.data() + at, mScratch.data(), c);
        at = (at + c) % capacity;
        left -= c;
    }
}

void CVendrelFilterHandover::retire(CVendrelChannelFilter* filter)
{
    CVendrelChannelFilter* expected = nullptr;
    if (!mRetired.compare_exchange_strong(expected, filter, std::memory_order_acq_rel))
        mHeld = filter;
}

void CVendrelFilterHandover::returnHeld()
{
    if (!mHeld)
        return;
    CVendrelChannelFilter* expected = nullptr;
    if (mRetired.compare_exchange_strong(expected, mHeld, std::memory_order_acq_rel))
        mHeld = nullptr;
}

bool CVendrelFilterHandover::takeOffer(std::uint32_t minGeneration)
{
    returnHeld();
    // A new filter is taken only between fades and with the return slot free,
    // so at most one faded-out (or refused) filter waits on this side.
    if (mFading || mHeld)
        return false;
    if ((mMiddleOffer.load(std::memory_order_acquire) & kFresh) == 0)
        return false;
    const std::uint32_t previous = mMiddleOffer.exchange(std::uint32_t(mConsumerOffer), std::memory_order_acq_rel);
    mConsumerOffer = std::int32_t(previous & 3u);
    Offer& taken = mOffers[mConsumerOffer];
    CVendrelChannelFilter* next = taken.filter;
    const std::uint32_t generation = taken.generation;
    taken.filter = nullptr;
    if (generation < minGeneration) {
        // Designed from values older than the filter running now.
        if (next)
            retire(next);
        return false;
    }
    warmUp(next);
    mOld = mCurrent;
    mCurrent = next;
    mCurrentGeneration = generation;
    mFading = true;
    mFadePosition = 0;
    return true;
}

bool CVendrelFilterHandover::fadeIn(CVendrelChannelFilter* filter, std::uint32_t generation)
{
    returnHeld();
    // The same rule as for offers: one fade at a time, at most one filter on its way back.
    if (mFading || mHeld)
        return false;
    warmUp(filter);
    mOld = mCurrent;
    mCurrent = filter;
    mCurrentGeneration = generation;
    mFading = true;
    mFadePosition = 0;
    return true;
}

void CVendrelFilterHandover::restart()
{
    mHistoryFill = 0;
    if (mCurrent)
        mCurrent->restart();
    if (mOld)
        mOld->restart();
}

void CVendrelFilterHandover::reserveFade(std::int32_t samples)
{
    if (samples > 0)
        mRamp.reserve(std::uint32_t(samples));
}

void CVendrelFilterHandover::setFadeLength(std::int32_t samples)
{
    samples = samples < 1 ? 1 : samples;
    if (samples == mFadeLength)
        return;
    mFadeLength = samples;
    const std::int32_t tabled = std::uint32_t(samples) <= mRamp.capacity() ? samples : 0;
    mRamp.setSize(std::uint32_t(tabled));
    for (std::int32_t i = 0; i < tabled; ++i)
        mRamp[std::uint32_t(i)] = rampWeight(i, samples);
}

void CVendrelFilterHandover::processChunk(const double* input, double* output, std::int32_t n)
{
    returnHeld();
    if (mAutoTake)
        takeOffer();
    run(mCurrent, input, output, n);
    remember(input, n);
    if (!mFading)
        return;
    double* old = mScratch.data();
    run(mOld, input, old, n);
    std::int32_t i = 0;
    for (; i < n && mFadePosition < mFadeLength; ++i, ++mFadePosition) {
        const double w = mFadePosition < std::int32_t(mRamp.size()) ? mRamp[std::uint32_t(mFadePosition)]
                                                                    : rampWeight(mFadePosition, mFadeLength);
        output[i] = old[i] + w * (output[i] - old[i]);
    }
    if (mFadePosition < mFadeLength)
        return;
    mFading = false;
    if (mOld) {
        retire(mOld);
        mOld = nullptr;
    }
}

} // namespace nrv
