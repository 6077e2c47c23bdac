// Total and clip rectangles: reports, repaint requests, spread, unclip
// levels, scrollers, overlays and parents updated before their children.
#include "ViewAreaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nrv::CRealRect;
using nrv::CViewArea;
using nrvtest::AreaTree;
using Reg = CViewArea::Reg;

// A small area tree with a fixed-size root. A test builds its children first and then calls
// flush(); the rectangles and reports are read after that. Sizes can be changed between flushes to
// check what a second pass does.
struct Scene : AreaTree {
    Scene(double width, double height)
    {
        root->setWidthFixed(width);
        root->setHeightFixed(height);
    }
    // A negative width or height leaves that side unset, so the caller can size it another way, as
    // the scroller bar does with a height ratio. Alignment -1 puts the area at the left and top of
    // its place; a test that wants it centred sets 0 afterwards.
    CViewArea* child(CViewArea* parent, std::int32_t placement, double width, double height, bool scrollable = false)
    {
        CViewArea* c = add(parent, scrollable);
        c->setPlacement(placement);
        if (width >= 0)
            c->setWidthFixed(width);
        if (height >= 0)
            c->setHeightFixed(height);
        c->setAlignmentH(-1);
        c->setAlignmentV(-1);
        return c;
    }
};

// Compares each side separately, so a failure names the side that is off. The failure points into
// this helper, which is why the looping tests add the level with SCOPED_TRACE.
void expectRect(const CRealRect& r, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

TEST(Rects, UnchangedRegistersReportNothingTheSecondTime)
{
    Scene s(400, 300);
    CViewArea* a = s.child(s.root, CViewArea::placementTop, 50, 20);
    ASSERT_TRUE(s.flush());
    auto& handler = s.handlerOf(a);
    ASSERT_EQ(handler.reports.size(), 1u);
    expectRect(handler.reports[0].total, 0, 0, 50, 20);
    EXPECT_TRUE(nrvtest::contains(s.context().repaintQueue(), a));
    // Detaching hands the queue to the caller, who deletes it. With it gone, the null check below
    // proves that the second flush queued no repaint.
    delete s.context().detachRepaintQueue();
    s.context().queueAreaUpdate(a);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(handler.reports.size(), 1u);
    EXPECT_EQ(s.context().repaintQueue(), nullptr);
    // The area lies wholly inside the root, so its rectangles stay the same; the extra report and
    // repaint come from the setter alone.
    a->setUnclipLevel(0);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(handler.reports.size(), 2u) << "the unclip setter forces one report";
    EXPECT_FALSE(a->changed());
    EXPECT_TRUE(nrvtest::contains(s.context().repaintQueue(), a));
}

TEST(Rects, AHiddenAreaReportsZerosAndKeepsItsClip)
{
    Scene s(400, 300);
    CViewArea* a = s.child(s.root, CViewArea::placementTop, 50, 20);
    ASSERT_TRUE(s.flush());
    // Drops the repaint entry of the first flush, which would otherwise make the last check fail.
    delete s.context().detachRepaintQueue();
    a->setVisible(false);
    ASSERT_TRUE(s.flush());
    auto& reports = s.handlerOf(a).reports;
    ASSERT_EQ(reports.size(), 2u);
    expectRect(reports[1].total, 0, 0, 0, 0);
    expectRect(reports[1].clip, 0, 0, 0, 0);
    expectRect(a->totalRect(), 0, 0, 0, 0);
    // The report carries a zero clip while the area itself keeps 50 x 20, so the two must not be
    // taken as interchangeable for a hidden area.
    expectRect(a->clipRect(), 0, 0, 50, 20);
    EXPECT_FALSE(nrvtest::contains(s.context().repaintQueue(), a));
}

TEST(Rects, ClippingByAncestorsFollowsTheUnclipLevel)
{
    // root 400 wide > panel 300 > inner 100 > leaf 1000.
    struct Case {
        std::int32_t level;
        double x, width;
    };
    // Each positive level skips one more ancestor: 0 is cut by inner (100), 1 by panel (300), 2 by
    // the root (400), 3 by none. Level -1 finds no scrollable ancestor here and stays 1000 wide;
    // -2 is cut by the root alone.
    const Case cases[] = {{0, 0, 100}, {1, 0, 300}, {2, 0, 400}, {3, 0, 1000}, {-1, 0, 1000}, {-2, 0, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Scene s(400, 300);
        CViewArea* panel = s.child(s.root, CViewArea::placementTop, 300, 100);
        CViewArea* inner = s.child(panel, CViewArea::placementLeft, 100, 50);
        inner->setInlineAlignmentH(-1);
        CViewArea* leaf = s.child(inner, CViewArea::placementInline, 1000, 10);
        leaf->setUnclipLevel(c.level);
        ASSERT_TRUE(s.flush());
        // The y of 20 is the inline row centred in inner's height: (50 - 10) / 2. Only the
        // horizontal inline alignment was set to the left.
        expectRect(leaf->totalRect(), 0, 20, 1000, 10);
        EXPECT_DOUBLE_EQ(leaf->clipRect().x, c.x);
        EXPECT_DOUBLE_EQ(leaf->clipRect().width, c.width);
    }
}

TEST(Rects, InnerBordersCutChildrenButNotOverlays)
{
    Scene s(400, 300);
    for (auto set : {&CViewArea::setInnerBorderLeft, &CViewArea::setInnerBorderTop, &CViewArea::setInnerBorderRight,
                     &CViewArea::setInnerBorderBottom})
        (s.root->*set)(10);
    CViewArea* wide = s.child(s.root, CViewArea::placementTop, 500, 20);
    CViewArea* overlay = s.child(s.root, CViewArea::placementOverlay, 500, 20);
    ASSERT_TRUE(s.flush());
    expectRect(wide->totalRect(), 10, 10, 500, 20);
    // The borders leave 400 - 10 - 10 = 380 for the child, while the overlay ignores them and
    // starts at the root's corner.
    expectRect(wide->clipRect(), 10, 10, 380, 20);
    expectRect(overlay->totalRect(), 0, 0, 500, 20);
    expectRect(overlay->clipRect(), 0, 0, 400, 20);
}

TEST(Rects, ScrollersAreCutByTheWidenedClipOnly)
{
    Scene s(400, 300);
    CViewArea* panel = s.child(s.root, CViewArea::placementTop, 200, 100, true);
    panel->setScrollerWidth(10);
    panel->setScrollerHeight(8);
    CViewArea* bar = s.child(panel, CViewArea::placementScrollerV, 10, -1);
    bar->setHeightRatio(1.0);
    CViewArea* content = s.child(panel, CViewArea::placementInline, 500, 10);
    ASSERT_TRUE(s.flush());
    // The scrollers take 10 and 8 off the content box, giving 190 x 92, but the clip keeps the
    // full 200 x 100. The bar starts at x 190, so a cut by the content box would leave it no
    // width.
    expectRect(panel->totalRect(), 0, 0, 190, 92);
    expectRect(panel->clipRect(), 0, 0, 200, 100);
    expectRect(bar->clipRect(), 190, 0, 10, 92);
    EXPECT_DOUBLE_EQ(content->clipRect().width, 190.0) << "content is cut by the content box";
}

TEST(Rects, AScrolledPanelsTotalIsItsContent)
{
    Scene s(400, 300);
    CViewArea* panel = s.child(s.root, CViewArea::placementTop, 200, 100, true);
    // The ratio is the visible share of the content: 100 / 0.25 = 400 high. The offset is a share
    // of that content, so 0.5 moves it up by 200.
    panel->setRatioY(0.25);
    panel->setOffsetY(0.5);
    CViewArea* row = s.child(panel, CViewArea::placementTop, 50, 10);
    CViewArea* overlay = s.child(panel, CViewArea::placementWindowOverlay, 20, 20);
    ASSERT_TRUE(s.flush());
    expectRect(panel->totalRect(), 0, -200, 200, 400);
    expectRect(row->totalRect(), 0, -200, 50, 10);
    // Scrolled out of sight: kept on the edge, height 0.
    expectRect(row->clipRect(), 0, 0, 50, 0);
    // A window overlay is cut by the window only.
    expectRect(overlay->clipRect(), 0, 0, 20, 20);
}

TEST(Rects, LevelMinusOneIsCutByScrollableAncestorsOnly)
{
    Scene s(400, 300);
    CViewArea* panel = s.child(s.root, CViewArea::placementTop, 200, 100, true);
    CViewArea* box = s.child(panel, CViewArea::placementTop, 120, 50);
    box->setInlineAlignmentH(-1);
    CViewArea* leaf = s.child(box, CViewArea::placementInline, 1000, 10);
    leaf->setUnclipLevel(-1);
    ASSERT_TRUE(s.flush());
    EXPECT_DOUBLE_EQ(leaf->clipRect().width, 200.0) << "the plain box does not cut, the scrolling panel does";
    // Changing the level on a laid-out area must cut it again on the next flush, now by the box's
    // 120.
    leaf->setUnclipLevel(0);
    ASSERT_TRUE(s.flush());
    EXPECT_DOUBLE_EQ(leaf->clipRect().width, 120.0);
}

TEST(Rects, SpreadAndUnclipLevelsUnderAScrolledPanel)
{
    // panel 200 x 100 scrolled down by a quarter of its 200-high content;
    // box 150 x 80 at the content's top (y -50); leaf 300 x 20 at the box's
    // bottom (y 10) with a spread of 2 on every side.
    struct Case {
        std::int32_t level;
        double x, y, width, height;
    };
    // With the spread, the leaf spans x -2 to 302 and y 8 to 32. Level 0 cuts it to the box's
    // visible part, which ends at x 150 and y 30, hence 150 x 22. Level -1 matches level 1 because
    // the scrolling panel is the box's parent; -2 cuts at the root's left edge, leaving 302.
    const Case cases[] = {
        {0, 0, 8, 150, 22},  {1, 0, 8, 200, 24},  {2, 0, 8, 302, 24},
        {3, -2, 8, 304, 24}, {-1, 0, 8, 200, 24}, {-2, 0, 8, 302, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Scene s(400, 300);
        CViewArea* panel = s.child(s.root, CViewArea::placementTop, 200, 100, true);
        panel->setRatioY(0.5);
        panel->setOffsetY(0.25);
        CViewArea* box = s.child(panel, CViewArea::placementTop, 150, 80);
        CViewArea* leaf = s.child(box, CViewArea::placementBottom, 300, 20);
        for (auto set : {&CViewArea::setSpreadLeft, &CViewArea::setSpreadTop, &CViewArea::setSpreadRight,
                         &CViewArea::setSpreadBottom})
            (leaf->*set)(2);
        leaf->setUnclipLevel(c.level);
        ASSERT_TRUE(s.flush());
        expectRect(panel->totalRect(), 0, -50, 200, 200);
        expectRect(box->clipRect(), 0, 0, 150, 30);
        expectRect(leaf->totalRect(), -2, 8, 304, 24);
        expectRect(leaf->clipRect(), c.x, c.y, c.width, c.height);
    }
}

TEST(Rects, SpreadGrowsTheRectanglesByTheScale)
{
    Scene s(400, 300);
    // The order matters: the root's 400 x 300 was fixed before the scale and grows with it, while
    // the child sizes set after it come out as given, 100 staying 100.
    s.root->setScale(1.5, 1.0);
    CViewArea* a = s.child(s.root, CViewArea::placementTop, 100, 40);
    a->setAlignmentH(0);
    CViewArea* empty = s.child(s.root, CViewArea::placementTop, 0, 40);
    for (CViewArea* area : {a, empty}) {
        area->setSpreadLeft(3);
        area->setSpreadRight(3);
        area->setSpreadTop(3);
        area->setSpreadBottom(3);
    }
    ASSERT_TRUE(s.flush());
    // The getter returns the spread without the scale, 3 / 1.5 = 2; the rectangles below grow by
    // the scaled 3 on each side.
    EXPECT_FLOAT_EQ(a->spreadTop(), 2.0f);
    // The root is 600 x 450 at this scale; the area sits centred at 250.
    expectRect(a->totalRect(), 247, -3, 106, 46);
    // The root's top edge cuts off the 3 above it: 46 - 3 = 43.
    expectRect(a->clipRect(), 247, 0, 106, 43);
    EXPECT_DOUBLE_EQ(empty->totalRect().width, 0.0);
    EXPECT_DOUBLE_EQ(empty->totalRect().x, double(empty->value(Reg::x))) << "an empty area gets no spread";
}

TEST(Rects, AParentStillQueuedIsUpdatedFirst)
{
    Scene s(400, 300);
    CViewArea* panel = s.child(s.root, CViewArea::placementTop, 200, 100);
    CViewArea* leaf = s.child(panel, CViewArea::placementTop, 300, 10);
    ASSERT_TRUE(s.flush());
    std::vector<const nrvtest::RecordingHandler*> order;
    // Hooked up after the first flush, so the list holds just the reports of the second.
    s.handlerOf(panel).sequence = &order;
    s.handlerOf(leaf).sequence = &order;
    // The leaf is queued before its parent changes. Updating in plain queue order would cut it by
    // the panel's old width of 200 instead of 150.
    s.context().queueAreaUpdate(leaf);
    panel->setWidthFixed(150);
    ASSERT_TRUE(s.flush());
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], &s.handlerOf(panel));
    EXPECT_EQ(order[1], &s.handlerOf(leaf));
    EXPECT_DOUBLE_EQ(leaf->clipRect().width, 150.0) << "cut by the parent's new box";
}

} // namespace
