#pragma once
// The cost search behind a non-uniformly partitioned convolver: segments of
// levels 0 to 10 (partition size 16 * 2^level), each segment starting where
// its own one-block latency puts its taps, the cheapest layout by the fixed
// per-segment and per-partition costs. No allocation; any thread.
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CVendrelPartitionPlanner : public CCheckedObject {
public:
    static constexpr std::int32_t kLevelCount = 11;

    struct Segment {
        std::int32_t level;  ///< partition size 16 << level
        std::int32_t count;  ///< partitions
    };

    /// Level of a first partition size: bit length of size - 1, minus 4
    /// (128 -> 3, 64 -> 2), held to 0..10 so that every size has a plan.
    static std::int32_t startLevel(std::int32_t firstPartitionSize);

    /// Searches the plan for taps (>= 1) from a start level (held to 0..10).
    /// Among equal costs the first found wins.
    void search(std::int32_t taps, std::int32_t level);

    std::int32_t segmentCount() const { return mBestLength / 2; }
    Segment segment(std::int32_t i) const { return {mBest[2 * i], mBest[2 * i + 1]}; }
    double bestCost() const { return mBestCost; }

    /// One step of the search: cost so far, taps still to place, level.
    void plan(double cost, std::int32_t remaining, std::int32_t level);

private:
    void keep(double total, std::int32_t count);

    double mBestCost = 1e10;
    std::int32_t mBest[2 * kLevelCount] = {};
    std::int32_t mBestLength = 0;
    std::int32_t mPath[2 * kLevelCount] = {};
    std::int32_t mPathLength = 0;
};

} // namespace nrv
