/*
 * Computes each output sample as one dot product of the taps with a history line stored twice, so
 * the window never has to wrap. A failed allocation leaves the head empty.
 */
#include "Audio/Vendrel/CVendrelDirectFir.h"

#include "Audio/Vendrel/VendrelKernels.h"

#include <cstring>

namespace nrv {

CVendrelDirectFir::CVendrelDirectFir(CVendrelBlockSource& pool, const double* taps, std::int32_t tapCount)
    : mPool(pool)
{
    const std::int32_t count = tapCount < kMaxTaps ? tapCount : kMaxTaps;
    if (count <= 0 || !taps)
        return;
    mTaps = pool.take(count);
    mHistory = pool.take(2 * count);
    if (!mTaps || !mHistory)
        return;
    std::memcpy(mTaps, taps, sizeof(double) * std::size_t(count));
    // Set only once both blocks exist; process takes a count of 0 as empty and never touches them.
    mCount = count;
}

CVendrelDirectFir::~CVendrelDirectFir()
{
    mPool.release(mTaps);
    mPool.release(mHistory);
}

void CVendrelDirectFir::process(const double* input, double* output, std::int32_t n, bool add)
{
    if (n <= 0)
        return;
    if (mCount == 0) {
        if (!add)
            std::memset(output, 0, sizeof(double) * std::size_t(n));
        return;
    }
    const std::int32_t count = mCount;
    if (mRestart) {
        mRestart = false;
        // Filling both copies with the first sample avoids an onset step, as if the input had
        // always had that value.
        for (std::int32_t i = 0; i < 2 * count; ++i)
            mHistory[i] = input[0];
        mPosition = count - 1;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        mHistory[mPosition] = input[i];
        mHistory[mPosition + count] = input[i];
        // The doubled line keeps the newest L samples contiguous from the position.
        const double y = dotDoubles(mTaps, mHistory + mPosition, count);
        output[i] = add ? output[i] + y : y;
        // Steps downwards so the newest sample meets taps[0]. With 4 taps at position 1 the window
        // is slots 1 to 4, slot 4 being the copy of slot 0, the oldest sample.
        mPosition = mPosition == 0 ? count - 1 : mPosition - 1;
    }
}

} // namespace nrv
