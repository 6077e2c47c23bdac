#include "Audio/Vendrel/CVendrelFilterHandover.h"

#include <cmath>
#include <cstring>

namespace nrv {

CVendrelChannelFilter* CVendrelFilterHandover::passThroughMark()
{
    static char mark;
    return reinterpret_cast<CVendrelChannelFilter*>(&mark);
}

CVendrelFilterHandover::CVendrelFilterHandover(std::int32_t fadeSamples, std::int32_t maxBlock)
{
    mFadeLength = fadeSamples < 1 ? 1 : fadeSamples;
    mMaxBlock = maxBlock < 1 ? 1 : maxBlock;
    mRamp.setSize(std::uint32_t(mFadeLength));
    // Raised cosine: the new filter's weight rises from 0 towards 1.
    for (std::int32_t i = 0; i < mFadeLength; ++i)
        mRamp[std::uint32_t(i)] = 0.5 - 0.5 * std::cos(M_PI * double(i) / double(mFadeLength));
    mScratch.setSize(std::uint32_t(mMaxBlock));
}

CVendrelFilterHandover::~CVendrelFilterHandover()
{
    CVendrelChannelFilter* pending = mPending.exchange(nullptr);
    if (pending != passThroughMark())
        delete pending;
    delete mRetired.exchange(nullptr);
    delete mHeld;
    delete mOld;
    delete mCurrent;
}

CVendrelChannelFilter* CVendrelFilterHandover::offer(CVendrelChannelFilter* filter)
{
    CVendrelChannelFilter* displaced =
        mPending.exchange(filter ? filter : passThroughMark(), std::memory_order_acq_rel);
    return displaced == passThroughMark() ? nullptr : displaced;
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

bool CVendrelFilterHandover::takeOffer()
{
    if (mHeld) {
        CVendrelChannelFilter* expected = nullptr;
        if (mRetired.compare_exchange_strong(expected, mHeld, std::memory_order_acq_rel))
            mHeld = nullptr;
    }
    // A new filter is taken only between fades and with the return slot free,
    // so at most one faded-out filter waits on this side.
    if (mFading || mHeld)
        return false;
    CVendrelChannelFilter* next = mPending.exchange(nullptr, std::memory_order_acq_rel);
    if (!next)
        return false;
    mOld = mCurrent;
    mCurrent = next == passThroughMark() ? nullptr : next;
    mFading = true;
    mFadePosition = 0;
    return true;
}

void CVendrelFilterHandover::restart()
{
    if (mCurrent)
        mCurrent->restart();
    if (mOld)
        mOld->restart();
}

void CVendrelFilterHandover::processChunk(const double* input, double* output, std::int32_t n)
{
    if (mHeld) {
        CVendrelChannelFilter* expected = nullptr;
        if (mRetired.compare_exchange_strong(expected, mHeld, std::memory_order_acq_rel))
            mHeld = nullptr;
    }
    if (mAutoTake)
        takeOffer();
    run(mCurrent, input, output, n);
    if (!mFading)
        return;
    double* old = mScratch.data();
    run(mOld, input, old, n);
    std::int32_t i = 0;
    for (; i < n && mFadePosition < mFadeLength; ++i, ++mFadePosition) {
        const double w = mRamp[std::uint32_t(mFadePosition)];
        output[i] = old[i] + w * (output[i] - old[i]);
    }
    if (mFadePosition < mFadeLength)
        return;
    mFading = false;
    if (mOld) {
        CVendrelChannelFilter* expected = nullptr;
        if (!mRetired.compare_exchange_strong(expected, mOld, std::memory_order_acq_rel))
            mHeld = mOld;
        mOld = nullptr;
    }
}

} // namespace nrv
