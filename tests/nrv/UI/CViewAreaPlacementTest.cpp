// Layout scenes built in code: docked, inline rows and columns, layered
// placement and the automatic compact size.
#include "ViewAreaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nrv::CViewArea;
using nrvtest::AreaTree;
using Reg = CViewArea::Reg;

/// A root of the given size with no borders.
struct Scene : AreaTree {
    // Both root sizes are fixed, so every expected number below can be worked out by hand from the
    // width and height passed here.
    Scene(double width, double height)
    {
        root->setWidthFixed(width);
        root->setHeightFixed(height);
    }
    // A negative width or height leaves that axis unset, so a test can pass -1 and then choose a
    // ratio or another mode itself. Zero is still a fixed size. The scrollable flag goes to add()
    // because it is given at creation, not through a setter here.
    CViewArea* child(CViewArea* parent, std::int32_t placement, double width, double height, bool scrollable = false)
    {
        CViewArea* c = add(parent, scrollable);
        c->setPlacement(placement);
        if (width >= 0)
            c->setWidthFixed(width);
        if (height >= 0)
            c->setHeightFixed(height);
        return c;
    }
    CViewArea* child(std::int32_t placement, double width, double height)
    {
        return child(root, placement, width, height);
    }
};

constexpr std::int32_t kInline = CViewArea::placementInline;
constexpr std::int32_t kFull = CViewArea::placementFull;
constexpr std::int32_t kTop = CViewArea::placementTop;
constexpr std::int32_t kLeft = CViewArea::placementLeft;
constexpr std::int32_t kRight = CViewArea::placementRight;

// ---- docked ---------------------------------------------------------------

TEST(Docked, ATopChildAfterALeftChildStartsRightOfIt)
{
    // The left child takes its outer borders as well as its width, 2 + 50 + 3 = 55, so the top
    // child gets the box from x 55 with 400 - 55 = 345 left. The left child's y of 100 is (300 -
    // 100) / 2.
    Scene s(400, 300);
    CViewArea* left = s.child(kLeft, 50, 100);
    left->setOuterBorderLeft(2);
    left->setOuterBorderRight(3);
    CViewArea* top = s.child(kTop, -1, 40);
    top->setWidthRatio(1.0);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(left->value(Reg::x), 2.0f);
    EXPECT_FLOAT_EQ(left->value(Reg::y), 100.0f) << "centred vertically by default";
    EXPECT_FLOAT_EQ(top->value(Reg::placementX), 55.0f);
    EXPECT_FLOAT_EQ(top->value(Reg::placementWidth), 345.0f);
    EXPECT_FLOAT_EQ(top->value(Reg::width), 345.0f);
    EXPECT_FLOAT_EQ(top->value(Reg::y), 0.0f);
    EXPECT_DOUBLE_EQ(top->totalRect().x, 55.0);
}

TEST(Docked, ARunOfEdgeChildrenSharesOneAvailableSize)
{
    // Two sizes are tracked. The placement width shrinks with each edge child: 400, then 350 after
    // a, then 290 after b. The available width, which ratios are measured against, is kept through
    // a run of children with the same key and only taken anew when the key changes.
    Scene s(400, 300);
    CViewArea* a = s.child(kLeft, 50, 10);
    CViewArea* b = s.child(kLeft, 60, 10);
    CViewArea* c = s.child(kRight, 70, 10);
    CViewArea* d = s.child(kTop, 30, 20);
    CViewArea* e = s.child(kLeft, 5, 10);
    // The ratio replaces the fixed width of 5, which gives this left child a different width mode
    // from a and b. Its width is then 0.1 * 220 = 22.
    e->setWidthRatio(0.1);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(a->value(Reg::availableWidth), 400.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::availableWidth), 400.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::placementWidth), 350.0f);
    EXPECT_FLOAT_EQ(c->value(Reg::availableWidth), 400.0f) << "left and right share the key";
    EXPECT_FLOAT_EQ(c->value(Reg::placementWidth), 290.0f);
    EXPECT_FLOAT_EQ(c->value(Reg::x), 330.0f) << "flush right whatever its centring";
    // 400 - 50 - 60 - 70 = 220 is what the three edge children leave.
    EXPECT_FLOAT_EQ(d->value(Reg::availableWidth), 220.0f) << "a top child takes a fresh size";
    EXPECT_FLOAT_EQ(d->value(Reg::placementX), 110.0f);
    // The free box starts at 50 + 60 = 110, and (220 - 30) / 2 = 95 centres the child in it.
    EXPECT_FLOAT_EQ(d->value(Reg::x), 205.0f) << "a top child is centred in the free width";
    EXPECT_FLOAT_EQ(e->value(Reg::availableWidth), 220.0f) << "another width mode: fresh";
    EXPECT_FLOAT_EQ(e->value(Reg::width), 22.0f);
}

