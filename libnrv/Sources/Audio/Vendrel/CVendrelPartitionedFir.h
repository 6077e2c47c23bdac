#pragma once
// A non-uniformly partitioned FFT convolver of one channel: a chain of
// uniformly partitioned segments whose partition sizes grow along the filter,
// laid out by CVendrelPartitionPlanner. Latency: the first partition size B.
//
// Threads: construction and destruction allocate and take the FFT setup
// pool's lock (build them off the audio thread); process never allocates,
// locks or waits, and is used by one thread at a time. The taps never change.
#include "Audio/Vendrel/CVendrelFirConvolver.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CVendrelPartitionedFir : public CCheckedObject {
public:
    /// Plans and builds the segments for tapCount taps at first partition
    /// size B (held to 16..16384 by the planner's levels; powers of two keep
    /// the latency exactly B). 0 taps: no segments, the output is silence.
    CVendrelPartitionedFir(CVendrelBlockSource& pool, std::int32_t firstPartitionSize,
                           const double* taps, std::int32_t tapCount);
    ~CVendrelPartitionedFir();
    CVendrelPartitionedFir(const CVendrelPartitionedFir&) = delete;
    CVendrelPartitionedFir& operator=(const CVendrelPartitionedFir&) = delete;

    /// output = input convolved with the taps, delayed by latency();
    /// input and output are distinct arrays of n samples.
    void process(const double* input, double* output, std::int32_t n);
    /// The next process call starts in the steady state of its first sample.
    void restart();

    /// False when a segment could not be built (memory, FFT setup); such a
    /// convolver outputs silence and the caller should treat it as no filter.
    bool isReady() const { return mReady; }
    std::int32_t latency() const { return mLatency; }
    /// The latency a convolver of first partition size B has, built or not.
    static std::int32_t latencyFor(std::int32_t firstPartitionSize);
    std::int32_t segmentCount() const { return std::int32_t(mSegments.size()); }
    const CVendrelFirConvolver& segment(std::int32_t i) const { return *mSegments[std::uint32_t(i)]; }

private:
    CSmallArray<CVendrelFirConvolver*, 4> mSegments;
    std::int32_t mLatency = 0;
    bool mReady = true;
};

} // namespace nrv
