/*
 * Checks how a group cell sizes and places its children in rows, columns and stacks by comparing
 * exact numbers after a layout. Most tests wrap a group in a CScene, add leaves, call Lay and then
 * read widths and positions by child index. Two tests use bare groups instead, for content sizes
 * and for insertion and removal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LayoutTestCells.h"

using namespace Wicker;
using namespace Wicker::Layout;
using namespace Wicker::Layout::Testing;

namespace {

struct CScene {
  std::unique_ptr<CGroupLayoutCell> group;
  // Borrowed pointers in order of adding, for the index accessors; a leaf passed straight to
  // group->AddCell is not listed.
  std::vector<CGroupLayoutCell*> children;
  void Add(int w, int h, const CLayoutOptions& o = CLayoutOptions()) {
    CGroupLayoutCell* leaf = MakeLeaf(w, h);
    group->AddCell(leaf, o, 1);
    children.push_back(leaf);
  }
  void Lay() { group->SetLayoutEnabled(true, true); }
  int Width(int i) const { return children[i]->GetSize().GetWidth(); }
  // Counts from inside the margins: the reflow test has a margin of 2, yet its first child reads
  // 0.
  int X(int i) const { return children[i]->GetPosition().GetX(); }
  int Y(int i) const { return children[i]->GetPosition().GetY(); }
};

// The running total is rounded, not the single share: 10 / 3 gives edges 3.33, 6.67 and 10,
// rounded 3, 7 and 10, so widths 3, 4 and 3. Spacing flex 1 makes four shares of 2.5: edges round
// to 3, 5 and 8, and the 2 left over widen both gaps from 4 to 5.
TEST(GroupLayoutCellTest, FlexSharesCarryTheirRounding) {
  struct {
    double spacingFlex;
    std::vector<int> widths;
  } cases[] = {{0.0, {3, 4, 3}}, {1.0, {3, 2, 3}}};
  for (auto& c : cases) {
    // Free space 10 beside three empty flexible children and spacing 4.
    CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(18, 10, 0, 0, 4, kLayoutRow)), {}};
    s.group->SetSpacingFlex(c.spacingFlex);
    for (int i = 0; i < 3; ++i)
      s.Add(0, 10, Flex(1));
    s.Lay();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(s.Width(i), c.widths[i]) << c.spacingFlex << " child " << i;
    if (c.spacingFlex != 0.0) {
      EXPECT_DOUBLE_EQ(s.group->GetCurrentSpacing(), 5.0);
      EXPECT_EQ(s.X(2), 3 + 5 + 2 + 5);
    }
  }
}

// The children ask for 80 in a box of 50; the missing 30 is split by equal flex, so both shrink
// from 40 to 25.
TEST(GroupLayoutCellTest, ContentTooWideShrinksFlexibleChildren) {
  CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(50, 10, 0, 0, 0, kLayoutRow)), {}};
  s.Add(40, 10, Flex(1));
  s.Add(40, 10, Flex(1));
  s.Lay();
  EXPECT_EQ(s.Width(0), 25);
  EXPECT_EQ(s.Width(1), 25);
  EXPECT_EQ(s.X(1), 25);
}

// Stacked children do not compete for room. Child 0 grows by half of what is free on both axes: 20
// + 0.5 * 80 = 60 and 20 + 0.5 * 40 = 40.
TEST(GroupLayoutCellTest, StackChildGrowsByItsShare) {
  CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(100, 60, 0, 0, 0, kLayoutStack)), {}};
  s.Add(20, 20, Flex(0.5f));
  s.Add(10, 10, Flex(1));
  s.Lay();
  EXPECT_EQ(s.children[0]->GetSize(), Core::C2DSize(60, 40));
  EXPECT_EQ(s.children[1]->GetSize(), Core::C2DSize(100, 60));
}

TEST(GroupLayoutCellTest, RelativeWidthTruncatesTheInnerWidth) {
  CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(210, 20, 5, 0, 0, kLayoutRow)), {}};
  CLayoutOptions half;
  half.SetRelativeWidth(0.5f);
  s.Add(10, 10, half);
  s.Lay();
  // Half of the inner width, 210 - 2 * 5 = 200, whatever the leaf's own 10.
  EXPECT_EQ(s.Width(0), 100);
  // Its own request keeps the width its parent assigned.
  s.children[0]->SetPresetSize(Core::C2DSize(30, 12));
  EXPECT_EQ(s.Width(0), 100);
}

TEST(GroupLayoutCellTest, PlacementTable) {
  struct {
    const char* name;
    ELayoutType type;
    int hAlign;
    bool reverse;
    // Halves round down: (101 - 50) / 2 starts the centred row at 25, and (101 - 20) / 2 puts the
    // column at 40. The column's content is 30 high in a box of 20, yet it starts at 0 and not at
    // -5.
    int x0, y0, x1, y1;
  } cases[] = {
      // Row 101 x 20, two children 20 x 10 with spacing 10: content 50.
      {"row left", kLayoutRow, 0, false, 0, 5, 30, 5},    {"row centred", kLayoutRow, 1, false, 25, 5, 55, 5},
      {"row right", kLayoutRow, 2, false, 51, 5, 81, 5},  {"row reversed", kLayoutRow, 0, true, 30, 5, 0, 5},
      {"column", kLayoutColumn, 0, false, 40, 0, 40, 20}, {"stack", kLayoutStack, 0, false, 40, 5, 40, 5},
  };
  for (auto& c : cases) {
    CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(101, 20, 0, 0, 10, c.type)), {}};
    s.group->SetInternalHAlign(c.hAlign);
    s.group->SetReverseOrder(c.reverse);
    s.Add(20, 10);
    s.Add(20, 10);
    s.Lay();
    EXPECT_EQ(s.X(0), c.x0) << c.name;
    EXPECT_EQ(s.Y(0), c.y0) << c.name;
    EXPECT_EQ(s.X(1), c.x1) << c.name;
    EXPECT_EQ(s.Y(1), c.y1) << c.name;
  }
}

TEST(GroupLayoutCellTest, OriginsAddMarginsOffsetAndScaling) {
  CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(100, 40, 5, 3, 0, kLayoutRow)), {}};
  CLayoutOptions top;
  // Without centring, y is just 50 + 2 * 3 = 56.
  top.SetVAlign(0);
  s.Add(10, 10, top);
  s.Add(10, 10, top);
  s.group->SetOffset(Core::C2DVector(7, 0));
  s.group->SetScaling(2.0);
  s.Lay();
  s.group->SetOrigin(Core::C2DDoublePoint(100.0, 50.0));
  // Child 1 sits at content x 10; scaled: 100 + 2 * (5 + 10) + 7.
  EXPECT_DOUBLE_EQ(s.children[1]->GetOrigin().x, 137.0);
  EXPECT_DOUBLE_EQ(s.children[1]->GetOrigin().y, 56.0);
}

TEST(GroupLayoutCellTest, ContentSizes) {
  std::unique_ptr<CGroupLayoutCell> empty(new CGroupLayoutCell(0, 0, 4, 3, 2, kLayoutRow));
  empty->SetLayoutEnabled(true, true);
  // An empty row keeps its horizontal margins, 2 * 4, but has no height despite the vertical
  // margin of 3.
  EXPECT_EQ(empty->GetSize(), Core::C2DSize(8, 0));
  std::unique_ptr<CGroupLayoutCell> row(new CGroupLayoutCell(0, 0, 4, 3, 2, kLayoutRow));
  CLayoutOptions placed;
  placed.SetXPosition(50);
  row->AddCell(MakeLeaf(10, 6), CLayoutOptions(), 1);
  row->AddCell(MakeLeaf(10, 6), placed, 1);
  row->SetLayoutEnabled(true, true);
  // The explicit position counts from the corner: 50 + 10, then the margin.
  EXPECT_EQ(row->GetSize(), Core::C2DSize(64, 12));
}

// Three children and two gaps fill 140, the inner width of 144 - 2 * 2; a fourth would need 190.
// The second line starts at 20 + 3 = 23, a gap equal to the vertical margin, not to the spacing of
// 10.
TEST(GroupLayoutCellTest, ReflowBreaksFiveChildrenIntoThreeAndTwo) {
  CScene s{std::unique_ptr<CGroupLayoutCell>(new CGroupLayoutCell(0, 0, 2, 3, 10, kLayoutRow)), {}};
  s.group->SetMaxSize(Core::C2DSize(144, -1));
  s.group->SetReflow(true);
  for (int i = 0; i < 5; ++i)
    s.Add(40, 20);
  s.Lay();
  EXPECT_EQ(s.group->GetContentSize(), Core::C2DSize(140 + 4, 20 + 3 + 20 + 6));
  int xs[] = {0, 50, 100, 0, 50};
  int ys[] = {0, 0, 0, 23, 23};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.X(i), xs[i]) << i;
    EXPECT_EQ(s.Y(i), ys[i]) << i;
  }
}

TEST(GroupLayoutCellTest, InsertPositionAndRemoval) {
  std::unique_ptr<CGroupLayoutCell> row(new CGroupLayoutCell(0, 0, 0, 0, 0, kLayoutRow));
  CGroupLayoutCell* a = MakeLeaf(1, 1);
  CGroupLayoutCell* b = MakeLeaf(2, 1);
  CGroupLayoutCell* c = MakeLeaf(4, 1);
  row->AddCell(a, CLayoutOptions(), 1);
  row->AddCell(c, CLayoutOptions(), 1);
  row->SetInsertPosition(a);
  row->AddCell(b, CLayoutOptions(), 1);
  // The insert position moves on to the cell just added.
  EXPECT_EQ(row->GetInsertPosition(), b);
  row->SetLayoutEnabled(true, true);
  EXPECT_EQ(b->GetPosition().GetX(), 1);
  EXPECT_EQ(c->GetPosition().GetX(), 3);
  b->Detach();
  EXPECT_FALSE(b->HasParent());
  // A detached cell belongs to the caller. The row then measures 1 + 4 = 5 with no further layout
  // call here.
  delete b;
  EXPECT_EQ(row->GetSize().GetWidth(), 5);
  row->Clear();
  // Adding again checks that neither the deleted b, once the insert position, nor the cleared
  // cells get in the way.
  row->AddCell(MakeLeaf(1, 1), CLayoutOptions(), 1);
  EXPECT_EQ(row->GetCellCount(), 1u);
}

TEST(GroupLayoutCellTest, OptionChangesLayOutAgainAndBadValuesAreIgnored) {
  CScene s{std::unique_ptr<CGroupLayoutCell>(MakeBox(100, 10, 0, 0, 0, kLayoutRow)), {}};
  s.Add(10, 10);
  ILayoutOptions* options = s.group->AddCell(MakeLeaf(10, 10), CLayoutOptions(), 1);
  s.Lay();
  // The returned options stay tied to the added cell: the change takes effect without another Lay,
  // and the second leaf takes the 90 beside the first.
  options->SetFlex(1);
  EXPECT_EQ(s.group->GetContentSize().GetWidth(), 100);
  options->SetFlex(std::numeric_limits<float>::quiet_NaN());
  options->SetFlex(-3);
  // After both bad values the flex reads 0, not the earlier 1.
  EXPECT_EQ(options->GetFlex(), 0.0f);
}

} // namespace