TEST(Docked, AFullChildRefreshesTheSizeButNotTheKeyOrTheFreeBox)
{
    // Without the full child, b would continue a's run and report 400, as in the test above. With
    // it in between, b sees 400 - 50 = 350.
    Scene s(400, 300);
    CViewArea* a = s.child(kLeft, 50, 10);
    CViewArea* full = s.child(kFull, 20, 20);
    CViewArea* b = s.child(kLeft, 60, 10);
    CViewArea* top = s.child(kTop, 10, 10);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(a->value(Reg::availableWidth), 400.0f);
    EXPECT_FLOAT_EQ(full->value(Reg::placementX), 50.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::availableWidth), 350.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::placementX), 50.0f) << "the full child took no space";
    // Neither the full child nor b takes any height, so the top child still starts at the same y.
    EXPECT_FLOAT_EQ(top->value(Reg::placementY), full->value(Reg::placementY));
    // The 165 is (350 - 20) / 2, centring in the box that a leaves. The y below is (300 - 20) / 2.
    EXPECT_FLOAT_EQ(full->value(Reg::x), 50.0f + 165.0f);
    EXPECT_FLOAT_EQ(full->value(Reg::y), 140.0f);
}

TEST(Docked, AlignmentsOfTopAndRightChildren)
{
    // The slack is 400 - 30 = 370 across and 300 - 20 = 280 down, with 185 as half of the former.
    // An edge child ignores the alignment on its docking axis: the right child stays at x 370 for
    // both -1 and 0, and the bottom child at y 280 even with -1. A full child follows both
    // alignments.
    struct Case {
        std::int32_t placement;
        std::int8_t alignH, alignV;
        float x, y;
    };
    const Case cases[] = {
        {kTop, -1, 0, 0, 0},
        {kTop, 0, 0, 185, 0},
        {kTop, 1, 0, 370, 0},
        {kRight, -1, -1, 370, 0},
        {kRight, 0, 1, 370, 280},
        {kFull, 1, 1, 370, 280},
        {CViewArea::placementBottom, 0, -1, 185, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placement << " " << int(c.alignH) << " " << int(c.alignV));
        // A new scene for each case keeps an earlier docked child from using up the free box.
        Scene s(400, 300);
        CViewArea* a = s.child(c.placement, 30, 20);
        a->setAlignmentH(c.alignH);
        a->setAlignmentV(c.alignV);
        ASSERT_TRUE(s.flush());
        EXPECT_FLOAT_EQ(a->value(Reg::x), c.x);
        EXPECT_FLOAT_EQ(a->value(Reg::y), c.y);
    }
}

TEST(Docked, AHiddenChildIsPassedOverAndKeepsItsValues)
{
    Scene s(400, 300);
    CViewArea* hidden = s.child(kLeft, 50, 10);
    CViewArea* b = s.child(kLeft, 60, 10);
    // This first pass gives the hidden-to-be child its position, x 0 and y (300 - 10) / 2 = 145,
    // which the checks after the second pass expect to find unchanged.
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(b->value(Reg::x), 50.0f);
    hidden->setVisible(false);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(b->value(Reg::x), 0.0f);
    EXPECT_FLOAT_EQ(hidden->value(Reg::x), 0.0f);
    EXPECT_FLOAT_EQ(hidden->value(Reg::y), 145.0f) << "its last values stay";
    // Unlike the registers, the total rectangle does react to hiding and collapses to zero width.
    EXPECT_DOUBLE_EQ(hidden->totalRect().width, 0.0);
}

