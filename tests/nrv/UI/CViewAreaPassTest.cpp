// The queues, the flush and the three stages of the layout pass: row
// grouping, compact-size requests, error locations, evaluation counts.
#include "ViewAreaTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using nrv::CRealRect;
using nrv::CViewArea;
using nrvtest::AreaTree;
using nrvtest::LogCapture;
using Reg = CViewArea::Reg;

// The sizes are given before scaling; a scale of 2 doubles them in the laid-out rectangles. The
// tree owns the returned area, so the pointer is good until the area is removed or the tree ends.
CViewArea* inlineChild(AreaTree& tree, CViewArea* parent, double width, double height)
{
    CViewArea* c = tree.add(parent);
    c->setPlacement(CViewArea::placementInline);
    c->setWidthFixed(width);
    c->setHeightFixed(height);
    return c;
}

// -0.004 rounds to zero and must print without a minus sign. 0.125 and -0.125 are exact in binary,
// so they are true halves and show the rounding away from zero on both sides: 0.13 and -0.13.
TEST(RectText, FieldsInHundredthsRoundedHalfAway)
{
    struct Case {
        CRealRect rect;
        const char* text;
    };
    const Case cases[] = {
        {{10, 20, 640, 400.5}, "(10.00 20.00; 640.00 x 400.50)"},
        {{-0.004, -1.5, 0.005, 0}, "(0.00 -1.50; 0.01 x 0.00)"},
        {{0.125, -0.125, 1e6, 2.345}, "(0.13 -0.13; 1000000.00 x 2.35)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect.toText().toUtf8(), c.text);
}

TEST(UpdateHandlerLog, LinesOnlyWithDebugAndNoWhenClipEqualsTotal)
{
    LogCapture log;
    nrv::CViewAreaUpdateHandler handler;
    handler.name = nrv::CTextString("ui.main.knob");
    // The clip is 1e-10 taller than the total. Both print as 400.50, but the clip is still written
    // out, so equality is decided on the numbers and not on the rounded text.
    CRealRect total{10, 20, 640, 400.5}, clip{10, 20, 640, 400.5 + 1e-10};
    EXPECT_EQ(handler.handleViewAreaUpdate(total, clip), nullptr);
    EXPECT_TRUE(log.lines.empty());
    handler.debug = true;
    EXPECT_EQ(handler.handleViewAreaUpdate(total, total), nullptr);
    EXPECT_EQ(handler.handleViewAreaUpdate(CRealRect(), CRealRect()), nullptr);
    EXPECT_EQ(handler.handleViewAreaUpdate(total, clip), nullptr);
    // With debug on, the measuring call logs nothing: the four calls after switching it on give
    // three lines.
    EXPECT_EQ(handler.updateCompactSize(), nullptr);
    const std::vector<std::string> expected = {
        "handleViewAreaUpdate \"ui.main.knob\" Total=(10.00 20.00; 640.00 x 400.50) Clip=no",
        "handleViewAreaUpdate \"ui.main.knob\" Total=(0.00 0.00; 0.00 x 0.00) Clip=no",
        "handleViewAreaUpdate \"ui.main.knob\" Total=(10.00 20.00; 640.00 x 400.50) Clip=(10.00 20.00; 640.00 x "
        "400.50)",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST(Queues, HoldAnAreaOnceAndRequeueAfterThePass)
{
    AreaTree tree;
    CViewArea* a = tree.add(tree.root);
    auto& c = tree.context();
    c.queueRepaint(a);
    c.queueRepaint(a);
    c.queueCompactSizeUpdate(a);
    c.queueCompactSizeUpdate(a);
    EXPECT_EQ(nrvtest::countIn(c.repaintQueue(), a), 1u);
    EXPECT_EQ(nrvtest::countIn(c.compactSizeQueue(), a), 1u);
    // The test never queues the root itself, yet it is waiting for placement, and only once.
    EXPECT_EQ(nrvtest::countIn(c.placementQueue(), tree.root), 1u);
    ASSERT_TRUE(tree.flush());
    EXPECT_EQ(c.placementQueue(), nullptr);
    EXPECT_EQ(c.compactSizeQueue(), nullptr);
    // The flush has to clear the area's marker along with the queue, so that the area can be
    // queued again below.
    EXPECT_EQ(tree.root->placementMarker(), nullptr);
    c.queuePlacement(tree.root);
    EXPECT_EQ(nrvtest::countIn(c.placementQueue(), tree.root), 1u);
}

TEST(Pass, AFlushWithEmptyQueuesChangesNothing)
{
    AreaTree tree;
    inlineChild(tree, tree.root, 10, 10);
    ASSERT_TRUE(tree.flush());
    // Both counts are taken after a first flush has emptied the queues, so any later rise would
    // come from the second flush alone.
    std::uint64_t evaluations = tree.context().evaluationCount();
    std::size_t reports = tree.handlers[1]->reports.size();
    nrv::CError* error = tree.root->flushPendingUpdates();
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(tree.context().evaluationCount(), evaluations);
    EXPECT_EQ(tree.handlers[1]->reports.size(), reports);
}

TEST(Pass, AnAreaWithoutChildren)
{
    AreaTree tree;
    CViewArea* leaf = tree.add(tree.root);
    leaf->setCompactWidth(5);
    leaf->setCompactHeight(5);
    ASSERT_TRUE(tree.flush());
    // The leaf was given no placement, and it forms no inline row: an area is not inline by
    // default.
    EXPECT_EQ(tree.root->inlineRowCount(), 0u);
    EXPECT_FLOAT_EQ(leaf->value(Reg::flowChildCount), 0.0f);
    // A placement pass over an area without children must not replace the compact size set by
    // hand; the second area, which has none set, ends at 0 × 0.
    tree.context().queuePlacement(leaf);
    CViewArea* empty = tree.add(tree.root);
    tree.context().queuePlacement(empty);
    ASSERT_TRUE(tree.flush());
    EXPECT_FLOAT_EQ(empty->value(Reg::compactWidth), 0.0f);
    EXPECT_FLOAT_EQ(empty->value(Reg::compactHeight), 0.0f);
    EXPECT_FLOAT_EQ(leaf->value(Reg::compactWidth), 5.0f) << "an explicit compact size stays";
}

// The rows are pairs of first and last child index. A hidden child joins no row, but its new-row
// flag still ends the current one, so child 2 starts a row in the first case. A flag on the first
// child makes no empty row before it. A top child between inline ones stays inside the range 0 to
// 2, so a range may hold children that are not inline.
TEST(Pass, RowGrouping)
{
    struct Case {
        const char* name;
        // per child: placement, shown, new-row flag
        std::vector<std::tuple<std::int32_t, bool, bool>> children;
        std::vector<std::pair<int, int>> rows;
    };
    const std::int32_t in = CViewArea::placementInline, top = CViewArea::placementTop;
    const Case cases[] = {
        {"hidden second with new-row flag",
         {{in, true, false}, {in, false, true}, {in, true, false}},
         {{0, 0}, {2, 2}}},
        {"first child with new-row flag", {{in, true, true}, {in, true, false}}, {{0, 1}}},
        {"a top child inside the range", {{in, true, false}, {top, true, false}, {in, true, false}}, {{0, 2}}},
        {"a new row per flag", {{in, true, false}, {in, true, true}, {in, true, true}}, {{0, 0}, {1, 1}, {2, 2}}},
        {"no inline children", {{top, true, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaTree tree;
        for (const auto& [placement, shown, newRow] : c.children) {
            CViewArea* child = tree.add(tree.root);
            child->setPlacement(placement);
            child->setVisible(shown);
            child->setNewInlineRow(newRow);
        }
        ASSERT_TRUE(tree.flush());
        // A wrong row count ends the test here, before the loop asks for rows that do not exist.
        ASSERT_EQ(tree.root->inlineRowCount(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(tree.root->inlineRow(std::uint32_t(i)).first, c.rows[i].first);
            EXPECT_EQ(tree.root->inlineRow(std::uint32_t(i)).last, c.rows[i].second);
        }
    }
}

// The shown inline, left and top children make 3. Overlay and none do not count, and the right
// child is hidden.
TEST(Pass, FlowChildCountCountsShownFlowChildren)
{
    AreaTree tree;
    for (std::int32_t p : {CViewArea::placementInline, CViewArea::placementLeft, CViewArea::placementOverlay,
                           CViewArea::placementTop, CViewArea::placementNone})
        tree.add(tree.root)->setPlacement(p);
    tree.add(tree.root)->setPlacement(CViewArea::placementRight);
    // The last entry of areas is the child added just before.
    tree.areas.back()->setVisible(false);
    ASSERT_TRUE(tree.flush());
    EXPECT_FLOAT_EQ(tree.root->value(Reg::flowChildCount), 3.0f);
}

TEST(Pass, ACompactSizeRequestMeasuresOnceThenLaysOutAgain)
{
    AreaTree tree;
    CViewArea* text = tree.add(tree.root);
    text->setPlacement(CViewArea::placementInline);
    text->setWidthCompact();
    ASSERT_TRUE(tree.flush());
    auto& handler = tree.handlerOf(text);
    // The measuring callback changes the compact width, and the area's width follows it, so the
    // same flush has to lay out again after measuring.
    handler.onMeasure = [text]() { text->setCompactWidth(42); };
    std::size_t reports = handler.reports.size();
    tree.context().queueCompactSizeUpdate(text);
    ASSERT_TRUE(tree.flush());
    // Exactly 1 also shows that the first flush did not measure: an area is measured when it is
    // queued for it, not because it is new.
    EXPECT_EQ(handler.measures, 1);
    EXPECT_EQ(handler.reports.size(), reports + 1) << "the further pass reports the new width";
    EXPECT_DOUBLE_EQ(text->totalRect().width, 42.0);

    // A measurement that changes nothing must still finish the request: the handler is called once
    // more and the marker is cleared.
    handler.onMeasure = nullptr;
    tree.context().queueCompactSizeUpdate(text);
    EXPECT_TRUE(tree.flush());
    EXPECT_EQ(handler.measures, 2);
    EXPECT_EQ(text->compactSizeMarker(), nullptr);
}

// The entries start with the message and the handler's own location, then list the callers
// outwards. The location texts are compared literally.
TEST(Pass, AReportErrorCarriesEveryLocationAndLeavesNoDanglingBatch)
{
    AreaTree tree;
    CViewArea* a = inlineChild(tree, tree.root, 10, 10);
    CViewArea* b = inlineChild(tree, tree.root, 10, 10);
    CViewArea* c = inlineChild(tree, tree.root, 10, 10);
    tree.handlerOf(a).failReport = true;
    std::vector<std::string> entries = nrvtest::entries(tree.root->flushPendingUpdates());
    const std::vector<std::string> expected = {
        "report failed",
        "test/Handler( 7 )",
        "libnrv/Sources/UI/CViewArea( 3440 )",
        "libnrv/Sources/UI/CViewArea( 2081 )",
        "libnrv/Sources/UI/CViewArea( 1189 )",
    };
    EXPECT_EQ(entries, expected);
    // The error drops the list of areas being updated. Areas still pointing to it would refer to a
    // list that is gone, so their batch count must be 0, including those whose turn had not come.
    for (CViewArea* area : {a, b, c})
        EXPECT_EQ(area->areaUpdateBatchCount(), 0u);
    // The areas left in the dropped list are laid out again by the next flush.
    tree.handlerOf(a).failReport = false;
    // New widths give the next flush a reason to reach b and c again, now that a reports without
    // failing.
    b->setWidthFixed(11);
    c->setWidthFixed(12);
    EXPECT_TRUE(tree.flush());
    EXPECT_DOUBLE_EQ(c->totalRect().width, 12.0);
}

// Compared with an area that fails in its own turn, two more locations appear between the report
// and the pass, because the panel is updated from within the leaf's update.
TEST(Pass, AnErrorOfAParentUpdatedFirstGoesThroughTheClip)
{
    AreaTree tree;
    CViewArea* panel = tree.add(tree.root);
    panel->setPlacement(CViewArea::placementFull);
    ASSERT_TRUE(tree.flush());
    CViewArea* leaf = inlineChild(tree, panel, 5, 5);
    ASSERT_TRUE(tree.flush());
    // Set only after both flushes that build the tree, which have to succeed.
    tree.handlerOf(panel).failReport = true;
    // The leaf is queued before its parent, so its clip updates the parent.
    tree.context().queueAreaUpdate(leaf);
    // These changes come after the leaf is queued; moving them ahead of it could put the panel
    // first, and the error would then take the shorter way.
    panel->setUnclipLevel(0);
    leaf->setWidthFixed(6);
    std::vector<std::string> entries = nrvtest::entries(tree.root->flushPendingUpdates());
    const std::vector<std::string> expected = {
        "report failed",
        "test/Handler( 7 )",
        "libnrv/Sources/UI/CViewArea( 3440 )",
        "libnrv/Sources/UI/CViewArea( 1888 )",
        "libnrv/Sources/UI/CViewArea( 3415 )",
        "libnrv/Sources/UI/CViewArea( 2081 )",
        "libnrv/Sources/UI/CViewArea( 1189 )",
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(panel->areaUpdateBatchCount(), 0u);
    EXPECT_EQ(leaf->areaUpdateBatchCount(), 0u);
}

TEST(Pass, AMeasureErrorClearsTheMarkersLeft)
{
    AreaTree tree;
    CViewArea* a = tree.add(tree.root);
    CViewArea* b = tree.add(tree.root);
    ASSERT_TRUE(tree.flush());
    tree.context().queueCompactSizeUpdate(a);
    tree.context().queueCompactSizeUpdate(b);
    // b was queued last and is therefore measured first, so its failure leaves a waiting in the
    // list.
    tree.handlerOf(b).failMeasure = true;
    std::vector<std::string> entries = nrvtest::entries(tree.root->flushPendingUpdates());
    const std::vector<std::string> expected = {
        "measure failed",
        "test/Handler( 9 )",
        "libnrv/Sources/UI/CViewArea( 2125 )",
        "libnrv/Sources/UI/CViewArea( 1189 )",
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(tree.handlerOf(a).measures, 0) << "areas are taken from the end";
    EXPECT_EQ(a->compactSizeMarker(), nullptr);
    tree.remove(a); // must not touch the freed list
    // b's handler would still fail if asked, so a successful flush also shows that the failed
    // request was not queued again.
    EXPECT_TRUE(tree.flush());
}

// The list must tolerate losing an entry while the pass is walking it: a is gone before its turn,
// is never measured, and the flush still succeeds.
TEST(Pass, AnAreaDestroyedWhileAPassHoldsItLeavesTheList)
{
    AreaTree tree;
    CViewArea* a = tree.add(tree.root);
    CViewArea* b = tree.add(tree.root);
    ASSERT_TRUE(tree.flush());
    tree.context().queueCompactSizeUpdate(a);
    tree.context().queueCompactSizeUpdate(b);
    // Taken while a still exists and read after its removal, so the tree has to keep the handler
    // alive longer than its area.
    auto& handlerA = tree.handlerOf(a);
    // b is measured first (from the end); it destroys a, which still waits.
    tree.handlerOf(b).onMeasure = [&tree, a]() { tree.remove(a); };
    EXPECT_TRUE(tree.flush());
    EXPECT_EQ(handlerA.measures, 0);
    EXPECT_EQ(tree.root->childCount(), 1u);
}

/// Registers whose programs read the given one, transitively.
std::set<std::uint16_t> readersOf(const nrv::CViewAreaContext& c, std::uint16_t index)
{
    // A register goes onto the work list only when it is first seen, so the walk ends even if
    // programs read each other in a cycle. The starting register is in the result only if such a
    // cycle leads back to it.
    std::set<std::uint16_t> seen;
    std::vector<std::uint16_t> todo{index};
    while (!todo.empty()) {
        std::uint16_t r = todo.back();
        todo.pop_back();
        for (std::uint16_t d : c.dependents(r))
            if (seen.insert(d).second)
                todo.push_back(d);
    }
    return seen;
}

// A plain function with a user pointer, as the context's observer takes it. The set merges
// repeated evaluations of a register, so it tells which ones ran, not how often.
void recordEvaluation(void* user, std::uint16_t index)
{
    static_cast<std::set<std::uint16_t>*>(user)->insert(index);
}

// Two bounds are checked: nothing outside the transitive readers may run, and the direct readers
// must all run. Readers further down may be skipped when their inputs settle within the tolerance.
TEST(Pass, AScaleChangeEvaluatesExactlyWhatReadsTheScale)
{
    AreaTree tree;
    tree.root->setWidthFixed(400);
    tree.root->setHeightFixed(300);
    CViewArea* bar = tree.add(tree.root);
    bar->setPlacement(CViewArea::placementTop);
    bar->setHeightFixed(20);
    bar->setWidthRatio(1.0);
    bar->setOuterBorderBottom(2);
    for (int i = 0; i < 6; ++i) {
        CViewArea* c = inlineChild(tree, tree.root, 30 + i, 12);
        c->setOuterBorderLeft(3);
        c->setInnerBorderLeft(1);
    }
    ASSERT_TRUE(tree.flush());

    auto& c = tree.context();
    // Collected after the flush and before the scale changes, while the links are those the change
    // will travel along.
    std::set<std::uint16_t> expected = readersOf(c, tree.root->scaleRegister());
    std::set<std::uint16_t> evaluated;
    c.setEvaluationObserver(&recordEvaluation, &evaluated);
    tree.root->setScale(2.0, 1.0);
    // The observer holds a pointer to a local set, so it is removed before other work evaluates
    // registers.
    c.setEvaluationObserver(nullptr, nullptr);
    EXPECT_FALSE(evaluated.empty());
    for (std::uint16_t r : evaluated)
        EXPECT_TRUE(expected.count(r)) << "register " << r << " does not read the scale";
    // Everything reading the scale directly runs; readers further down run
    // when their inputs changed.
    for (std::uint16_t r : c.dependents(tree.root->scaleRegister()))
        EXPECT_TRUE(evaluated.count(r)) << r;

    std::uint64_t before = c.evaluationCount();
    tree.root->setScale(2.0, 1.0);
    EXPECT_EQ(c.evaluationCount(), before) << "the same scale costs nothing";
    ASSERT_TRUE(tree.flush());
    // The width is the full 400 of the root times 2, the height 20 × 2. The bottom outer border of
    // 2 is not part of the rectangle.
    EXPECT_DOUBLE_EQ(bar->totalRect().width, 800.0);
    EXPECT_DOUBLE_EQ(bar->totalRect().height, 40.0);
}

/// A small window: docked panels of inline groups of leaves.
void buildWindow(AreaTree& tree)
{
    // The tree has 3 panels, 12 groups and 60 leaves, 76 areas with the root. Compact sizes make
    // widths and heights depend on the children, so a scale change runs through several levels of
    // registers.
    tree.root->setWidthFixed(500);
    tree.root->setHeightFixed(400);
    for (int p = 0; p < 3; ++p) {
        CViewArea* panel = tree.add(tree.root);
        panel->setPlacement(p == 2 ? CViewArea::placementLeft : CViewArea::placementTop);
        panel->setWidthRatio(p == 2 ? 0.5 : 1.0);
        panel->setHeightCompact();
        panel->setInnerBorderLeft(3);
        for (int g = 0; g < 4; ++g) {
            CViewArea* group = tree.add(panel);
            group->setPlacement(CViewArea::placementInline);
            group->setWidthCompact();
            group->setHeightCompact();
            group->setOuterBorderRight(2);
            for (int l = 0; l < 5; ++l) {
                CViewArea* leaf = inlineChild(tree, group, 10 + l * 3, 7 + g);
                // The fourth leaf opens a second row, so each group has rows of three and two
                // leaves, with widths 10, 13, 16 and 19, 22.
                leaf->setNewInlineRow(l == 3);
                leaf->setOuterBorderTop(1);
                // Gives the five leaves the alignments -1, 0, 1, -1, 0, so that each value occurs
                // within a group.
                leaf->setAlignmentV(std::int8_t(l % 3 - 1));
            }
        }
    }
}

TEST(Pass, OrderedPropagationGivesTheValuesOfLevelPropagation)
{
    AreaTree ordered, levels;
    // A threshold no register can reach keeps this tree on level propagation. It is set before the
    // window is built, so all its evaluations go that way.
    levels.context().setOrderedFanOut(0xFFFFFFFFu);
    buildWindow(ordered);
    buildWindow(levels);
    ASSERT_TRUE(ordered.flush());
    ASSERT_TRUE(levels.flush());
    // Guards the comparison: unless the scale has enough direct readers to reach the threshold,
    // the first tree would not use ordered propagation either, and the test would compare a method
    // with itself.
    ASSERT_GE(ordered.context().dependents(ordered.root->scaleRegister()).size(), ordered.context().orderedFanOut());
    for (double scale : {2.0, 1.25, 3.0}) {
        SCOPED_TRACE(scale);
        std::uint64_t orderedBefore = ordered.context().evaluationCount();
        std::uint64_t levelsBefore = levels.context().evaluationCount();
        ordered.root->setScale(scale, 1.0);
        levels.root->setScale(scale, 1.0);
        // Ordered propagation must reach the same values with fewer evaluations, not merely with
        // different ones.
        EXPECT_LT(ordered.context().evaluationCount() - orderedBefore,
                  levels.context().evaluationCount() - levelsBefore);
        ASSERT_TRUE(ordered.flush());
        ASSERT_TRUE(levels.flush());
        // The trees are compared by position, so a difference in size must stop the test before
        // the loops index into the second one.
        ASSERT_EQ(ordered.areas.size(), levels.areas.size());
        for (std::size_t i = 0; i < ordered.areas.size(); ++i)
            for (std::uint32_t r = 0; r < CViewArea::kRegisterCount; ++r)
                ASSERT_FLOAT_EQ(ordered.areas[i]->value(Reg(r)), levels.areas[i]->value(Reg(r))) << i << " " << r;
        for (std::size_t i = 0; i < ordered.areas.size(); ++i) {
            EXPECT_TRUE(ordered.areas[i]->totalRect().sameAs(levels.areas[i]->totalRect())) << i;
            EXPECT_TRUE(ordered.areas[i]->clipRect().sameAs(levels.areas[i]->clipRect())) << i;
        }
    }
}

TEST(Pass, ARowOfHundredsOfChildrenFollowsItsFirstChild)
{
    AreaTree tree;
    tree.root->setWidthFixed(400);
    // With -1 the row starts at the left edge. The last child then lies at 299 × 2 = 598, past the
    // root's width of 400, because the row does not wrap.
    tree.root->setInlineAlignmentH(-1);
    std::vector<CViewArea*> row;
    for (int i = 0; i < 300; ++i)
        row.push_back(inlineChild(tree, tree.root, 2, 5));
    ASSERT_TRUE(tree.flush());
    EXPECT_FLOAT_EQ(row.back()->value(Reg::x), 598.0f);
    LogCapture log;
    row.front()->setWidthFixed(12); // every later x follows, 300 levels deep
    // The new position is 12 + 298 × 2 = 608. Registers follow at once, before a flush; only the
    // rectangles wait for it. The chain is longer than the 200 levels after which the cap would
    // log, so the empty log shows that it was not cut.
    EXPECT_FLOAT_EQ(row.back()->value(Reg::x), 608.0f);
    EXPECT_TRUE(log.lines.empty());
    ASSERT_TRUE(tree.flush());
    EXPECT_DOUBLE_EQ(row.back()->totalRect().x, 608.0);
}

TEST(Pass, ACycleThroughTheScaleKeepsTheLevelCap)
{
    AreaTree tree;
    // The borders follow the scale, so it has many direct readers beside the cycle, and these must
    // still be served when the cycle is cut.
    for (int i = 0; i < 40; ++i)
        tree.add(tree.root)->setOuterBorderLeft(i + 1);
    CViewArea* a = tree.areas[1].get();
    CViewArea* b = tree.areas[2].get();
    // a.minWidth = scale + b.minWidth + 1, b.minWidth = a.minWidth + 1.
    auto& c = tree.context();
    CViewArea::CProgram pa, pb;
    // The words are in postfix order: 13 pushes the register that follows, 0 pushes the constant
    // that follows, and 11 adds the top two values.
    for (std::uint16_t w : {std::uint16_t(13), tree.root->scaleRegister(), std::uint16_t(13), b->reg(Reg::minWidth),
                            std::uint16_t(11), std::uint16_t(0), c.addConstant(1), std::uint16_t(11)})
        pa.add(w);
    for (std::uint16_t w :
         {std::uint16_t(13), a->reg(Reg::minWidth), std::uint16_t(0), c.addConstant(1), std::uint16_t(11)})
        pb.add(w);
    LogCapture log;
    ASSERT_EQ(c.setProgram(a->reg(Reg::minWidth), pa), nullptr);
    ASSERT_EQ(c.setProgram(b->reg(Reg::minWidth), pb), nullptr);
    // Closing the cycle already starts a run that cannot settle, so earlier lines are dropped and
    // only those of the scale change are counted.
    log.lines.clear();
    tree.root->setScale(2.0, 1.0);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Too many recursions (level 201)"), 1);
    // Entry 0 of areas is the root, so entry 5 is the child with a border of 5, and 5 × 2 = 10.
    EXPECT_FLOAT_EQ(tree.areas[5]->value(Reg::outerBorderLeft), 10.0f) << "the rest still follows the scale";
}

TEST(Pass, ALeafWidthChangeEvaluatesOnlyItsReaders)
{
    AreaTree tree;
    tree.root->setWidthFixed(400);
    tree.root->setInlineAlignmentH(-1); // a centred row would move every child
    std::vector<CViewArea*> leaves;
    for (int i = 0; i < 8; ++i)
        leaves.push_back(inlineChild(tree, tree.root, 20, 12));
    ASSERT_TRUE(tree.flush());
    auto& c = tree.context();
    // Collected before the width changes. The later x positions in the row are among these
    // readers, since each depends on the sizes before it.
    std::set<std::uint16_t> expected = readersOf(c, leaves[3]->reg(Reg::width));
    std::set<std::uint16_t> evaluated;
    c.setEvaluationObserver(&recordEvaluation, &evaluated);
    leaves[3]->setWidthFixed(25);
    c.setEvaluationObserver(nullptr, nullptr);
    // The changed register runs its own new program but is not a reader of itself, so it is taken
    // out before the comparison.
    evaluated.erase(leaves[3]->reg(Reg::width));
    for (std::uint16_t r : evaluated)
        EXPECT_TRUE(expected.count(r)) << r;
    // The next leaf moves, while the one before the changed leaf must not even be evaluated.
    EXPECT_TRUE(evaluated.count(leaves[4]->reg(Reg::x)));
    EXPECT_FALSE(evaluated.count(leaves[2]->reg(Reg::x)));
    ASSERT_TRUE(tree.flush());
    // Three leaves of 20 and the changed one of 25 lie before it: 3 × 20 + 25 = 85.
    EXPECT_DOUBLE_EQ(leaves[4]->totalRect().x, 85.0);
}

} // namespace
