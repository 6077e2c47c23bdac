// The setters of a view area: values, programs, modes, flags and queueing.
#include "ViewAreaTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using nrv::CViewArea;
using nrvtest::AreaTree;
using nrvtest::LogCapture;
using Reg = CViewArea::Reg;

// Each test starts from a fresh chain of root, parent and area, flushed once so that the work
// queued by building the tree is done before the first setter runs. Register tests then set values
// and read them straight back, while queue and report tests flush again at the points where they
// need an empty queue.
class Setters : public ::testing::Test {
protected:
    Setters()
    {
        parent = tree.add(tree.root);
        area = tree.add(parent);
        EXPECT_TRUE(tree.flush());
    }
    // No flush comes between a setter and this read, so the tests also prove that registers follow
    // their inputs at once.
    float v(Reg r) const { return area->value(r); }
    // A register counts as constant when it has no program, so nothing can recompute its value
    // later.
    bool constant(Reg r) { return tree.context().program(area->reg(r)).empty(); }
    // Owns all areas and their handlers; the two pointers below only borrow from it.
    AreaTree tree;
    CViewArea* parent = nullptr;
    CViewArea* area = nullptr;
};

TEST_F(Setters, CompactValuesClampAtZeroAndClearAuto)
{
    for (double value : {0.0, -5.0}) {
        // Starting from 12 makes the following zero a real change in both rounds, instead of a
        // value the register already held.
        area->setCompactWidth(12);
        area->setCompactWidth(value);
        EXPECT_FLOAT_EQ(v(Reg::compactWidth), 0.0f);
        EXPECT_TRUE(constant(Reg::compactWidth));
        EXPECT_FALSE(area->compactWidthAuto());
        // The other axis keeps its automatic size, which shows that the flag is held per axis.
        EXPECT_TRUE(area->compactHeightAuto());
    }
}

TEST_F(Setters, TinyMaximumIsTheConstantZeroInValueMode)
{
    // The ratio installs a program and its mode first, so the next call has to remove both and not
    // just write a number.
    area->setMaxWidthRatio(0.5);
    area->setMaxWidth(1e-20);
    EXPECT_FLOAT_EQ(v(Reg::maxWidth), 0.0f);
    EXPECT_TRUE(constant(Reg::maxWidth));
    EXPECT_EQ(area->maxWidthMode(), CViewArea::modeValue);
}

