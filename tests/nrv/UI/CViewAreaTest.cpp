// A view area's registers, construction, destruction, scaled constants and
// geometry dump.
#include "ViewAreaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nrv::CViewArea;
using nrvtest::AreaTree;
using nrvtest::LogCapture;
using Reg = CViewArea::Reg;

// The test runs no flush of its own, so these are the values a root has as the tree hands it over.
// Width and height start with mode 0, while the maximum width already holds a value, 999999, which
// at scale 1 is stored unchanged.
TEST(ViewArea, NewRootStartsAtScaleOneAndPlacedFull)
{
    AreaTree tree;
    CViewArea* root = tree.root;
    EXPECT_FLOAT_EQ(root->scale(), 1.0f);
    EXPECT_FLOAT_EQ(root->pixelRatio(), 1.0f);
    EXPECT_EQ(root->scalePair()[0], 1.0);
    EXPECT_EQ(root->scalePair()[1], 1.0);
    EXPECT_EQ(root->placement(), CViewArea::placementFull);
    EXPECT_FLOAT_EQ(root->value(Reg::maxWidth), 999999.0f);
    EXPECT_FLOAT_EQ(root->value(Reg::maxHeight), 999999.0f);
    EXPECT_EQ(root->widthMode(), 0);
    EXPECT_EQ(root->heightMode(), 0);
    EXPECT_EQ(root->maxWidthMode(), CViewArea::modeValue);
    EXPECT_EQ(root->root(), root);
    EXPECT_TRUE(nrvtest::contains(tree.context().areaUpdateQueue(), root));
    EXPECT_EQ(root->registerCount(), 25u);
    EXPECT_DOUBLE_EQ(root->minRatioX(), 1e-4);
    EXPECT_TRUE(root->compactWidthAuto());
    EXPECT_TRUE(root->effectiveShown());
}

// Each added child asks for its parent to be placed again, yet two adds must leave the root in the
// placement queue a single time. The children keep the order in which they were added.
TEST(ViewArea, ChildrenQueueTheirParentOnce)
{
    AreaTree tree;
    CViewArea* a = tree.add(tree.root);
    CViewArea* b = tree.add(tree.root);
    ASSERT_EQ(tree.root->childCount(), 2u);
    EXPECT_EQ(tree.root->child(0), a);
    EXPECT_EQ(tree.root->child(1), b);
    EXPECT_EQ(nrvtest::countIn(tree.context().placementQueue(), tree.root), 1u);
    EXPECT_EQ(a->root(), tree.root);
    EXPECT_EQ(a->placement(), CViewArea::placementNone);
    EXPECT_TRUE(nrvtest::contains(tree.context().areaUpdateQueue(), a));
}

TEST(ViewArea, ScrollableAreasHaveSixMoreRegisters)
{
    AreaTree tree;
    CViewArea* plain = tree.add(tree.root);
    CViewArea* scrolling = tree.add(tree.root, true);
    EXPECT_EQ(plain->registerCount(), 25u);
    EXPECT_EQ(scrolling->registerCount(), 31u);
    EXPECT_FLOAT_EQ(scrolling->value(Reg::ratioX), 1.0f);
    EXPECT_FLOAT_EQ(scrolling->value(Reg::ratioY), 1.0f);
    // A plain area has no registers for these three, so the setters must have no effect and the
    // values go on reading 0. A plain area's ratio therefore reads 0, whereas a scrollable one
    // starts at 1. The register index shows how this works: it is the context's sink register.
    plain->setScrollerWidth(10);
    plain->setOffsetX(3);
    plain->setRatioX(0.5);
    EXPECT_FLOAT_EQ(plain->value(Reg::scrollerWidth), 0.0f);
    EXPECT_FLOAT_EQ(plain->value(Reg::offsetX), 0.0f);
    EXPECT_FLOAT_EQ(plain->value(Reg::ratioX), 0.0f);
    EXPECT_EQ(plain->reg(Reg::ratioX), nrv::CViewAreaContext::kSinkRegister);
}

TEST(ViewArea, ScaleTwoDoublesEveryScaledRegister)
{
    AreaTree tree;
    CViewArea* child = tree.add(tree.root);
    child->setOuterBorderLeft(7);
    child->setInnerBorderTop(1.25);
    // Scaling the root must also reach values set on the child before the call: 7 becomes 14 and
    // 1.25 becomes 2.5. Default maximums follow too, 999999 * 2 = 1999998.
    tree.root->setScale(2.0, 1.0);
    EXPECT_FLOAT_EQ(tree.root->value(Reg::maxWidth), 1999998.0f);
    EXPECT_FLOAT_EQ(child->value(Reg::maxHeight), 1999998.0f);
    EXPECT_FLOAT_EQ(child->value(Reg::outerBorderLeft), 14.0f);
    EXPECT_FLOAT_EQ(child->value(Reg::innerBorderTop), 2.5f);
}

