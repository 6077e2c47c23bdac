#include "Audio/Vendrel/CVendrelFirConvolver.h"

#include "Audio/Vendrel/CVendrelFftSetupPool.h"
#include "Audio/Vendrel/VendrelKernels.h"

#include <Fft.h>

#include <cstring>
#include <new>

namespace nrv {

CVendrelFirConvolver::~CVendrelFirConvolver()
{
    freeAll();
    CVendrelFftSetupPool::instance().release(mSetup);
}

void CVendrelFirConvolver::freeAll()
{
    if (!mPool)
        return;
    mPool->release(mStore);
    mStore = nullptr;
    delete[] mSpectra;
    delete[] mTaps;
    delete[] mOrdered;
    mSpectra = mTaps = nullptr;
    mOrdered = nullptr;
    mPartitionCount = 0;
    mPool->release(mOutput);
    mPool->release(mFftBuffer);
    mOutput = mFftBuffer = mBlock = nullptr;
}

bool CVendrelFirConvolver::init(CVendrelBlockSource& pool, std::int32_t order, std::int32_t partitions,
                                bool first, const double*& taps, std::int32_t& remaining)
{
    freeAll();
    mReady = false;
    mPool = &pool;
    mOrder = order;
    mN = 1 << order;
    mFirst = first;
    mDcSum = 0.0;
    mRestart = true;
    mNewest = 0;
    // A held setup of the right order stays; any other goes back.
    if (mSetup && mSetup->order != order + 1) {
        CVendrelFftSetupPool::instance().release(mSetup);
        mSetup = nullptr;
    }
    if (!mSetup)
        mSetup = CVendrelFftSetupPool::instance().acquire(order + 1);
    // Up to 16 KiB of input blocks (at least the two the transform reads).
    mRingBlocks = mN < 2048 ? 2048 / mN : 1;
    if (mRingBlocks > 8)
        mRingBlocks = 8;
    mFftBuffer = pool.take((mRingBlocks + 1) * mN);
    mBlock = mFftBuffer;
    mOutput = pool.take(2 * mN);
    if (!mSetup || !mFftBuffer || !mOutput || partitions < 1)
        return false;
    mSpectra = new (std::nothrow) double*[std::size_t(partitions)]();
    mTaps = new (std::nothrow) double*[std::size_t(partitions)]();
    mOrdered = new (std::nothrow) const double*[std::size_t(partitions)]();
    if (!mSpectra || !mTaps || !mOrdered)
        return false;
    const double scale = mSetup->scale;
    // One block for every partition's taps and input spectrum, each array
    // shifted by another cache line: arrays of 2^k doubles at equal offsets
    // would all fall into the same cache sets, and the product pass reads
    // them side by side.
    // Rows of whole cache lines (8 doubles), one line apart.
    const std::int32_t spectrumSize = (splitSpectrumSize(mN) + 7) & ~7;
    const std::int32_t stride = 2 * (spectrumSize + 8);
    const std::int64_t total = std::int64_t(stride) * partitions + 16;
    if (total > 0x7fffffff)
        return false;
    mStore = pool.take(std::int32_t(total));
    if (!mStore)
        return false;
    for (std::int32_t j = 0; j < partitions; ++j) {
        double* base = mStore + std::size_t(stride) * std::size_t(j);
        double* h = base;
        double* x = h + spectrumSize + 8;
        mTaps[j] = h;
        mSpectra[j] = x;
        ++mPartitionCount;
        // Transformed in the output block, kept in the form the products read.
        const std::int32_t count = remaining < mN ? (remaining > 0 ? remaining : 0) : mN;
        for (std::int32_t i = 0; i < count; ++i)
            mOutput[i] = scale * taps[i];
        std::memset(mOutput + count, 0, sizeof(double) * std::size_t(2 * mN - count));
        taps += count;
        remaining -= count;
        fftRealForward(mOutput, mOutput, mSetup->spec, mSetup->workBuffer);
        mDcSum += mOutput[0];
        splitSpectrum(mOutput, h, mN);
    }
    mReady = true;
    return true;
}

void CVendrelFirConvolver::completeBlock()
{
    // The newest block's spectrum enters the ring in place of the oldest.
    mNewest = mNewest + 1 < mPartitionCount ? mNewest + 1 : 0;
    // Transformed in the output block (free until the products fill it),
    // kept in the form the products read.
    fftRealForward(mBlock, mOutput, mSetup->spec, mSetup->workBuffer);
    splitSpectrum(mOutput, mSpectra[mNewest], mN);
    // The transform left its input alone: the block just done becomes the
    // one before the next, which is filled just below it (at the bottom,
    // the block just done moves to the top first).
    if (mBlock == mFftBuffer) {
        mBlock = mFftBuffer + std::size_t(mRingBlocks - 1) * std::size_t(mN);
        copyDoubles(mFftBuffer, mBlock + mN, mN);
    } else {
        mBlock -= mN;
    }
    std::int32_t slot = mNewest;
    for (std::int32_t j = 0; j < mPartitionCount; ++j) {
        mOrdered[j] = mSpectra[slot];
        slot = slot > 0 ? slot - 1 : mPartitionCount - 1;
    }
    multiplySplitSpectra(mOrdered, mTaps, mPartitionCount, mOutput, mN);
    fftRealInverse(mOutput, mOutput, mSetup->spec, mSetup->workBuffer);
    mToBlockEnd = mN;
}

void CVendrelFirConvolver::process(const double* input, double* output, std::int32_t n)
{
    if (n <= 0)
        return;
    if (!mReady) {
        if (mFirst)
            std::memset(output, 0, sizeof(double) * std::size_t(n));
        return;
    }
    if (mRestart) {
        mRestart = false;
        const double x0 = input[0];
        mRestartInput = x0 / mSetup->scale;
        mRestartOutput = mRestartInput * mDcSum;
        mToBlockEnd = mN;
        mBlock = mFftBuffer + std::size_t(mRingBlocks - 1) * std::size_t(mN);
        for (std::int32_t i = 0; i < mN; ++i) {
            mBlock[mN + i] = x0;
            mOutput[i] = mRestartOutput;
        }
        // Every earlier block was the constant x0: a spectrum of DC alone
        // (the unscaled transform of 2N samples of x0), so the first blocks
        // leave in the steady state of that constant.
        for (std::int32_t j = 0; j < mPartitionCount; ++j) {
            std::memset(mSpectra[j], 0, sizeof(double) * std::size_t(splitSpectrumSize(mN)));
            mSpectra[j][0] = mRestartInput;
        }
    }
    while (n > 0) {
        const std::int32_t c = n < mToBlockEnd ? n : mToBlockEnd;
        const std::int32_t d = mN - mToBlockEnd;
        // The transform's input: the block being filled, then the one before it.
        copyDoubles(input, mBlock + d, c);
        if (mFirst)
            copyDoubles(mOutput + d, output, c);
        else
            addDoubles(mOutput + d, output, c);
        if (c < mToBlockEnd)
            mToBlockEnd -= c;
        else
            completeBlock();
        input += c;
        output += c;
        n -= c;
    }
}

} // namespace nrv
