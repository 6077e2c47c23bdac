// The area fitter: exact packings of small cases, pruned pieces, oversized
// areas, the step budget, and packings that never overlap.
#include "Other/CAreaFitter.h"

#include <gtest/gtest.h>

#include <random>

using namespace nrv;

namespace {

// Sets only the two sides of each area and leaves the other fields at their defaults, because bin
// and place come back in the Result. The areas keep the order of the given pairs.
std::vector<CAreaFitter::Area> areasOf(const std::vector<std::pair<int, int>>& sizes)
{
    std::vector<CAreaFitter::Area> areas;
    for (const auto& [w, h] : sizes) {
        CAreaFitter::Area a;
        a.w = w;
        a.h = h;
        areas.push_back(a);
    }
    return areas;
}

// Every area inside its bin, no two overlapping, bins their bounding boxes.
void expectValid(const CAreaFitter::Result& result, std::size_t count)
{
    ASSERT_EQ(result.areas.size(), count);
    std::int64_t total = 0;
    for (std::size_t b = 0; b < result.bins.size(); ++b) {
        // A bin that holds no area keeps 0 × 0 here, so an empty bin must report zero sides and
        // adds nothing to the total.
        std::int32_t w = 0, h = 0;
        for (const auto& a : result.areas)
            if (a.bin == std::int32_t(b)) {
                w = std::max(w, a.x + a.w);
                h = std::max(h, a.y + a.h);
            }
        EXPECT_EQ(result.bins[b].width, w) << "bin " << b;
        EXPECT_EQ(result.bins[b].height, h) << "bin " << b;
        // One side is widened before the multiplication, so the product is formed in 64 bits.
        total += std::int64_t(w) * h;
    }
    EXPECT_EQ(result.total, total);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& a = result.areas[i];
        ASSERT_GE(a.bin, 0);
        ASSERT_LT(a.bin, std::int32_t(result.bins.size()));
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        for (std::size_t j = i + 1; j < count; ++j) {
            const auto& o = result.areas[j];
            // Touching edges count as apart: an area at x 0 with width 25 and another at x 25
            // share no pixel. Areas in different bins cannot overlap, whatever their places are.
            const bool apart =
                a.bin != o.bin || a.x + a.w <= o.x || o.x + o.w <= a.x || a.y + a.h <= o.y || o.y + o.h <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
        if (i > 0) {
            const auto& p = result.areas[i - 1];
            EXPECT_TRUE(p.bin < a.bin || (p.bin == a.bin && (p.x < a.x || (p.x == a.x && p.y <= a.y))));
        }
    }
}

} // namespace

// Side by side the two would fill 50 × 30, which is 1500 pixels as well, so the total alone cannot
// tell the layouts apart. The sides and the y places pin the stacked one: 30 + 30 gives the height
// of 60.
TEST(CAreaFitter, TwoEqualAreasStackInOneBin)
{
    CAreaFitter::Result result;
    ASSERT_TRUE(CAreaFitter::fitAreas(areasOf({{25, 30}, {25, 30}}), result));
    expectValid(result, 2);
    ASSERT_EQ(result.bins.size(), 1u);
    EXPECT_EQ(result.bins[0].width, 25);
    EXPECT_EQ(result.bins[0].height, 60);
    EXPECT_EQ(result.total, 1500);
    EXPECT_EQ(result.areas[0].y, 0);
    EXPECT_EQ(result.areas[1].y, 30);
}