TEST(Docked, TooWideChildrenStartLeftOfTheFreeBox)
{
    // Negative slack is not clamped to zero: centring gives (400 - 500) / 2 = -50, and flush right
    // gives 400 - 500 = -100. The top child uses up height only, so the right child still has the
    // full 400.
    Scene s(400, 300);
    CViewArea* centred = s.child(kTop, 500, 10);
    CViewArea* right = s.child(kRight, 500, 10);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(centred->value(Reg::x), -50.0f);
    EXPECT_FLOAT_EQ(right->value(Reg::x), -100.0f);
}

// ---- inline ---------------------------------------------------------------

TEST(Inline, ARowAlignedAlongTheFlow)
{
    // The row is 10 + 20 + 30 = 60 long in a width of 100. The slack of 40 goes half before the
    // row when centred, wholly before it for 1, and after it for -1.
    struct Case {
        std::int8_t align;
        float x0, x1, x2;
    };
    const Case cases[] = {{0, 20, 30, 50}, {1, 40, 50, 70}, {-1, 0, 10, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        Scene s(100, 50);
        s.root->setInlineAlignmentH(c.align);
        CViewArea* a = s.child(kInline, 10, 10);
        CViewArea* b = s.child(kInline, 20, 10);
        CViewArea* d = s.child(kInline, 30, 10);
        ASSERT_TRUE(s.flush());
        // A fatal assertion, because the next line indexes row 0 and dereferences its length.
        ASSERT_EQ(s.root->inlineRowCount(), 1u);
        EXPECT_FLOAT_EQ(*s.root->inlineRow(0).length, 60.0f);
        EXPECT_FLOAT_EQ(a->value(Reg::x), c.x0);
        EXPECT_FLOAT_EQ(b->value(Reg::x), c.x1);
        EXPECT_FLOAT_EQ(d->value(Reg::x), c.x2);
    }
}

TEST(Inline, RowsStackAndTheBlockIsCentred)
{
    // The rows are 12 and 18 thick, so the block is 30 high and starts at (50 - 30) / 2 = 10. The
    // second row follows at 10 + 12 = 22.
    Scene s(100, 50);
    s.root->setInlineAlignmentV(0);
    CViewArea* first = s.child(kInline, 10, 12);
    CViewArea* second = s.child(kInline, 10, 18);
    second->setNewInlineRow(true);
    ASSERT_TRUE(s.flush());
    ASSERT_EQ(s.root->inlineRowCount(), 2u);
    EXPECT_FLOAT_EQ(*s.root->inlineRow(0).thickness, 12.0f);
    EXPECT_FLOAT_EQ(first->value(Reg::y), 10.0f);
    EXPECT_FLOAT_EQ(second->value(Reg::y), 22.0f);
    EXPECT_FLOAT_EQ(second->value(Reg::placementY), 22.0f);
    // The height left is 50 - 12 = 38: only the earlier row is deducted, while the centring shift
    // of 10 shows up in the placement y alone.
    EXPECT_FLOAT_EQ(second->value(Reg::placementHeight), 38.0f);
}

TEST(Inline, ChildrenAlignWithinTheirRow)
{
    struct Case {
        std::int8_t align;
        float y;
    };
    const Case cases[] = {{-1, 0}, {0, 5}, {1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        Scene s(100, 50);
        // Keeping the row at the top makes the small child's y equal to its offset inside the row.
        s.root->setInlineAlignmentV(-1);
        // The taller child sets the row thickness to 18, leaving the 8 high one 10 of slack: 0, 5
        // or 10 by alignment.
        s.child(kInline, 10, 18);
        CViewArea* small = s.child(kInline, 10, 8);
        small->setAlignmentV(c.align);
        ASSERT_TRUE(s.flush());
        EXPECT_FLOAT_EQ(small->value(Reg::y), c.y);
    }
}

TEST(Inline, ColumnsRunDownAndAdvanceRight)
{
    // In vertical mode the roles of the axes swap: length runs along y and thickness along x. The
    // first column is max(15, 9) = 15 thick and 10 + 20 = 30 long, so b aligned right lands at 15
    // - 9 = 6 and the next column starts at x 15.
    Scene s(100, 50);
    s.root->setInlineVertical(true);
    s.root->setInlineAlignmentH(-1);
    s.root->setInlineAlignmentV(-1);
    CViewArea* a = s.child(kInline, 15, 10);
    CViewArea* b = s.child(kInline, 9, 20);
    CViewArea* c = s.child(kInline, 20, 40);
    c->setNewInlineRow(true);
    b->setAlignmentH(1);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(a->value(Reg::y), 0.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::y), 10.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::x), 6.0f) << "aligned right in a column 15 thick";
    EXPECT_FLOAT_EQ(c->value(Reg::x), 15.0f);
    EXPECT_FLOAT_EQ(c->value(Reg::y), 0.0f);
    // Each column has its own slack along the flow: (50 - 30) / 2 = 10 for the first and (50 - 40)
    // / 2 = 5 for the second.
    s.root->setInlineAlignmentV(0);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(a->value(Reg::y), 10.0f) << "each column centred along the flow";
    EXPECT_FLOAT_EQ(c->value(Reg::y), 5.0f);
}

