/*
 * Finds the cheapest way to lay filter taps out in segments of rising partition size by
 * depth-first search. search resets the result and enters plan, which calls itself for each higher
 * level the taps still reach and hands complete layouts to keep. The layout being built sits in
 * mPath as alternating level and count, shared by all depths, so plan must leave mPathLength as it
 * found it.
 */
#include "Audio/Vendrel/CVendrelPartitionPlanner.h"

namespace nrv {
namespace {
// Measured cost of one segment and of one partition per level.
constexpr double kFixedCost[CVendrelPartitionPlanner::kLevelCount] = {
    0.00024855, 0.000220029, 0.000214842, 0.000269852, 0.000291851, 0.000307456,
    0.000388251, 0.000484103, 0.000509724, 0.000617706, 0.000698987};
constexpr double kPartitionCost[CVendrelPartitionPlanner::kLevelCount] = {
    7.8898e-05, 6.8457e-05, 6.4779e-05, 6.684e-05, 6.5163e-05, 6.3092e-05,
    4.6687e-05, 5.0455e-05, 5.2838e-05, 5.5967e-05, 7.1091e-05};
constexpr std::int32_t kLastLevel = CVendrelPartitionPlanner::kLevelCount - 1;

std::int32_t partitionSize(std::int32_t level)
{
    return 16 << level;
}

std::int32_t ceilDiv(std::int32_t a, std::int32_t b)
{
    return (a + b - 1) / b;
}
} // namespace

std::int32_t CVendrelPartitionPlanner::startLevel(std::int32_t firstPartitionSize)
{
    std::int32_t bits = 1;
    if (firstPartitionSize > 1) {
        bits = 0;
        // Rounds up to a power of two: 100 gives 99, which has 7 bits, so level 3 and a partition
        // of 128.
        for (std::uint32_t v = std::uint32_t(firstPartitionSize - 1); v; v >>= 1)
            ++bits;
    }
    const std::int32_t level = bits - 4;
    return level < 0 ? 0 : (level > kLastLevel ? kLastLevel : level);
}

void CVendrelPartitionPlanner::search(std::int32_t taps, std::int32_t level)
{
    mBestCost = 1e10;
    mBestLength = 0;
    mPathLength = 0;
    if (taps < 1)
        return;
    plan(0.0, taps, level < 0 ? 0 : (level > kLastLevel ? kLastLevel : level));
}

void CVendrelPartitionPlanner::keep(double total, std::int32_t count)
{
    // Only a strictly cheaper plan replaces the best one.
    if (!(total < mBestCost))
        return;
    mBestCost = total;
    for (std::int32_t i = 0; i < mPathLength; ++i)
        mBest[i] = mPath[i];
    mBest[mPathLength] = count;
    mBestLength = mPathLength + 1;
}

void CVendrelPartitionPlanner::plan(double cost, std::int32_t remaining, std::int32_t level)
{
    const std::int32_t x = partitionSize(level);
    cost += kFixedCost[level];
    mPath[mPathLength++] = level;
    if (level == kLastLevel) {
        const std::int32_t count = ceilDiv(remaining, x);
        keep(cost + count * kPartitionCost[level], count);
        --mPathLength;
        return;
    }
    for (std::int32_t next = level + 1; next <= kLastLevel; ++next) {
        // h partitions of this level end exactly where a segment of the next
        // level, with its own longer latency, has to start.
        const std::int32_t h = (1 << (next - level)) - 1;
        // From level 3 (128) to level 5 (512) h is 3: 3 * 128 = 384 = 512 - 128, so the later
        // start makes up for the longer latency.
        if (std::int64_t(h) * x < remaining) {
            mPath[mPathLength++] = h;
            plan(cost + h * kPartitionCost[level], remaining - h * x, next);
            --mPathLength;
        } else {
            // The taps run out before the next level could start, so this segment takes the rest.
            // Higher values of next repeat the same total, which keep rejects as not cheaper.
            const std::int32_t count = ceilDiv(remaining, x);
            keep(cost + count * kPartitionCost[level], count);
        }
    }
    --mPathLength;
}

} // namespace nrv
