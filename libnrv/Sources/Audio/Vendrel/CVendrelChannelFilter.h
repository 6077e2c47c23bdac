#pragma once
// The filter of one channel as built from a design: a partitioned convolver
// at the first partition size, or, in zero-latency mode, a direct head of
// the first 64 taps in front of a convolver of the rest at 64-sample
// partitions. Built off the audio thread (allocates, takes the FFT setup
// pool's lock); process is real-time safe and used by one thread at a time.
#include "Audio/Vendrel/CVendrelDirectFir.h"
#include "Audio/Vendrel/CVendrelPartitionedFir.h"

namespace nrv {

class CVendrelChannelFilter : public CCheckedObject {
public:
    /// tapCount <= 0 or no taps: a filter that outputs silence (isReady false).
    CVendrelChannelFilter(CVendrelBlockSource& pool, const double* taps, std::int32_t tapCount,
                          std::int32_t firstPartitionSize, bool zeroLatency);
    ~CVendrelChannelFilter();
    CVendrelChannelFilter(const CVendrelChannelFilter&) = delete;
    CVendrelChannelFilter& operator=(const CVendrelChannelFilter&) = delete;

    /// output = input convolved with the taps, delayed by latency(); distinct arrays.
    void process(const double* input, double* output, std::int32_t n);
    /// The next process call starts in the steady state of its first sample.
    void restart();

    /// Samples of delay: 0 in zero-latency mode, else the first partition size.
    std::int32_t latency() const { return mLatency; }
    /// The latency a filter of these settings has once built with taps
    /// (those that build no filter have none).
    static std::int32_t latencyFor(std::int32_t firstPartitionSize, bool zeroLatency)
    {
        return zeroLatency ? 0 : CVendrelPartitionedFir::latencyFor(firstPartitionSize);
    }
    /// The taps it was built with (0 when it outputs silence).
    std::int32_t tapCount() const { return mTapCount; }
    /// Input samples a fresh filter must be run over before its output is
    /// that of one that ran all along: its taps and its delay.
    std::int32_t warmUpSamples() const { return mTapCount + mLatency; }
    /// False when nothing could be built; such a filter should not be used.
    bool isReady() const { return mReady; }
    /// The direct head (zero-latency mode), or null.
    const CVendrelDirectFir* head() const { return mHead; }
    /// The partitioned convolver, or null (a short zero-latency filter).
    const CVendrelPartitionedFir* convolver() const { return mConvolver; }

private:
    CVendrelDirectFir* mHead = nullptr;
    CVendrelPartitionedFir* mConvolver = nullptr;
    std::int32_t mLatency = 0;
    std::int32_t mTapCount = 0;
    bool mReady = false;
};

} // namespace nrv