TEST(Inline, AnOverlongRowIsNotBroken)
{
    // Only setNewInlineRow starts another row in these scenes. A 160 long row in 100 is centred
    // with its negative slack, so it begins at (100 - 160) / 2 = -30 and b follows 80 further on.
    Scene s(100, 50);
    CViewArea* a = s.child(kInline, 80, 10);
    CViewArea* b = s.child(kInline, 80, 10);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(a->value(Reg::x), -30.0f);
    EXPECT_FLOAT_EQ(b->value(Reg::x), 50.0f);
    EXPECT_EQ(s.root->inlineRowCount(), 1u);
}

TEST(Inline, AHiddenChildInARowIsSkipped)
{
    // The hidden child would otherwise add 20 to the length and raise the thickness to 30. Without
    // it the row is 40 long and starts at (100 - 40) / 2 = 30.
    Scene s(100, 50);
    CViewArea* a = s.child(kInline, 10, 10);
    CViewArea* hidden = s.child(kInline, 20, 30);
    CViewArea* c = s.child(kInline, 30, 10);
    hidden->setVisible(false);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(*s.root->inlineRow(0).length, 40.0f);
    EXPECT_FLOAT_EQ(*s.root->inlineRow(0).thickness, 10.0f);
    EXPECT_FLOAT_EQ(a->value(Reg::x), 30.0f);
    EXPECT_FLOAT_EQ(c->value(Reg::x), 40.0f);
}

TEST(Inline, InlineChildrenUseTheSpaceDockedChildrenLeave)
{
    Scene s(100, 50);
    s.root->setInlineAlignmentH(-1);
    s.child(kLeft, 30, 10);
    CViewArea* a = s.child(kInline, 10, 10);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(a->value(Reg::x), 30.0f);
    EXPECT_FLOAT_EQ(a->value(Reg::availableWidth), 70.0f);
}

TEST(Inline, HundredsOfChildrenFoldTheirMaximum)
{
    // Heights run from 1 to 97 and then repeat. The last child, at i = 599, is only 18 high, so a
    // thickness of 97 can't come from the last child alone; the maximum has to carry across all
    // 600.
    Scene s(100, 50);
    for (int i = 0; i < 600; ++i)
        s.child(kInline, 1, 1 + i % 97);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(*s.root->inlineRow(0).thickness, 97.0f);
    EXPECT_FLOAT_EQ(*s.root->inlineRow(0).length, 600.0f);
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactHeight), 97.0f);
}

// ---- layered --------------------------------------------------------------