// Outer borders are given in pixels at the current scale and follow later scales rounded: 7 at
// scale 2 becomes 7 / 2 * 3 = 10.5, so 11, and -7 gives -11, as halves round away from zero. Inner
// borders are multiplied by the scale and keep their fraction: 1.25 gives 2.5, then 3.75.
TEST_F(Setters, BordersFollowTheScale)
{
    struct Case {
        const char* name;
        std::function<void(CViewArea*, double)> set;
        Reg reg;
        double value;
        float atTwo, atThree;
    };
    const Case cases[] = {
        {"outer left 7", &CViewArea::setOuterBorderLeft, Reg::outerBorderLeft, 7, 7, 11},
        {"outer left -7", &CViewArea::setOuterBorderLeft, Reg::outerBorderLeft, -7, -7, -11},
        {"outer right 3", &CViewArea::setOuterBorderRight, Reg::outerBorderRight, 3, 3, 5},
        {"outer right 0", &CViewArea::setOuterBorderRight, Reg::outerBorderRight, 0, 0, 0},
        {"outer top 5", &CViewArea::setOuterBorderTop, Reg::outerBorderTop, 5, 5, 8},
        {"outer bottom 1", &CViewArea::setOuterBorderBottom, Reg::outerBorderBottom, 1, 1, 2},
        {"inner top 1.25", &CViewArea::setInnerBorderTop, Reg::innerBorderTop, 1.25, 2.5, 3.75},
        {"inner right 1.25", &CViewArea::setInnerBorderRight, Reg::innerBorderRight, 1.25, 2.5, 3.75},
        {"inner left 1", &CViewArea::setInnerBorderLeft, Reg::innerBorderLeft, 1, 2, 3},
        {"inner bottom -1", &CViewArea::setInnerBorderBottom, Reg::innerBorderBottom, -1, -2, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale must be set before the border, because an outer border is divided by the scale
        // in force when its setter runs.
        tree.root->setScale(2.0, 1.0);
        c.set(area, c.value);
        EXPECT_FLOAT_EQ(v(c.reg), c.atTwo);
        tree.root->setScale(3.0, 1.0);
        EXPECT_FLOAT_EQ(v(c.reg), c.atThree);
        tree.root->setScale(1.0, 1.0);
    }
}

TEST_F(Setters, OuterBorderAtScaleTwoStoresTheDesignValue)
{
    tree.root->setScale(2.0, 1.0);
    area->setOuterBorderLeft(7);
    const auto& p = tree.context().program(area->reg(Reg::outerBorderLeft));
    // Guards the fixed indexes below, which would read past the end of a shorter program.
    ASSERT_EQ(p.size(), 6u);
    // The stored constant is 7 / 2 = 3.5; the program multiplies it by the scale register and
    // rounds last, so a new scale needs no new setter call.
    EXPECT_FLOAT_EQ(tree.context().constant(p[1]), 3.5f);
    EXPECT_EQ(p[3], tree.root->scaleRegister());
    EXPECT_EQ(p[4], nrv::CViewAreaContext::opMul);
    EXPECT_EQ(p[5], nrv::CViewAreaContext::opRound);
}

TEST_F(Setters, RatioSettersLimitTheirFactor)
{
    tree.set(area, Reg::availableWidth, 200);
    area->setOuterBorderLeft(4);
    area->setOuterBorderRight(6);
    // The factor is limited to 1, so the result is 200 * 1 - (4 + 6) = 190.
    area->setMaxWidthRatio(1.5);
    EXPECT_FLOAT_EQ(v(Reg::maxWidth), 190.0f);
    // The factor is limited to 0 but the result is not: 200 * 0 - 10 leaves a negative maximum.
    area->setMaxWidthRatio(-0.2);
    EXPECT_FLOAT_EQ(v(Reg::maxWidth), -10.0f);
    EXPECT_EQ(area->maxWidthMode(), CViewArea::modeRatio);
    area->setMinHeightRatio(0.25);
    // The available height changes after the ratio was set, so the register must recompute by
    // itself: 101 * 0.25 = 25.25.
    tree.set(area, Reg::availableHeight, 101);
    EXPECT_FLOAT_EQ(v(Reg::minHeight), 25.25f) << "ratio programs are not rounded";
    EXPECT_EQ(area->minHeightMode(), CViewArea::modeRatio);
}

// A balanced width is the available width divided by the parent's flow count, less the outer
// borders: 300 / 4 - 10 = 65. A count of 0 divides like 1 and gives 290. The width is then held
// between minimum and maximum, so 65 becomes 100 or 50 in the last two cases.
TEST_F(Setters, BalancedSizesShareTheParentsFlowCount)
{
    struct Case {
        float flow, minWidth, maxWidth;
        float minBalanced, widthBalanced;
    };
    const Case cases[] = {
        {4, 0, 999999, 65, 65},
        {0, 0, 999999, 290, 290},
        {4, 100, 999999, 65, 100},
        {4, 0, 50, 65, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        tree.set(area, Reg::availableWidth, 300);
        tree.set(parent, Reg::flowChildCount, c.flow);
        area->setOuterBorderLeft(5);
        area->setOuterBorderRight(5);
        area->setMinWidthBalanced();
        EXPECT_FLOAT_EQ(v(Reg::minWidth), c.minBalanced);
        EXPECT_EQ(area->minWidthMode(), CViewArea::modeBalanced);
        // Replaces the balanced minimum just tested, which would otherwise be the lower limit of
        // the width below.
        area->setMinWidth(c.minWidth);
        area->setMaxWidth(c.maxWidth);
        area->setWidthBalanced();
        EXPECT_FLOAT_EQ(v(Reg::width), c.widthBalanced);
        EXPECT_EQ(area->widthMode(), CViewArea::modeBalanced);
    }
}

TEST_F(Setters, BalancedHeight)
{
    tree.set(area, Reg::availableHeight, 301);
    area->setOuterBorderTop(2);
    area->setOuterBorderBottom(3);
    tree.set(parent, Reg::flowChildCount, 0);
    area->setHeightBalanced();
    EXPECT_FLOAT_EQ(v(Reg::height), 296.0f);
    // Only the parent's count changes here; the height must follow without another setter call.
    tree.set(parent, Reg::flowChildCount, 3);
    EXPECT_FLOAT_EQ(v(Reg::height), 95.0f) << "301 / 3 - 5 = 95.33, rounded";
    // The root's balanced height comes out as 0, so its minimum of 7 is what remains.
    tree.root->setMinHeight(7);
    tree.root->setHeightBalanced();
    EXPECT_FLOAT_EQ(tree.root->value(Reg::height), 7.0f) << "the root clamps 0";
}

TEST_F(Setters, CompactMinimumAddsTheScrollerOnlyWhenScrollable)
{
    CViewArea* scrolling = tree.add(parent, true);
    for (CViewArea* a : {area, scrolling}) {
        a->setCompactWidth(50);
        a->setInnerBorderLeft(2);
        a->setInnerBorderRight(3);
        // Both areas get a scroller width, but only the scrollable one counts it: 50 + 2 + 3 = 55
        // against 65.
        a->setScrollerWidth(10);
        a->setMinWidthCompact();
        EXPECT_EQ(a->minWidthMode(), CViewArea::modeCompact);
    }
    EXPECT_FLOAT_EQ(area->value(Reg::minWidth), 55.0f);
    EXPECT_FLOAT_EQ(scrolling->value(Reg::minWidth), 65.0f);
}

TEST_F(Setters, FixedSizes)
{
    area->setMinWidth(3);
    // The negative size is first raised to 0, then to the minimum of 3.
    area->setWidthFixed(-5);
    EXPECT_FLOAT_EQ(v(Reg::width), 3.0f) << "clamp of 0";
    area->setWidthFixed(301);
    EXPECT_FLOAT_EQ(v(Reg::width), 301.0f);
    EXPECT_EQ(area->widthMode(), CViewArea::modeValue);

    tree.root->setScale(2.0, 2.0);
    tree.root->setWidthFixed(301);
    // With both scale arguments at 2 the root's register moves up to an even number, 301 to 302
    // and 99 to 100, while the clip rectangle keeps the requested 301.
    EXPECT_FLOAT_EQ(tree.root->value(Reg::width), 302.0f);
    EXPECT_DOUBLE_EQ(tree.root->clipRect().width, 301.0);
    tree.root->setHeightFixed(99);
    EXPECT_FLOAT_EQ(tree.root->value(Reg::height), 100.0f);
}

TEST_F(Setters, RatioSizesAreNotRounded)
{
    tree.set(area, Reg::availableWidth, 101);
    area->setWidthRatio(0.5);
    EXPECT_FLOAT_EQ(v(Reg::width), 50.5f);
    area->setOuterBorderLeft(1);
    // Factors of 1 and above share one shorter program that only subtracts the border: 101 - 1 =
    // 100.
    for (double r : {1.0, 1.5}) {
        area->setWidthRatio(r);
        EXPECT_FLOAT_EQ(v(Reg::width), 100.0f);
        EXPECT_EQ(tree.context().program(area->reg(Reg::width)).size(), 13u) << "no multiplication";
    }
}

TEST_F(Setters, CompactFullAndSimpleWidths)
{
    area->setCompactWidth(40);
    area->setInnerBorderLeft(1);
    area->setInnerBorderRight(2);
    area->setWidthCompact();
    // Content plus both inner borders: 40 + 1 + 2 = 43.
    EXPECT_FLOAT_EQ(v(Reg::width), 43.0f);
    EXPECT_EQ(area->widthMode(), CViewArea::modeCompact);

    parent->setCompactWidth(120);
    tree.set(area, Reg::availableWidth, 90);
    area->setOuterBorderLeft(5);
    area->setWidthFullCompact();
    // The parent's compact width of 120 wins over the available 90 - 5 = 85; once 200 is
    // available, 200 - 5 = 195 is the larger and wins.
    EXPECT_FLOAT_EQ(v(Reg::width), 120.0f);
    tree.set(area, Reg::availableWidth, 200);
    EXPECT_FLOAT_EQ(v(Reg::width), 195.0f);
    area->setWidthFullSimple();
    EXPECT_FLOAT_EQ(v(Reg::width), 195.0f);
    EXPECT_EQ(area->widthMode(), CViewArea::modeFullSimple);
    area->setHeightFullSimple();
    EXPECT_EQ(area->heightMode(), CViewArea::modeFullSimple);
}

TEST_F(Setters, RootCompactWidthSnapsToThePixelRatio)
{
    tree.root->setScale(2.0, 2.0);
    tree.root->setCompactWidth(101);
    tree.root->setWidthCompact();
    EXPECT_FLOAT_EQ(tree.root->value(Reg::width), 102.0f);
}

// The two values differ even as floats, which lie about 0.000001 apart near 10, so sharing one
// entry shows that constants are matched with a tolerance.
TEST_F(Setters, SharedConstants)
{
    std::uint32_t before = tree.context().constantCount();
    area->setInnerBorderLeft(10.00001);
    area->setInnerBorderRight(10.00004);
    EXPECT_EQ(tree.context().constantCount(), before + 1);
}

TEST_F(Setters, MinRatiosStayInTheirRange)
{
    area->setMinRatioX(0);
    EXPECT_DOUBLE_EQ(area->minRatioX(), 1e-4);
    area->setMinRatioX(7);
    EXPECT_DOUBLE_EQ(area->minRatioX(), 1.0);
    CViewArea* scrolling = tree.add(parent, true);
    scrolling->setMinRatioY(0.5);
    scrolling->setRatioY(0.25);
    // The requested 0.25 lies below the minimum of 0.5 and is raised to it.
    EXPECT_FLOAT_EQ(scrolling->value(Reg::ratioY), 0.5f);
    scrolling->setOffsetX(0.3);
    EXPECT_FLOAT_EQ(scrolling->value(Reg::offsetX), 0.3f);
}

TEST_F(Setters, AnUnchangedScrollOffsetReportsNothing)
{
    CViewArea* panel = tree.add(parent, true);
    panel->setWidthFixed(100);
    panel->setHeightFixed(50);
    panel->setRatioX(0.5);
    panel->setOffsetX(0.25);
    ASSERT_TRUE(tree.flush());
    // The baseline is taken after the flush, so the reports caused by the setup are not counted as
    // results of the calls below.
    const std::size_t reports = tree.handlerOf(panel).reports.size();
    for (bool vertical : {false, true}) {
        // The offset it already has: nothing changed, nothing to report.
        vertical ? panel->setOffsetY(0.0) : panel->setOffsetX(0.25);
        EXPECT_FALSE(panel->changed()) << vertical;
        ASSERT_TRUE(tree.flush());
        EXPECT_EQ(tree.handlerOf(panel).reports.size(), reports) << vertical;
    }
    panel->setOffsetX(0.5);
    ASSERT_TRUE(tree.flush());
    ASSERT_EQ(tree.handlerOf(panel).reports.size(), reports + 1);
    // A ratio of 0.5 makes the content 100 / 0.5 = 200 wide, and half of that is scrolled off to
    // the left.
    EXPECT_DOUBLE_EQ(tree.handlerOf(panel).reports.back().total.x, -100.0);
}

// Alignment and a new inline row concern the parent's layout and queue the parent; inline
// alignment queues the area itself, even when unchanged, yet two calls before a flush leave a
// single entry.
TEST_F(Setters, AlignmentQueuesTheParentOnlyOnChange)
{
    ASSERT_TRUE(tree.flush());
    area->setAlignmentH(0);
    EXPECT_EQ(tree.context().placementQueue(), nullptr);
    area->setAlignmentH(1);
    EXPECT_TRUE(nrvtest::contains(tree.context().placementQueue(), parent));
    ASSERT_TRUE(tree.flush());
    area->setAlignmentH(1);
    EXPECT_EQ(tree.context().placementQueue(), nullptr);
    area->setInlineAlignmentH(1);
    area->setInlineAlignmentH(1);
    EXPECT_EQ(nrvtest::countIn(tree.context().placementQueue(), area), 1u);
    ASSERT_TRUE(tree.flush());
    area->setInlineAlignmentH(1);
    EXPECT_EQ(nrvtest::countIn(tree.context().placementQueue(), area), 1u) << "queued also when unchanged";
    ASSERT_TRUE(tree.flush());
    area->setNewInlineRow(false);
    EXPECT_TRUE(nrvtest::contains(tree.context().placementQueue(), parent));
}

TEST_F(Setters, ScrollerPlacementUnderAPlainParentFallsBackToInline)
{
    ASSERT_TRUE(tree.flush());
    // The capture must be alive before the placement is set, since the message is logged during
    // that call.
    LogCapture log;
    area->setPlacement(CViewArea::placementScrollerV);
    EXPECT_EQ(area->placement(), CViewArea::placementInline);
    // The area keeps its scroller mark although its placement has become inline.
    EXPECT_TRUE(area->inScroller());
    EXPECT_TRUE(nrvtest::contains(tree.context().placementQueue(), parent));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Invalid placement 11, parent view does not support scrolling");

    CViewArea* scrolling = tree.add(parent, true);
    CViewArea* bar = tree.add(scrolling);
    bar->setPlacement(CViewArea::placementScrollerH);
    EXPECT_EQ(bar->placement(), CViewArea::placementScrollerH);
    // The count is still 1, so the accepted scroller placement logged nothing.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Setters, PlacementFullClearsOnlyTheAutoCompactWidth)
{
    area->setPlacement(CViewArea::placementFull);
    EXPECT_FALSE(area->compactWidthAuto());
    EXPECT_TRUE(area->compactHeightAuto());
    tree.root->setPlacement(CViewArea::placementLeft);
    // The root stays at full placement whatever is asked of it.
    EXPECT_EQ(tree.root->placement(), CViewArea::placementFull);
}

TEST_F(Setters, TheSameRatioTwiceEvaluatesOnce)
{
    area->setMinWidthRatio(0.3);
    std::uint64_t before = tree.context().evaluationCount();
    area->setMinWidthRatio(0.3);
    EXPECT_EQ(tree.context().evaluationCount(), before);
}

TEST_F(Setters, HidingUnderAHiddenParentQueuesNothing)
{
    parent->setVisible(false);
    EXPECT_FALSE(area->effectiveShown());
    // Empties the queue after hiding the parent, so an entry found later could only come from the
    // area's own call.
    ASSERT_TRUE(tree.flush());
    area->setVisible(false);
    EXPECT_FALSE(area->shown());
    EXPECT_EQ(tree.context().placementQueue(), nullptr);
    parent->setVisible(true);
    // The area's own flag is still off, so showing the parent again does not bring it back.
    EXPECT_FALSE(area->effectiveShown());
    EXPECT_TRUE(parent->effectiveShown());
    tree.root->setVisible(false);
    EXPECT_TRUE(tree.root->shown()) << "the root ignores visibility";
}

TEST_F(Setters, SpreadAndUnclipQueueAnAreaUpdate)
{
    ASSERT_TRUE(tree.flush());
    tree.root->setScale(2.0, 1.0);
    // Completes the work of the scale change, so the queue entry checked below comes from the
    // spread setter.
    ASSERT_TRUE(tree.flush());
    area->setSpreadLeft(3);
    // The spread is stored divided by the scale: 3 / 2 = 1.5.
    EXPECT_FLOAT_EQ(area->spreadLeft(), 1.5f);
    EXPECT_TRUE(nrvtest::contains(tree.context().areaUpdateQueue(), area));
    ASSERT_TRUE(tree.flush());
    area->setUnclipLevel(0);
    EXPECT_TRUE(area->changed());
    EXPECT_TRUE(nrvtest::contains(tree.context().areaUpdateQueue(), area));
}

} // namespace