TEST(CAreaFitter, SmallCasesReachTheirBestTotal)
{
    // Each best total equals the summed pixels of its areas, so reaching it means a packing
    // without gaps: 200 + 100 + 100 = 400 for the bar and squares, 150 + 3 × 50 = 300 for the tall
    // and narrow pieces.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        std::int64_t best;
        std::size_t bins;
    };
    const std::vector<Case> cases = {
        // Two halves of a square side by side or stacked.
        {"halves", {{10, 20}, {10, 20}}, 400, 1},
        // A wide bar over two squares: 20 × 20 exactly.
        {"bar and squares", {{20, 10}, {10, 10}, {10, 10}}, 400, 1},
        // Four equal squares tile a 2 × 2 block.
        {"four squares", {{8, 8}, {8, 8}, {8, 8}, {8, 8}}, 256, 1},
        // Narrow pieces beside a tall one.
        {"tall and narrow", {{5, 30}, {5, 10}, {5, 10}, {5, 10}}, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAreaFitter::Result result;
        ASSERT_TRUE(CAreaFitter::fitAreas(areasOf(c.sizes), result));
        expectValid(result, c.sizes.size());
        EXPECT_EQ(result.total, c.best);
        EXPECT_EQ(result.bins.size(), c.bins);
        EXPECT_LE(result.steps, CAreaFitter::kStepBudget);
    }
}

// The two areas share bin 1: the wider one gives its width of 1500, and the heights add up to 20 +
// 40 = 60. Bin 0 stays in the list with zero sides, so bin numbers still match positions in the
// bins vector.
TEST(CAreaFitter, AnAreaBeyond1024OpensItsOwnBinAndLeavesBinZeroEmpty)
{
    CAreaFitter::Result result;
    ASSERT_TRUE(CAreaFitter::fitAreas(areasOf({{1500, 20}, {1200, 40}}), result));
    expectValid(result, 2);
    ASSERT_EQ(result.bins.size(), 2u);
    EXPECT_EQ(result.bins[0].width, 0);
    EXPECT_EQ(result.bins[0].height, 0);
    EXPECT_EQ(result.bins[1].width, 1500);
    EXPECT_EQ(result.bins[1].height, 60);
}

// Two of these areas side by side need a width of 2000, and stacked they need a height of 1200.
// Both are beyond 1024, so each area ends up in a bin of its own.
TEST(CAreaFitter, AreasBeyondOneBinSpreadOverSeveral)
{
    CAreaFitter::Result result;
    ASSERT_TRUE(CAreaFitter::fitAreas(areasOf({{1000, 600}, {1000, 600}, {1000, 600}}), result));
    expectValid(result, 3);
    EXPECT_EQ(result.bins.size(), 3u);
}

TEST(CAreaFitter, ABudgetSpentBeforeTheFirstPackingGivesNone)
{
    // The first descent spends one step per area, so fewer steps than areas
    // never complete a packing.
    std::vector<std::pair<int, int>> sizes(40, {6, 7});
    CAreaFitter::Result result;
    // The third argument replaces the default step budget. With 40 areas, 39 steps are one too few
    // and 40 are just enough for the first complete packing.
    EXPECT_FALSE(CAreaFitter::fitAreas(areasOf(sizes), result, 39));
    EXPECT_TRUE(result.areas.empty());
    // The Result of the failed call is used again, so a successful call has to fill it whatever
    // the earlier one left.
    EXPECT_TRUE(CAreaFitter::fitAreas(areasOf(sizes), result, 40));
    expectValid(result, sizes.size());
}

TEST(CAreaFitter, ManyRandomAreasStayWithinTheBudgetAndNeverOverlap)
{
    std::mt19937 random(52);
    // The generator's sequence is fixed by its seed, but the standard leaves the distribution's
    // algorithm to the library, so the sizes can differ between platforms. That is why the checks
    // below use bounds and not an exact total.
    std::uniform_int_distribution<int> side(6, 30);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 189; ++i)
        sizes.emplace_back(side(random), side(random));
    CAreaFitter::Result result;
    ASSERT_TRUE(CAreaFitter::fitAreas(areasOf(sizes), result));
    expectValid(result, sizes.size());
    // Equality means that the search ran until its budget was gone, so the result is the best
    // packing found up to then and not a proven optimum.
    EXPECT_EQ(result.steps, CAreaFitter::kStepBudget);
    std::int64_t sum = 0;
    for (const auto& [w, h] : sizes)
        sum += std::int64_t(w) * h;
    // Areas that do not overlap cannot take fewer pixels than their sum, so this is the lower
    // limit for any valid packing.
    EXPECT_GE(result.total, sum);
    // The packing is dense: well under twice the areas' own pixels.
    EXPECT_LT(result.total, 2 * sum);
}