TEST(Layered, AnOverlayCoversTheWholeParentBox)
{
    Scene s(400, 300);
    // Inner borders of 5 on every side would shrink the box to 390 by 290 if they counted; the
    // overlay is expected to see the full 400 by 300.
    for (auto set : {&CViewArea::setInnerBorderLeft, &CViewArea::setInnerBorderTop, &CViewArea::setInnerBorderRight,
                     &CViewArea::setInnerBorderBottom})
        (s.root->*set)(5);
    CViewArea* overlay = s.child(CViewArea::placementOverlay, -1, -1);
    overlay->setWidthRatio(1.0);
    overlay->setHeightRatio(1.0);
    overlay->setOuterBorderLeft(3);
    overlay->setOuterBorderTop(4);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(overlay->value(Reg::placementWidth), 400.0f);
    EXPECT_FLOAT_EQ(overlay->value(Reg::availableHeight), 300.0f);
    EXPECT_FLOAT_EQ(overlay->value(Reg::x), 3.0f);
    EXPECT_FLOAT_EQ(overlay->value(Reg::y), 4.0f);
    // The overlay's own outer border does count: 400 - 3 = 397, although its placement width stays
    // 400.
    EXPECT_FLOAT_EQ(overlay->value(Reg::width), 397.0f);
}

TEST(Layered, ScrollersSitAtTheEdgesOfTheirParent)
{
    Scene s(400, 300);
    CViewArea* panel = s.child(s.root, CViewArea::placementTop, 200, 100, true);
    // Aligned left, the panel sits at x 0; centred, it would start at (400 - 200) / 2 = 100.
    panel->setAlignmentH(-1);
    panel->setScrollerWidth(10);
    panel->setScrollerHeight(8);
    CViewArea* h = s.child(panel, CViewArea::placementScrollerH, -1, 8);
    h->setWidthRatio(1.0);
    CViewArea* v = s.child(panel, CViewArea::placementScrollerV, 10, -1);
    v->setHeightRatio(1.0);
    CViewArea* corner = s.child(panel, CViewArea::placementScrollerP, 10, 8);
    ASSERT_TRUE(s.flush());
    // Each bar gives up the corner to the other: the horizontal one is 200 - 10 = 190 wide, the
    // vertical one 100 - 8 = 92 high. The same two numbers place the corner piece.
    EXPECT_FLOAT_EQ(h->value(Reg::placementWidth), 190.0f);
    EXPECT_FLOAT_EQ(h->value(Reg::width), 190.0f);
    EXPECT_FLOAT_EQ(h->value(Reg::x), 0.0f);
    EXPECT_FLOAT_EQ(h->value(Reg::y), 92.0f);
    EXPECT_FLOAT_EQ(v->value(Reg::placementHeight), 92.0f);
    EXPECT_FLOAT_EQ(v->value(Reg::x), 190.0f);
    EXPECT_FLOAT_EQ(v->value(Reg::y), 0.0f);
    EXPECT_FLOAT_EQ(corner->value(Reg::x), 190.0f);
    EXPECT_FLOAT_EQ(corner->value(Reg::y), 92.0f);
}

TEST(Layered, AnOverlayOfAScrollingParentMovesWithTheOffset)
{
    Scene s(400, 300);
    CViewArea* panel = s.child(s.root, kFull, 400, 300, true);
    CViewArea* overlay = s.child(panel, CViewArea::placementOverlay, 10, 10);
    // The ratio is the visible share of the content, so the overlay's box becomes 400 / 0.5 = 800
    // wide.
    panel->setRatioX(0.5);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(overlay->value(Reg::placementWidth), 800.0f);
    EXPECT_FLOAT_EQ(overlay->value(Reg::x), 0.0f);
    // The offset is a share of that scaled width: 0.25 * 800 = 200, moved to the left. The value
    // is read without a flush on purpose.
    panel->setOffsetX(0.25);
    EXPECT_FLOAT_EQ(overlay->value(Reg::x), -200.0f) << "no new pass needed";
}

TEST(Layered, AMatchedViewFollowsItsTarget)
{
    Scene s(400, 300);
    s.root->setInlineAlignmentH(-1);
    CViewArea* first = s.child(kInline, 30, 10);
    CViewArea* target = s.child(kInline, 40, 20);
    // The fixed 5 by 5 is overridden by the target's 40 wide box once a target is set. The
    // placement width remains the parent's 400, so only position and size come from the target.
    CViewArea* match = s.child(CViewArea::placementMatch, 5, 5);
    match->setMatchTarget(target);
    CViewArea* lost = s.child(CViewArea::placementMatch, 5, 5);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(match->value(Reg::x), 30.0f);
    EXPECT_FLOAT_EQ(match->value(Reg::width), 40.0f);
    EXPECT_FLOAT_EQ(match->value(Reg::placementWidth), 400.0f);
    // Widening the first child pushes the target from 30 to 50, and the match reports it without
    // another flush.
    first->setWidthFixed(50);
    EXPECT_FLOAT_EQ(match->value(Reg::x), 50.0f);
    EXPECT_FLOAT_EQ(lost->value(Reg::x), 0.0f) << "no target: its own x stays";
    EXPECT_FLOAT_EQ(lost->value(Reg::width), 5.0f);
}

