#pragma once
// One segment of a partitioned convolver: uniformly partitioned overlap-save
// convolution with P partitions of N = 2^k taps on real FFTs of 2N points,
// one forward and one inverse transform per block of N samples.
// The output is the input convolved with the segment's taps, delayed by N.
// After a restart (creation, reset) the input is taken to have been constant
// at its first sample forever before, so a constant input gives a constant
// output from the first sample on.
//
// Threads: init and the destructor may allocate and take the FFT setup
// pool's lock; process never allocates, locks or waits and is used by one
// thread at a time.
#include "Audio/Vendrel/CVendrelBlockSource.h"
#include "Audio/Vendrel/CVendrelFftSetup.h"

#include <cstdint>

namespace nrv {

class CVendrelFirConvolver : public CCheckedObject {
public:
    CVendrelFirConvolver() = default;
    ~CVendrelFirConvolver();
    CVendrelFirConvolver(const CVendrelFirConvolver&) = delete;
    CVendrelFirConvolver& operator=(const CVendrelFirConvolver&) = delete;

    /// Takes the next P * 2^k taps from the cursor (fewer when fewer remain;
    /// the rest is zero), advancing it and reducing remaining. first: the
    /// output is written, otherwise added. False when memory or the FFT setup
    /// could not be had; the segment then outputs nothing (writes zeros when
    /// first).
    bool init(CVendrelBlockSource& pool, std::int32_t order, std::int32_t partitions, bool first,
              const double*& taps, std::int32_t& remaining);

    /// Consumes n input samples and writes or adds n output samples; n may be
    /// any size independent of N (n <= 0: nothing).
    void process(const double* input, double* output, std::int32_t n);
    /// Makes the next process call start in the steady state of its first sample.
    void restart() { mRestart = true; }

    std::int32_t partitionSize() const { return mN; }
    std::int32_t partitionCount() const { return mPartitionCount; }
    bool isReady() const { return mReady; }

private:
    void freeAll();
    void completeBlock();

    CVendrelBlockSource* mPool = nullptr;
    CVendrelFftSetup* mSetup = nullptr;
    std::int32_t mOrder = 0;
    std::int32_t mN = 0;
    std::int32_t mPartitionCount = 0;
    double mRestartInput = 0.0;
    double mRestartOutput = 0.0;
    double mDcSum = 0.0;
    /// The input blocks, newest lowest: mBlock is the one being filled,
    /// the one before follows it, so the transform reads its 2N samples of
    /// input in place. Each block goes one N lower than the one before, and
    /// only at the bottom of the mRingBlocks + 1 blocks is the newest copied
    /// to the top: one copy per mRingBlocks blocks instead of one per block.
    double* mFftBuffer = nullptr;
    double* mBlock = nullptr;
    std::int32_t mRingBlocks = 1;
    /// The output spectrum, then (inverse transformed) the output block.
    double* mOutput = nullptr;
    /// Frequency-domain delay line: the spectra of the last P input blocks
    /// (a ring, mNewest the latest) beside the P partition spectra, all in
    /// the split form of splitSpectrum (VendrelKernels.h); each
    /// block's output is one pass over both (no accumulator per partition).
    double* mStore = nullptr;  ///< holds every array of mSpectra and mTaps
    double** mSpectra = nullptr;
    double** mTaps = nullptr;
    /// Ring order for the pass: mOrdered[j] = spectrum of the block j back.
    const double** mOrdered = nullptr;
    std::int32_t mNewest = 0;
    std::int32_t mToBlockEnd = 0;
    bool mRestart = true;
    bool mFirst = false;
    bool mReady = false;
};

} // namespace nrv
