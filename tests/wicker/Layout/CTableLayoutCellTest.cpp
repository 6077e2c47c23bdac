/*
 * Checks how a table turns rows of cells into shared column widths, row heights and positions. A
 * test opens a row with AddRow, fills it with AddCell, which appends to the current row, and
 * enables layout at the end to get one finished pass. Columns are as wide as their widest cell,
 * while a row's height can come from its cells, a fixed value, a share of the table or flexible
 * space. Later tests remove rows and cells, or move the insert position, and expect the table to
 * follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LayoutTestCells.h"
#include "Wicker/Layout/CTableLayoutCell.h"

using namespace Wicker;
using namespace Wicker::Layout;
using namespace Wicker::Layout::Testing;

namespace {

// A height of -1 means no fixed height, and a relative value of -1 means no relative height. A
// relative value of 0 is different: such a row starts from nothing and lives on its flex share.
CTableRowOptions Row(double relative, int height, double flex) {
  return {relative, height, flex};
}

// Pins a cell to the left and top of its slot, so a position read back is the offset of the slot,
// however much larger the column or row is.
CLayoutOptions TopLeft() {
  CLayoutOptions o;
  o.SetHAlign(0);
  o.SetVAlign(0);
  return o;
}

TEST(TableLayoutCellTest, RowsOfTwoAndThreeGiveThreeColumns) {
  CTableLayoutCell table(0, 0, 2, 1, 5, 3);
  // The unique_ptr keeps the cell after the refusal, so a failed AddCell must not delete it even
  // though 1 is passed.
  std::unique_ptr<CGroupLayoutCell> orphan(MakeLeaf(1, 1));
  EXPECT_EQ(table.AddCell(orphan.get(), CLayoutOptions(), 1), nullptr) << "no row yet";
  EXPECT_FALSE(orphan->HasParent());
  table.AddRow({});
  table.AddCell(MakeLeaf(10, 4), TopLeft(), 1);
  table.AddCell(MakeLeaf(20, 6), TopLeft(), 1);
  table.AddRow({});
  table.AddCell(MakeLeaf(15, 8), TopLeft(), 1);
  table.AddCell(MakeLeaf(5, 2), TopLeft(), 1);
  CGroupLayoutCell* last = MakeLeaf(7, 2);
  table.AddCell(last, TopLeft(), 1);
  table.SetLayoutEnabled(true, true);
  EXPECT_EQ(table.GetColumnCount(), 3);
  // Each column takes its widest cell: max(10, 15), max(20, 5) and 7, which only the second row
  // has.
  EXPECT_EQ(table.GetColumnWidths(), (std::vector<int>{15, 20, 7}));
  EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{6, 8}));
  EXPECT_EQ(table.GetSize(), Core::C2DSize(15 + 20 + 7 + 2 * 5 + 4, 6 + 8 + 3 + 2));
  EXPECT_EQ(last->GetPosition(), Core::C2DPoint(15 + 5 + 20 + 5, 0)) << "positions are relative to the row";
  // The origin is relative to the table: top margin 1, first row 6, row spacing 3, so 10. The
  // position above stays 0 because it is measured from the row.
  EXPECT_DOUBLE_EQ(last->GetOrigin().y, 1 + 6 + 3);
}

TEST(TableLayoutCellTest, HiddenCellTakesNoColumn) {
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  table.AddRow({});
  CGroupLayoutCell* hidden = MakeLeaf(50, 5);
  CGroupLayoutCell* after = MakeLeaf(10, 5);
  table.AddCell(MakeLeaf(10, 5), TopLeft(), 1);
  table.AddCell(hidden, TopLeft(), 1);
  table.AddCell(after, TopLeft(), 1);
  hidden->SetDisplay(false);
  table.SetLayoutEnabled(true, true);
  EXPECT_EQ(after->GetPosition().GetX(), 10);
  // Column 1 belongs to the third cell, since the hidden one is skipped when columns are numbered;
  // otherwise the width here would come from the hidden 50.
  EXPECT_EQ(table.GetColumnWidths()[1], 10);
}

// Traced: (220 - 2 * 10) * 0.5 = 100. Flex 1 and 2 split 10 into 3.33 and 6.67, rounded to 3 and
// 7. Two rows of 50 * 0.2 = 10 leave 30 free, so each gains 15 and ends at 25.
TEST(TableLayoutCellTest, RowHeightsTable) {
  struct {
    const char* name;
    int tableHeight, vMargin;
    std::vector<CTableRowOptions> rows;
    std::vector<int> heights;
  } cases[] = {
      {"fifty percent", 220, 10, {Row(0.5, -1, 0), Row(-1, -1, 0)}, {100, 12}},
      {"fixed keeps its height", 100, 0, {Row(-1, 5, 0), Row(-1, -1, 0)}, {5, 12}},
      {"flex 1 and 2 over 10", 10, 0, {Row(0, -1, 1), Row(0, -1, 2)}, {3, 7}},
      {"relative rows share 30 free", 50, 0, {Row(0.2, -1, 1), Row(0.2, -1, 1)}, {25, 25}},
      // A flexible row without a relative height gets its share only for
      // the pass: the content size brings it back to its tallest cell.
      {"flex alone keeps the cell's height", 50, 0, {Row(-1, -1, 1), Row(-1, -1, 0)}, {12, 12}},
  };
  for (auto& c : cases) {
    CTableLayoutCell table(50, c.tableHeight, 0, c.vMargin, 0, 0);
    // Without this the table would follow its content, and tableHeight would not define the space
    // to share.
    table.SetAutoSize(false);
    for (auto& r : c.rows) {
      table.AddRow(r);
      table.AddCell(MakeLeaf(10, 12), TopLeft(), 1);
    }
    table.SetLayoutEnabled(true, true);
    EXPECT_EQ(table.GetRowHeights(), c.heights) << c.name;
  }
}

TEST(TableLayoutCellTest, FlexibleCellTakesItsColumnAndTheFreeWidth) {
  CTableLayoutCell table(100, 20, 0, 0, 0, 0);
  table.SetAutoSize(false);
  table.AddRow({});
  CGroupLayoutCell* fixed = MakeLeaf(30, 10);
  CGroupLayoutCell* flexible = MakeLeaf(20, 10);
  table.AddCell(fixed, TopLeft(), 1);
  table.AddCell(flexible, Flex(1), 1);
  table.SetLayoutEnabled(true, true);
  // The columns need 30 + 20, which leaves 50 of the 100 for the only flexible cell.
  EXPECT_EQ(flexible->GetSize().GetWidth(), 20 + 50);
}

TEST(TableLayoutCellTest, RemovingTheLastRowLowersTheHeight) {
  CTableLayoutCell table(0, 0, 0, 0, 0, 4);
  table.AddRow({});
  table.AddCell(MakeLeaf(10, 10), TopLeft(), 1);
  ITableLayoutRow* second = table.AddRow({});
  table.AddCell(MakeLeaf(10, 7), TopLeft(), 1);
  table.SetLayoutEnabled(true, true);
  // 10 + 4 + 7; removing the second row must take its spacing away too, leaving 10 and not 14.
  EXPECT_EQ(table.GetSize().GetHeight(), 21);
  second->Remove();
  EXPECT_EQ(table.GetSize().GetHeight(), 10);
  EXPECT_EQ(table.GetRowCount(), 1);
  table.Clear();
  EXPECT_EQ(table.GetSize(), Core::C2DSize(0, 0));
  EXPECT_EQ(table.GetCurrentRow(), nullptr);
}

TEST(TableLayoutCellTest, InsertPositionsFollowTheirRow) {
  CTableLayoutCell table(0, 0, 0, 0, 0, 0);
  ITableLayoutRow* first = table.AddRow({});
  CGroupLayoutCell* a = MakeLeaf(1, 1);
  table.AddCell(a, TopLeft(), 1);
  table.AddRow({});
  table.AddCell(MakeLeaf(1, 1), TopLeft(), 1);
  // The second row is current at this point; choosing a cell as insert position makes that cell's
  // row current again.
  table.SetInsertPosition(a);
  EXPECT_EQ(table.GetCurrentRow(), first);
  CGroupLayoutCell* b = MakeLeaf(2, 1);
  table.AddCell(b, TopLeft(), 1);
  EXPECT_EQ(table.GetInsertPosition(), b) << "later cells follow the one just inserted";
  table.SetInsertPosition(nullptr);
  EXPECT_EQ(table.GetInsertPosition(), nullptr);
  table.SetLayoutEnabled(true, true);
  EXPECT_EQ(table.GetColumnCount(), 2);
  // b was placed right after a, whose width is 1.
  EXPECT_EQ(b->GetPosition().GetX(), 1);
  table.RemoveCell(b, true);
  // Only the first row had a second cell, so the column disappears with b, without another call to
  // enable layout.
  EXPECT_EQ(table.GetColumnCount(), 1);
}

} // namespace