TEST(Layered, AWindowOverlayCoversTheWindow)
{
    Scene s(400, 300);
    // The overlay hangs under a 100 by 50 panel, so ratios of 1 giving 400 by 300 show that its
    // size is not taken from its parent.
    CViewArea* panel = s.child(s.root, kTop, 100, 50);
    CViewArea* overlay = s.child(panel, CViewArea::placementWindowOverlay, -1, -1);
    overlay->setWidthRatio(1.0);
    overlay->setHeightRatio(1.0);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(overlay->value(Reg::width), 400.0f);
    EXPECT_FLOAT_EQ(overlay->value(Reg::height), 300.0f);
    EXPECT_FLOAT_EQ(overlay->value(Reg::x), 0.0f);
}

// ---- automatic compact size -----------------------------------------------

TEST(Compact, RowsAndColumns)
{
    {
        // Across rows the width is the maximum, max(40, 70) = 70, and the height is the sum, 10 +
        // 15 = 25.
        Scene s(400, 300);
        s.child(kInline, 40, 10);
        s.child(kInline, 70, 15)->setNewInlineRow(true);
        ASSERT_TRUE(s.flush());
        EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 70.0f);
        EXPECT_FLOAT_EQ(s.root->value(Reg::compactHeight), 25.0f);
    }
    {
        // With columns this turns round: the width is the sum of the column thicknesses, 30 + 20 =
        // 50, and the height is the longest column, max(10 + 5, 40) = 40.
        Scene s(400, 300);
        s.root->setInlineVertical(true);
        s.child(kInline, 30, 10);
        s.child(kInline, 20, 5);
        s.child(kInline, 20, 40)->setNewInlineRow(true);
        ASSERT_TRUE(s.flush());
        EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 50.0f);
        EXPECT_FLOAT_EQ(s.root->value(Reg::compactHeight), 40.0f);
    }
}

TEST(Compact, EdgeChildrenAddToTheStack)
{
    // 2 + 20 + 3 for the left child with its borders, 10 for the right one and 40 for the inline
    // row make 75.
    Scene s(400, 300);
    CViewArea* left = s.child(kLeft, 20, 10);
    left->setOuterBorderLeft(2);
    left->setOuterBorderRight(3);
    s.child(kRight, 10, 10);
    s.child(kInline, 40, 10);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 75.0f);
}

TEST(Compact, TheLastDockedChildIsTheCentre)
{
    {
        // The left child is last, so it is the centre with 20. The top child before it lies above
        // rather than beside it, giving max(50, 20) = 50.
        Scene s(400, 300);
        s.child(kTop, 50, 10);
        s.child(kLeft, 20, 10);
        ASSERT_TRUE(s.flush());
        EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 50.0f);
    }
    {
        // The same children in reverse order: the top child is now the centre with 50, and the
        // left child stands beside it, adding 20. Child order therefore matters to the compact
        // size.
        Scene s(400, 300);
        s.child(kLeft, 20, 10);
        s.child(kTop, 50, 10);
        ASSERT_TRUE(s.flush());
        EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 70.0f);
    }
}

TEST(Compact, RatioTopChildrenAreNoTermButFullOnesStack)
{
    Scene s(400, 300);
    s.child(kInline, 40, 10);
    CViewArea* top = s.child(kTop, -1, 10);
    top->setWidthRatio(1.0);
    ASSERT_TRUE(s.flush());
    // Only the inline child counts. The top child's width derives from the parent's, so it is left
    // out of the parent's own compact width.
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 40.0f);
    CViewArea* full = s.child(kFull, -1, 10);
    full->setWidthRatio(0.5);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(full->value(Reg::width), 200.0f);
    // The full child's resolved width, 0.5 * 400 = 200, is added to the inline 40 even though it
    // comes from a ratio.
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 240.0f);
}