TEST(ViewArea, ScaledRegisterEdgeValues)
{
    struct Case {
        double value;
        bool rounding;
        float expected;
        bool constant;
    };
    // With rounding on, halves go away from zero: 0.5 gives 1 and -0.5 gives -1. With rounding
    // off, 0.5 stays. The tiny 1e-17 counts as zero and is the one case that ends as a constant,
    // without a program.
    const Case cases[] = {
        {1e-17, true, 0.0f, true},
        {0.5, true, 1.0f, false},
        {-0.5, true, -1.0f, false},
        {0.5, false, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh tree for each case, so no program from an earlier case is left on the register.
        AreaTree tree;
        tree.root->setScaledRegister(Reg::minWidth, c.value, c.rounding, true);
        EXPECT_FLOAT_EQ(tree.root->value(Reg::minWidth), c.expected);
        EXPECT_EQ(tree.context().program(tree.root->reg(Reg::minWidth)).empty(), c.constant);
    }
}

TEST(ViewArea, TheSameScaledValueTwiceEvaluatesOnce)
{
    AreaTree tree;
    tree.root->setScaledRegister(Reg::minWidth, 12.0, true, true);
    // Taken after the first call, which may evaluate; the second call with the same value must not
    // move the counter.
    std::uint64_t before = tree.context().evaluationCount();
    tree.root->setScaledRegister(Reg::minWidth, 12.0, true, true);
    EXPECT_EQ(tree.context().evaluationCount(), before);
}

TEST(ViewArea, DestroyingAChildLeavesNoTrace)
{
    AreaTree tree;
    CViewArea* gone = tree.add(tree.root);
    CViewArea* reader = tree.add(tree.root);
    ASSERT_TRUE(tree.flush());
    tree.set(gone, Reg::width, 40);
    tree.context().queueRepaint(gone);
    tree.context().queueCompactSizeUpdate(gone);
    reader->setWidthFixed(10);
    // A program of another area that reads one of the gone area's registers.
    nrv::CViewArea::CProgram p;
    // The program is two words, the opcode and the index of the register to read, so the reader's
    // minimum height follows the other area's width: 40 here.
    p.add(nrv::CViewAreaContext::opRegister);
    p.add(gone->reg(Reg::width));
    ASSERT_EQ(tree.context().setProgram(reader->reg(Reg::minHeight), p), nullptr);
    EXPECT_FLOAT_EQ(reader->value(Reg::minHeight), 40.0f);
    ASSERT_TRUE(tree.flush());
    // Changed and queued again after the flush, so the area is destroyed while it still has work
    // pending.
    tree.set(gone, Reg::width, 50);
    tree.context().queueRepaint(gone);
    tree.remove(gone);
    EXPECT_EQ(tree.root->childCount(), 1u);
    EXPECT_EQ(tree.root->child(0), reader);
    EXPECT_FALSE(nrvtest::contains(tree.context().areaUpdateQueue(), gone));
    EXPECT_FALSE(nrvtest::contains(tree.context().repaintQueue(), gone));
    EXPECT_FALSE(nrvtest::contains(tree.context().compactSizeQueue(), gone));
    EXPECT_TRUE(nrvtest::contains(tree.context().placementQueue(), tree.root));
    // The dependent register falls back to 0 and loses its program, instead of keeping the last
    // width or reading a register whose area is gone.
    EXPECT_FLOAT_EQ(reader->value(Reg::minHeight), 0.0f);
    EXPECT_TRUE(tree.context().program(reader->reg(Reg::minHeight)).empty());
    // The root is still queued for placement, so this flush has to work through it without the
    // removed child.
    EXPECT_TRUE(tree.flush());
}

TEST(ViewArea, DumpWritesFiveLinesWithBordersTopRightBottomLeft)
{
    AreaTree tree;
    CViewArea* a = tree.add(tree.root);
    // Every side gets its own number, so two sides swapped in the dump would show in the expected
    // text.
    a->setInnerBorderTop(1);
    a->setInnerBorderRight(2);
    a->setInnerBorderBottom(3);
    a->setInnerBorderLeft(4);
    a->setOuterBorderTop(5);
    a->setOuterBorderRight(6);
    a->setOuterBorderBottom(7);
    a->setOuterBorderLeft(8);
    // A width set by hand ends the automatic mode for the width alone, hence "30.0 0.0 (AUTO 0
    // 1)".
    a->setCompactWidth(30);
    tree.set(a, Reg::x, 10);
    // A binary float holds 20.25 exactly, so one decimal is a tie; the dump is expected to print
    // 20.2, not 20.3.
    tree.set(a, Reg::y, 20.25f);
    tree.set(a, Reg::width, 640);
    tree.set(a, Reg::height, 400.5f);
    tree.set(a, Reg::placementX, 1);
    tree.set(a, Reg::placementY, 2);
    tree.set(a, Reg::placementWidth, 3);
    tree.set(a, Reg::placementHeight, 4);
    tree.set(a, Reg::availableWidth, 5);
    tree.set(a, Reg::availableHeight, 6);
    // Created just before the dump, so the captured lines are the dump's own.
    LogCapture log;
    a->dumpGeometry(nrv::CTextString(u"  "));
    const std::vector<std::string> expected = {
        "  * COMPACT-SIZE: 30.0 0.0 (AUTO 0 1)",    "  * CLIP-AREA: 10.0 20.2 640.0 400.5",
        "  * INNER-BORDER: 1.0 2.0 3.0 4.0",        "  * OUTER-BORDER: 5.0 6.0 7.0 8.0",
        "  * PLACEMENT: 1.0 2.0 3.0 4.0 | 5.0 6.0",
    };
    EXPECT_EQ(log.lines, expected);
}

} // namespace
