/*
 * Splits a channel's taps between a direct head and a partitioned convolver and sums their
 * outputs. The constructor fixes the split, and process and restart then drive whichever parts
 * exist.
 */
#include "Audio/Vendrel/CVendrelChannelFilter.h"

#include <cstring>

namespace nrv {

CVendrelChannelFilter::CVendrelChannelFilter(CVendrelBlockSource& pool, const double* taps, std::int32_t tapCount,
                                             std::int32_t firstPartitionSize, bool zeroLatency)
{
    if (!taps || tapCount <= 0)
        return;
    mTapCount = tapCount;
    if (zeroLatency) {
        // With 100 taps the head takes 64 and the convolver the other 36; with 64 or fewer there
        // is no convolver.
        const std::int32_t headTaps = tapCount < CVendrelDirectFir::kMaxTaps ? tapCount : CVendrelDirectFir::kMaxTaps;
        mHead = new CVendrelDirectFir(pool, taps, headTaps);
        // A head that got no memory reports 0 taps, which shows up here as not ready.
        mReady = mHead->tapCount() == headTaps;
        if (tapCount > headTaps) {
            // 64-sample partitions put the rest exactly behind the head.
            mConvolver = new CVendrelPartitionedFir(pool, CVendrelDirectFir::kMaxTaps, taps + headTaps,
                                                    tapCount - headTaps);
            mReady = mReady && mConvolver->isReady();
        }
        mLatency = 0;
    } else {
        mConvolver = new CVendrelPartitionedFir(pool, firstPartitionSize, taps, tapCount);
        mReady = mConvolver->isReady();
        mLatency = mConvolver->latency();
    }
}

CVendrelChannelFilter::~CVendrelChannelFilter()
{
    delete mConvolver;
    delete mHead;
}

void CVendrelChannelFilter::process(const double* input, double* output, std::int32_t n)
{
    if (n <= 0)
        return;
    // The convolver goes first because it overwrites output; the head then adds to it. Input must
    // still be intact for the head, hence the distinct arrays.
    if (mConvolver)
        mConvolver->process(input, output, n);
    if (mHead)
        mHead->process(input, output, n, mConvolver != nullptr);
    if (!mConvolver && !mHead)
        std::memset(output, 0, sizeof(double) * std::size_t(n));
}

void CVendrelChannelFilter::restart()
{
    if (mConvolver)
        mConvolver->restart();
    if (mHead)
        mHead->restart();
}

} // namespace nrv