TEST(Compact, AFullSimpleChildCountsItsOwnContent)
{
    // The child fills all 400, but its parent counts its content with inner borders instead: 2 +
    // 30 + 3 = 35.
    Scene s(400, 300);
    CViewArea* c = s.child(kLeft, -1, 10);
    c->setWidthFullSimple();
    c->setCompactWidth(30);
    c->setInnerBorderLeft(2);
    c->setInnerBorderRight(3);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(c->value(Reg::width), 400.0f);
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 35.0f);
}

TEST(Compact, OnlyHiddenChildrenGiveZero)
{
    Scene s(400, 300);
    s.child(kLeft, 20, 10)->setVisible(false);
    s.child(kInline, 20, 10)->setVisible(false);
    ASSERT_TRUE(s.flush());
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactWidth), 0.0f);
    EXPECT_FLOAT_EQ(s.root->value(Reg::compactHeight), 0.0f);
}

TEST(Compact, Conflicts)
{
    // A conflict arises when a parent sized by its content has a child sized from that parent. In
    // the cases below, odd codes concern width and even ones height: 1 and 2 for the size itself,
    // 3 and 4 for the minimum, 5 and 6 for the maximum.
    struct Case {
        const char* name;
        std::function<void(CViewArea* parent, CViewArea* child)> setUp;
        std::int32_t code;
    };
    const Case cases[] = {
        {"none", [](CViewArea*, CViewArea*) {}, 0},
        {"width ratio under compact",
         [](CViewArea* p, CViewArea* c) {
             p->setWidthCompact();
             c->setWidthRatio(1);
         },
         1},
        {"height balanced under compact",
         [](CViewArea* p, CViewArea* c) {
             p->setHeightCompact();
             c->setHeightBalanced();
         },
         2},
        {"min width ratio",
         [](CViewArea* p, CViewArea* c) {
             p->setWidthCompact();
             c->setMinWidthRatio(0.5);
         },
         3},
        {"min height balanced",
         [](CViewArea* p, CViewArea* c) {
             p->setHeightCompact();
             c->setMinHeightBalanced();
         },
         4},
        {"max width ratio",
         [](CViewArea* p, CViewArea* c) {
             p->setWidthCompact();
             c->setMaxWidthRatio(0.5);
         },
         5},
        {"max height ratio",
         [](CViewArea* p, CViewArea* c) {
             p->setHeightCompact();
             c->setMaxHeightRatio(0.5);
         },
         6},
        {"explicit compact width",
         [](CViewArea* p, CViewArea* c) {
             p->setWidthCompact();
             // This is the pairing that gives code 1 above, but with a set compact width the
             // parent no longer needs the child to find its own.
             p->setCompactWidth(5);
             c->setWidthRatio(1);
         },
         0},
        {"overlay",
         [](CViewArea* p, CViewArea* c) {
             p->setWidthCompact();
             c->setWidthRatio(1);
             // The same pairing again; the changed placement alone brings the code from 1 to 0.
             c->setPlacement(7);
         },
         0},
        {"full with auto compact width",
         [](CViewArea*, CViewArea* c) {
             c->setPlacement(CViewArea::placementFull);
             c->setCompactHeight(3);
             c->setPlacement(CViewArea::placementFull);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain tree is used, not a Scene, so no sizes are preset. No flush follows: the
        // conflict is answered from the settings alone.
        AreaTree tree;
        CViewArea* parent = tree.add(tree.root);
        CViewArea* child = tree.add(parent);
        c.setUp(parent, child);
        EXPECT_EQ(child->getCompactConflict(), c.code);
    }
    AreaTree tree;
    EXPECT_EQ(tree.root->getCompactConflict(), 0);
    CViewArea* full = tree.add(tree.root);
    full->setPlacement(CViewArea::placementFull);
    EXPECT_EQ(full->getCompactConflict(), 0) << "placement full clears the automatic compact width";
}

} // namespace
