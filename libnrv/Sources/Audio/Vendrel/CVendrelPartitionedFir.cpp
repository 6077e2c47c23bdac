/*
 * Convolves one channel by summing the outputs of segments that all read the same input. The
 * constructor has the planner choose the layout, then builds the segments in tap order, cursor and
 * remaining passing from one init to the next. A single failed segment silences the whole filter.
 */
#include "Audio/Vendrel/CVendrelPartitionedFir.h"

#include "Audio/Vendrel/CVendrelPartitionPlanner.h"

#include <cstring>
#include <new>

namespace nrv {

std::int32_t CVendrelPartitionedFir::latencyFor(std::int32_t firstPartitionSize)
{
    return 16 << CVendrelPartitionPlanner::startLevel(firstPartitionSize);
}

CVendrelPartitionedFir::CVendrelPartitionedFir(CVendrelBlockSource& pool, std::int32_t firstPartitionSize,
                                               const double* taps, std::int32_t tapCount)
{
    const std::int32_t level = CVendrelPartitionPlanner::startLevel(firstPartitionSize);
    mLatency = latencyFor(firstPartitionSize);
    if (tapCount <= 0 || !taps)
        return;
    CVendrelPartitionPlanner planner;
    planner.search(tapCount, level);
    const double* cursor = taps;
    std::int32_t remaining = tapCount;
    for (std::int32_t i = 0; i < planner.segmentCount(); ++i) {
        const CVendrelPartitionPlanner::Segment s = planner.segment(i);
        auto* segment = new CVendrelFirConvolver();
        if (!segment) {
            mReady = false;
            break;
        }
        // Added before init, so the destructor frees the segment even when init fails.
        mSegments.add(segment);
        if (!segment->init(pool, s.level + 4, s.count, i == 0, cursor, remaining))
            mReady = false;
    }
}

CVendrelPartitionedFir::~CVendrelPartitionedFir()
{
    for (std::uint32_t i = mSegments.size(); i-- > 0;)
        delete mSegments[i];
}

void CVendrelPartitionedFir::process(const double* input, double* output, std::int32_t n)
{
    if (n <= 0)
        return;
    if (!mReady || mSegments.empty()) {
        std::memset(output, 0, sizeof(double) * std::size_t(n));
        return;
    }
    // The first segment writes output and the others add to it, so it has to run first. With B =
    // 128, a 512 segment holding the taps from 384 on delays by 512, which puts tap 384 at 384 +
    // 128.
    for (CVendrelFirConvolver* segment : mSegments)
        segment->process(input, output, n);
}

void CVendrelPartitionedFir::restart()
{
    for (CVendrelFirConvolver* segment : mSegments)
        segment->restart();
}

} // namespace nrv
