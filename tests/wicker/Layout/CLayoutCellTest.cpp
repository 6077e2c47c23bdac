/*
 * Checks how layout cells round, clamp, scale, hide, notify and pass size changes up through
 * nested groups. Cells come from MakeLeaf and MakeBox, which switch auto-sizing off, or from
 * groups built directly, which follow their content. The tests that measure a laid-out tree build
 * it first and then call SetLayoutEnabled(true, true), which runs the pass they examine. Pass
 * counts come from a group that counts its Arrange calls, so laying out twice fails even when the
 * final sizes are right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "LayoutTestCells.h"
#include "Wicker/Core/TCommand.h"

using namespace Wicker;
using namespace Wicker::Layout;
using namespace Wicker::Layout::Testing;

namespace {

struct CCounter {
  int count = 0;
  void Hit() { ++count; }
};

// Halves move away from zero, so -2.5 gives -3 and not -2. Values beyond the int range saturate,
// and NaN becomes 0 instead of an undefined conversion.
TEST(LayoutCellTest, RoundsHalfAwayFromZero) {
  struct {
    double in;
    int out;
  } cases[] = {{2.5, 3},
               {-2.5, -3},
               {2.4999, 2},
               {-0.5, -1},
               {0.0, 0},
               {1e300, INT32_MAX},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (auto c : cases)
    EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

// The maximum is applied before the minimum, and -1 leaves an axis unlimited. In the first case a
// width of 120 is cut to 100 and then raised to 150. The last case has no limits, so even a width
// of -30 is kept.
TEST(LayoutCellTest, LimitsClampAndTheMinimumWins) {
  struct {
    Core::C2DSize min, max, requested, expected;
  } cases[] = {
      {{150, -1}, {100, -1}, {120, 10}, {150, 10}},
      {{-1, -1}, {100, 50}, {120, 60}, {100, 50}},
      {{20, 20}, {-1, -1}, {5, -7}, {20, 20}},
      {{-1, -1}, {-1, -1}, {-30, 40}, {-30, 40}},
  };
  for (auto& c : cases) {
    std::unique_ptr<CGroupLayoutCell> cell(MakeLeaf(0, 0));
    cell->SetMinSize(c.min);
    cell->SetMaxSize(c.max);
    cell->SetSize(c.requested);
    EXPECT_EQ(cell->GetSize(), c.expected);
  }
}

TEST(LayoutCellTest, FixedAxisKeepsItsValue) {
  std::unique_ptr<CGroupLayoutCell> cell(MakeLeaf(0, 0));
  // Only the width of the argument counts: the 99 must not reach the height, which still follows
  // the later request for 40.
  cell->SetFixedWidth(Core::C2DSize(30, 99));
  cell->SetSize(Core::C2DSize(80, 40));
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(30, 40));
}

TEST(LayoutCellTest, EffectiveScalingMultipliesAndNaNIsIgnored) {
  std::unique_ptr<CGroupLayoutCell> group(MakeBox(100, 100, 0, 0, 0, kLayoutRow));
  CGroupLayoutCell* child = MakeLeaf(10, 10);
  group->AddCell(child, CLayoutOptions(), 1);
  group->SetScaling(2.0);
  child->SetScaling(1.5);
  // NaN leaves the earlier 1.5 in place, so the effective value is 2.0 * 1.5 = 3.0.
  child->SetScaling(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(child->GetEffectiveScaling(), 3.0);
  // A negative scaling must end in an empty size, not in 10 * 2.0 * -4.0 = -80.
  child->SetScaling(-4.0);
  EXPECT_EQ(CBaseGroupLayoutCell::GetScaledSize(child), Core::C2DSize(0, 0));
}

TEST(LayoutCellTest, HiddenGroupHidesEveryDescendant) {
  std::unique_ptr<CGroupLayoutCell> root(MakeBox(100, 100, 0, 0, 0, kLayoutRow));
  CGroupLayoutCell* mid = MakeBox(50, 50, 0, 0, 0, kLayoutRow);
  CGroupLayoutCell* leaf = MakeLeaf(10, 10);
  root->AddCell(mid, CLayoutOptions(), 1);
  mid->AddCell(leaf, CLayoutOptions(), 1);
  mid->SetDisplay(false);
  // GetDisplay reports the leaf's own flag, which hiding its parent leaves alone; IsDisplayed also
  // takes the ancestors into account.
  EXPECT_TRUE(leaf->GetDisplay());
  EXPECT_FALSE(leaf->IsDisplayed());
}

TEST(LayoutCellTest, SuspendedNotificationsFireNothingForARestoredSize) {
  std::unique_ptr<CGroupLayoutCell> cell(MakeLeaf(0, 0));
  // Sized before the listener is attached, so this change is not counted.
  cell->SetSize(Core::C2DSize(10, 10));
  CCounter counter;
  Core::TCommand<CCounter> command(&counter, &CCounter::Hit);
  cell->GetSizeChangedEvent()->AddListener(&command);
  cell->SetNotificationsEnabled(false);
  cell->SetSize(Core::C2DSize(20, 10));
  cell->SetSize(Core::C2DSize(10, 10));
  // Re-enabling compares the size with the one held when notifications were suspended: 10 to 20
  // and back to 10 is no change.
  cell->SetNotificationsEnabled(true);
  EXPECT_EQ(counter.count, 0);
  cell->SetNotificationsEnabled(false);
  cell->SetSize(Core::C2DSize(20, 10));
  cell->SetSize(Core::C2DSize(30, 10));
  // Two changes made while suspended, 10 to 20 to 30, are reported as one event.
  cell->SetNotificationsEnabled(true);
  EXPECT_EQ(counter.count, 1);
  // The command is declared after the cell and so destroyed before it; it has to leave the
  // listener list first.
  cell->GetSizeChangedEvent()->RemoveListener(&command);
}

// Counts its placements.
class CCountingGroup : public CGroupLayoutCell {
public:
  using CGroupLayoutCell::CGroupLayoutCell;
  // Forwards to the base after counting, so the children are still placed and the sizes stay real.
  void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) override {
    ++arranges;
    CGroupLayoutCell::Arrange(origin, position);
  }
  int arranges = 0;
};

TEST(LayoutCellTest, OneChangeMakesAtMostOnePassPerAncestor) {
  // Three nested auto-sized rows over a leaf: growing the leaf grows every
  // ancestor, so the request climbs to the root, which places the tree once.
  auto* root = new CCountingGroup(0, 0, 2, 2, 1, kLayoutRow);
  auto* mid = new CCountingGroup(0, 0, 2, 2, 1, kLayoutColumn);
  auto* inner = new CCountingGroup(0, 0, 2, 2, 1, kLayoutRow);
  CGroupLayoutCell* leaf = MakeLeaf(10, 10);
  std::unique_ptr<CCountingGroup> owner(root);
  root->AddCell(mid, CLayoutOptions(), 1);
  mid->AddCell(inner, CLayoutOptions(), 1);
  inner->AddCell(leaf, CLayoutOptions(), 1);
  root->SetLayoutEnabled(true, true);
  EXPECT_EQ(root->arranges, 1);
  // Each of the three groups adds a margin of 2 on both sides, 3 * 4 = 12 per axis. The spacing of
  // 1 adds nothing because each group has a single child.
  EXPECT_EQ(root->GetSize(), Core::C2DSize(10 + 12, 10 + 12));
  // Drops the counts of the first pass, so the next ones belong to the leaf's change alone.
  root->arranges = mid->arranges = inner->arranges = 0;
  leaf->SetPresetSize(Core::C2DSize(20, 10));
  EXPECT_EQ(root->arranges, 1);
  EXPECT_EQ(mid->arranges, 1);
  EXPECT_EQ(inner->arranges, 1);
  EXPECT_EQ(root->GetSize(), Core::C2DSize(20 + 12, 10 + 12));
  // The same value again makes no pass at all.
  leaf->SetPresetSize(Core::C2DSize(20, 10));
  // The counter was not reset after the previous change, so still reading 1 means that no pass was
  // added.
  EXPECT_EQ(root->arranges, 1);
}

TEST(LayoutCellTest, DisabledLayoutOnlyRecordsUntilFlushed) {
  auto* root = new CCountingGroup(0, 0, 0, 0, 0, kLayoutRow);
  std::unique_ptr<CCountingGroup> owner(root);
  for (int i = 0; i < 3; ++i)
    root->AddCell(MakeLeaf(10, 10), CLayoutOptions(), 1);
  // Layout has not been enabled yet, so three additions only mark the size dirty; enabling it then
  // settles them in one pass.
  EXPECT_EQ(root->arranges, 0);
  EXPECT_TRUE(root->IsSizeDirty());
  root->SetLayoutEnabled(true, true);
  EXPECT_EQ(root->arranges, 1);
  EXPECT_EQ(root->GetSize(), Core::C2DSize(30, 10));
}

TEST(LayoutCellTest, CyclesAndSecondParentsAreRefused) {
  std::unique_ptr<CGroupLayoutCell> root(MakeBox(100, 100, 0, 0, 0, kLayoutRow));
  CGroupLayoutCell* child = MakeBox(10, 10, 0, 0, 0, kLayoutRow);
  // The refusals below presume that child already sits in root, hence the assertion that stops the
  // test.
  ASSERT_NE(root->AddCell(child, CLayoutOptions(), 1), nullptr);
  // Four refusals follow: an ancestor as child, the cell itself, a cell that already has a parent,
  // and null. Each returns null and leaves the cell count at 1.
  EXPECT_EQ(child->AddCell(root.get(), CLayoutOptions(), 0), nullptr);
  EXPECT_EQ(root->AddCell(root.get(), CLayoutOptions(), 0), nullptr);
  EXPECT_EQ(root->AddCell(child, CLayoutOptions(), 0), nullptr);
  EXPECT_EQ(root->AddCell(nullptr, CLayoutOptions(), 0), nullptr);
  EXPECT_EQ(root->GetCellCount(), 1u);
}

TEST(LayoutCellTest, DeepAndWideTreesLayOut) {
  std::unique_ptr<CGroupLayoutCell> root(new CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutColumn));
  CGroupLayoutCell* walk = root.get();
  // A thousand nested groups without margins must hand the leaf's 7 by 5 up to the root unchanged.
  for (int i = 0; i < 1000; ++i) {
    auto* next = new CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutColumn);
    walk->AddCell(next, CLayoutOptions(), 1);
    walk = next;
  }
  walk->AddCell(MakeLeaf(7, 5), CLayoutOptions(), 1);
  std::unique_ptr<CGroupLayoutCell> wide(new CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow));
  // The widths add up to 100000 * 1048576, about 1.05e11, far beyond an int; the sum has to
  // saturate at INT32_MAX instead of wrapping.
  for (int i = 0; i < 100000; ++i)
    wide->AddCell(MakeLeaf(1 << 20, 1), CLayoutOptions(), 1);
  root->SetLayoutEnabled(true, true);
  wide->SetLayoutEnabled(true, true);
  EXPECT_EQ(root->GetSize(), Core::C2DSize(7, 5));
  EXPECT_EQ(wide->GetSize().GetWidth(), INT32_MAX);
}

} // namespace
