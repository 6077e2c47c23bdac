/*
 * Checks how a filter's taps are split into segments of equal-sized partitions. A plan comes from
 * search(taps, level) and is read back through segmentCount() and segment(i), where a level stands
 * for a partition of 16 << level samples. The tests compare whole plans as text, the mapping from
 * size to level, and the rule that ties a segment's partition size to the taps before it.
 */
#include "Audio/Vendrel/CVendrelPartitionPlanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using nrv::CVendrelPartitionPlanner;

std::string planText(std::int32_t firstSize, std::int32_t taps)
{
    CVendrelPartitionPlanner planner;
    planner.search(taps, CVendrelPartitionPlanner::startLevel(firstSize));
    std::string text;
    for (std::int32_t i = 0; i < planner.segmentCount(); ++i) {
        const auto s = planner.segment(i);
        if (!text.empty())
            text += ", ";
        text += std::to_string(s.count) + "x" + std::to_string(16 << s.level);
    }
    return text;
}

TEST(CVendrelPartitionPlanner, ReproducesTheLayoutTable)
{
    struct Case {
        std::int32_t firstSize;
        std::int32_t taps;
        const char* plan;
    };
    // {128, 2000} traced: 3 x 128 covers 384 taps, so the next segment may use 128 + 384 = 512,
    // and 4 x 512 brings the cover to 2432, enough for 2000.
    const Case cases[] = {
        {128, 575, "5x128"},
        {128, 1000, "8x128"},
        {128, 2000, "3x128, 4x512"},
        {128, 8192, "7x128, 8x1024"},
        {128, 20000, "3x128, 3x512, 7x2048, 1x16384"},
        {64, 936, "3x64, 3x256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstSize) + " / " + std::to_string(c.taps));
        EXPECT_EQ(planText(c.firstSize, c.taps), c.plan);
    }
}

TEST(CVendrelPartitionPlanner, StartLevelIsTheBitLengthOfSizeMinusOneLessFour)
{
    // For 100, 99 has 7 bits and 7 - 4 = 3; 8 would give 3 - 4 = -1 and is held at 0.
    struct Case {
        std::int32_t size;
        std::int32_t level;
    };
    // Sizes outside the cost table are held to its first and last level.
    const Case cases[] = {{128, 3}, {64, 2}, {16, 0}, {100, 3}, {16384, 10},
                          {1, 0},   {8, 0},  {0, 0},  {32768, 10}, {1 << 20, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(CVendrelPartitionPlanner::startLevel(c.size), c.level);
    }
}

TEST(CVendrelPartitionPlanner, EverySegmentStartsWhereItsLatencyPlacesIt)
{
    // N_i = B + T_i for every segment, and the partitions cover all taps.
    for (std::int32_t first : {16, 64, 128, 1024}) {
        for (std::int32_t taps : {1, 17, 575, 4097, 50000, 300000}) {
            SCOPED_TRACE(std::to_string(first) + " / " + std::to_string(taps));
            CVendrelPartitionPlanner planner;
            planner.search(taps, CVendrelPartitionPlanner::startLevel(first));
            ASSERT_GE(planner.segmentCount(), 1);
            std::int64_t offset = 0;
            for (std::int32_t i = 0; i < planner.segmentCount(); ++i) {
                const auto s = planner.segment(i);
                // offset still counts just the taps of earlier segments here, so it must grow
                // after this check.
                EXPECT_EQ(16 << s.level, first + offset);
                offset += std::int64_t(s.count) * (16 << s.level);
            }
            EXPECT_GE(offset, taps);
        }
    }
}

TEST(CVendrelPartitionPlanner, NoTapsNoPlan)
{
    CVendrelPartitionPlanner planner;
    planner.search(0, 3);
    EXPECT_EQ(planner.segmentCount(), 0);
}
} // namespace
