// The pass's side of the sector map: drawn sectors merged into repaint
// rectangles (shapes as tables, window pixels at pixel factors 1 and 2), the
// dirty list taken as a stack by several threads, and a sector still being
// read held back from the pass until its reader is done.
#include "UI/Render/CSectorMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using nrv::CSectorAddress;
using nrv::CSectorMap;
using nrv::CSectorSpan;

/// A map of columns × rows sectors whose drawing list holds the cells
/// marked '#' in the picture (one string per row).
void drawCells(CSectorMap& map, const std::vector<std::string>& picture)
{
    const auto columns = std::int32_t(picture[0].size()), rows = std::int32_t(picture.size());
    ASSERT_EQ(map.resize(nullptr, columns * 256 - 1, rows * 128 - 1), nullptr);
    const auto all = map.takeDirtySectors();
    map.finishDrawing();
    for (const CSectorAddress& a : all)
        if (picture[std::size_t(a.row)][std::size_t(a.column)] == '#')
            map.listDirty(a);
    map.takeDirtySectors();
}

} // namespace

TEST(SectorMerge, DrawnSectorsBecomeFewRectangles)
{
    struct Case {
        std::vector<std::string> picture;
        std::vector<CSectorSpan> spans;
    };
    const Case cases[] = {
        {{"...", "..."}, {}},
        {{"###", "###"}, {{0, 0, 3, 2}}},
        {{".#.", "..."}, {{1, 0, 1, 1}}},
        // Growing right and down in turn: the square first, the tail after.
        {{"##.", "###"}, {{0, 0, 2, 2}, {2, 1, 1, 1}}},
        {{"#.#", "#.#"}, {{0, 0, 1, 2}, {2, 0, 1, 2}}},
        {{"###", "#..", "#.."}, {{0, 0, 3, 1}, {0, 1, 1, 2}}},
        {{".##", "##."}, {{1, 0, 2, 1}, {0, 1, 2, 1}}},
    };
    for (const Case& c : cases) {
        CSectorMap map;
        drawCells(map, c.picture);
        const auto spans = map.mergeDrawnSectors();
        EXPECT_EQ(spans, c.spans) << c.picture[0] << "/" << c.picture[1];
        std::set<std::pair<int, int>> covered;
        for (const CSectorSpan& s : spans)
            for (int r = s.row; r < s.row + s.rows; ++r)
                for (int col = s.column; col < s.column + s.columns; ++col)
                    EXPECT_TRUE(covered.insert({col, r}).second) << "covered twice";
        EXPECT_EQ(covered.size(), map.sectorsInDrawing().size());
    }
}

TEST(SectorMerge, WindowRectanglesAtBothPixelFactors)
{
    const CSectorSpan span{1, 2, 3, 1};
    const nrv::CBitmapArea one = nrv::windowRectOf(span, 1.0);
    EXPECT_EQ(one.x, 256);
    EXPECT_EQ(one.y, 256);
    EXPECT_EQ(one.width, 768);
    EXPECT_EQ(one.height, 128);
    const nrv::CBitmapArea two = nrv::windowRectOf(span, 2.0);
    EXPECT_EQ(two.x, 128);
    EXPECT_EQ(two.y, 128);
    EXPECT_EQ(two.width, 384);
    EXPECT_EQ(two.height, 64);
    // 256 / 3 = 85.33 and 128 / 3 = 42.67: halves and more round up.
    const nrv::CBitmapArea three = nrv::windowRectOf({1, 1, 1, 1}, 3.0);
    EXPECT_EQ(three.x, 85);
    EXPECT_EQ(three.y, 43);
}

TEST(SectorMerge, ThreadsTakeEverySectorOnce)
{
    CSectorMap map;
    ASSERT_EQ(map.resize(nullptr, 1000, 600), nullptr); // 4 × 5 sectors, all dirty
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    std::vector<std::vector<nrv::CSector*>> got(3);
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            bool more = true;
            while (more)
                if (nrv::CSector* s = map.takeNextSector(more)) {
                    got[std::size_t(t)].push_back(s);
                    ++taken;
                }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(taken.load(), 20);
    std::set<nrv::CSector*> distinct;
    for (const auto& list : got)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), 20u);
    EXPECT_EQ(map.sectorsInDrawing().size(), 20u);
    bool more = true;
    EXPECT_EQ(map.takeNextSector(more), nullptr);
    EXPECT_FALSE(more);
}

TEST(SectorMerge, ASectorStillBeingReadWaitsForItsReader)
{
    CSectorMap map;
    ASSERT_EQ(map.resize(nullptr, 100, 100), nullptr); // one sector
    nrv::CSector* sector = map.sector({0, 0});
    sector->beginRead();
    std::atomic<bool> returned{false};
    std::thread pass([&] {
        bool more = false;
        EXPECT_EQ(map.takeNextSector(more), sector);
        returned = true;
    });
    // However long the pass thread runs, it cannot come back while the
    // reader holds the picture.
    for (int i = 0; i < 50; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(returned.load());
    EXPECT_TRUE(sector->isBeingRead());
    sector->endRead();
    pass.join();
    EXPECT_TRUE(returned.load());
    EXPECT_FALSE(sector->isBeingRead());
}
