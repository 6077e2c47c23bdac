/*
 * Lays out cells in rows whose columns line up, each column being as wide as its widest displayed
 * cell. ComputeContentSize fills the column widths and row heights; Arrange then applies relative
 * sizes, hands out free space by flex, measures again where needed and places the cells. Editing
 * works at an insert position made of two iterators, one just past the current row and one inside
 * that row's cells. Edits to rows and cells end in RequestLayout, and a change to a cell's options
 * reaches the table through mRelayoutCommand.
 */
#include "Wicker/Layout/CTableLayoutCell.h"

#include <algorithm>
#include <cmath>

namespace Wicker::Layout {

namespace {

// With start 10, box 100 and size 40, the results are 10, 40 and 70 for start, centre and end. A
// size larger than the box gives a negative shift, so a centred cell sticks out on both sides.
long long AlignIn(int align, long long start, long long box, long long size) {
  switch (align) {
  case 0:
    return start;
  case 1:
    return start + (box - size) / 2;
  default:
    return start + box - size;
  }
}

} // namespace

// Unusable numbers are replaced here so that they never enter the layout sums: a NaN relative
// height becomes -1, meaning none, and a NaN, infinite or negative flex becomes 0.
CTableLayoutCell::CRow::CRow(CTableLayoutCell* table, const CTableRowOptions& options)
    : relativeHeight(std::isnan(options.relativeHeight) ? -1.0 : options.relativeHeight), height(options.height),
      flex(std::isnan(options.flex) || std::isinf(options.flex) ? 0.0 : std::max(0.0, options.flex)), mTable(table) {}

// Uses the table's mRelayoutCommand, so a row must be deleted while its table still exists.
CTableLayoutCell::CRow::~CRow() {
  for (CLayoutElement* element : cells) {
    element->options.GetOptionsChangedEvent()->RemoveListener(&mTable->mRelayoutCommand);
    if (element->cell != nullptr) {
      if (element->owned == 1)
        delete element->cell;
      else
        element->cell->SetParent(nullptr, nullptr); // a survivor keeps no link to a dead table
    }
    delete element;
  }
}

// mCellInsert has no meaning until there is a row; its users check GetCurrentRow first.
CTableLayoutCell::CTableLayoutCell(int presetWidth, int presetHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), mHSpacing(hSpacing), mVSpacing(vSpacing), mRowInsert(mRows.end()) {
  mPresetSize = Core::C2DSize(presetWidth, presetHeight);
}

CTableLayoutCell::~CTableLayoutCell() {
  for (CRow* row : mRows)
    delete row;
}

// Hidden cells are visited too; only elements without a cell are skipped.
template <class TVisit> void CTableLayoutCell::ForEachCell(TVisit visit) {
  for (CRow* row : mRows)
    for (CLayoutElement* element : row->cells)
      if (element->cell != nullptr)
        visit(*element);
}

// Compares addresses without dereferencing the argument, so a row of another table is simply not
// found.
CTableLayoutCell::CRows::iterator CTableLayoutCell::FindRow(ITableLayoutRow* row) {
  return std::find_if(mRows.begin(), mRows.end(), [row](CRow* r) { return r == row; });
}

// Hidden cells count as well, which keeps every column index used by the layout below
// mColumnCount.
void CTableLayoutCell::RecountColumns() {
  mColumnCount = 0;
  for (CRow* row : mRows)
    mColumnCount = std::max(mColumnCount, row->cellCount);
}

void CTableLayoutCell::ResetInsertPositions() {
  mRowInsert = mRows.end();
  if (!mRows.empty())
    mCellInsert = mRows.back()->cells.end();
}

// Guards against a cycle in the parent chain, which would make walks such as IsDisplayed endless.
bool CTableLayoutCell::IsAncestorOrSelf(const ILayoutCell* cell) const {
  for (const ILayoutCell* walk = this; walk != nullptr; walk = walk->GetParent())
    if (walk == cell)
      return true;
  return false;
}

ITableLayoutRow* CTableLayoutCell::AddRow(const CTableRowOptions& options) {
  auto* row = new CRow(this, options);
  // Inserting before mRowInsert leaves that iterator just past the new row, which thereby becomes
  // the current one.
  mRows.insert(mRowInsert, row);
  mCellInsert = row->cells.end();
  ++mRowCount;
  RequestLayout();
  return row;
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() {
  if (mRowInsert == mRows.begin())
    return nullptr;
  return *std::prev(mRowInsert);
}

// A null or unknown row moves the insert position before the first row. There is then no current
// row, and AddCell refuses cells until one is chosen or added.
void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row) {
  if (row == GetCurrentRow())
    return;
  auto it = FindRow(row);
  if (row == nullptr || it == mRows.end()) {
    mRowInsert = mRows.begin();
    return;
  }
  mRowInsert = std::next(it);
  mCellInsert = (*it)->cells.end();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
  auto it = row != nullptr ? FindRow(row) : mRows.end();
  if (it != mRows.end()) {
    CRow* found = *it;
    mRows.erase(it);
    --mRowCount;
    // Only a row as wide as the table can have determined the column count, so narrower ones need
    // no recount.
    if (found->cellCount >= mColumnCount)
      RecountColumns();
    delete found;
    ResetInsertPositions();
    RequestLayout();
    return;
  }
  ResetInsertPositions();
}

// Returns null for a null cell, a missing current row, a cell that already has a parent, or one
// that would contain itself. The returned options belong to the element and last only as long as
// it does.
ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) {
  CRow* row = static_cast<CRow*>(GetCurrentRow());
  if (cell == nullptr || row == nullptr || cell->HasParent() || IsAncestorOrSelf(cell))
    return nullptr;
  auto* element = new CLayoutElement(cell, options, owned);
  row->cells.insert(mCellInsert, element);
  cell->SetParent(this, &element->options);
  ++row->cellCount;
  mColumnCount = std::max(mColumnCount, row->cellCount);
  RequestLayout();
  element->options.GetOptionsChangedEvent()->AddListener(&mRelayoutCommand);
  return &element->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroyIfOwned) {
  for (CRow* row : mRows) {
    auto it = std::find_if(row->cells.begin(), row->cells.end(), [cell](CLayoutElement* e) { return e->cell == cell; });
    if (it == row->cells.end())
      continue;
    CLayoutElement* element = *it;
    bool current = row == GetCurrentRow();
    element->options.GetOptionsChangedEvent()->RemoveListener(&mRelayoutCommand);
    row->cells.erase(it);
    if (element->owned == 1 && destroyIfOwned)
      delete element->cell;
    delete element;
    --row->cellCount;
    RecountColumns();
    // mCellInsert may have pointed at the erased element, so it moves to the end of the row. If
    // another row is current, its iterator is unaffected.
    if (current)
      mCellInsert = row->cells.end();
    RequestLayout();
    return;
  }
}

// Choosing a cell also makes its row current. Null means the start of the current row, and an
// unknown cell means the end of the last row.
void CTableLayoutCell::SetInsertPosition(ILayoutCell* after) {
  if (GetInsertPosition() == after)
    return;
  if (after == nullptr) {
    if (CRow* row = static_cast<CRow*>(GetCurrentRow()))
      mCellInsert = row->cells.begin();
    return;
  }
  for (auto r = mRows.begin(); r != mRows.end(); ++r) {
    auto& cells = (*r)->cells;
    auto it = std::find_if(cells.begin(), cells.end(), [after](CLayoutElement* e) { return e->cell == after; });
    if (it != cells.end()) {
      mRowInsert = std::next(r);
      mCellInsert = std::next(it);
      return;
    }
  }
  ResetInsertPositions();
}

ILayoutCell* CTableLayoutCell::GetInsertPosition() {
  CRow* row = static_cast<CRow*>(GetCurrentRow());
  if (row == nullptr || mCellInsert == row->cells.begin())
    return nullptr;
  return (*std::prev(mCellInsert))->cell;
}

void CTableLayoutCell::Clear() {
  CRows rows;
  // The rows are moved out first, so the table no longer lists them while they are being deleted.
  rows.swap(mRows);
  for (CRow* row : rows)
    delete row;
  mRowCount = 0;
  mColumnCount = 0;
  mColumnWidths.clear();
  mRowHeights.clear();
  ResetInsertPositions();
  RequestLayout();
}

void CTableLayoutCell::SetLayoutEnabled(bool enabled, bool flush) {
  // Children are not flushed one by one; the table's own flush below covers them in one layout.
  ForEachCell([enabled](CLayoutElement& e) { e.cell->SetLayoutEnabled(enabled, false); });
  CLayoutCell::SetLayoutEnabled(enabled, flush);
}

bool CTableLayoutCell::SetNotificationsEnabled(bool on) {
  bool previous = CLayoutCell::SetNotificationsEnabled(on);
  ForEachCell([on](CLayoutElement& e) { e.cell->SetNotificationsEnabled(on); });
  return previous;
}

// With remeasure true, relative rows count as 0, because their height derives from the table's own
// and is not known yet. With false, they keep the height that Arrange gave them.
void CTableLayoutCell::ComputeContentSize(bool remeasure) {
  const long long mh = mMargin.GetWidth();
  const long long mv = mMargin.GetHeight();
  if (mColumnCount == 0) {
    // No cells: only the margins remain (a stale size would outlive the cells).
    mColumnWidths.clear();
    mRowHeights.assign(mRowCount, 0);
    mContentSize = Core::C2DSize(ClampToInt(2 * mh), ClampToInt(2 * mv));
    return;
  }
  mColumnWidths.assign(mColumnCount, 0);
  // Resized rather than refilled, so that relative rows keep their heights when remeasure is
  // false.
  mRowHeights.resize(mRowCount, 0);
  std::size_t i = 0;
  for (CRow* row : mRows) {
    bool natural = row->height < 0 && row->relativeHeight < 0.0;
    if (natural)
      mRowHeights[i] = 0;
    std::size_t j = 0;
    for (CLayoutElement* e : row->cells) {
      // A hidden cell takes no column: j stays put and the cells after it move one column to the
      // left.
      if (e->cell == nullptr || !e->cell->GetDisplay())
        continue;
      Core::C2DSize s = MeasureChild(*e, remeasure);
      mColumnWidths[j] = std::max(mColumnWidths[j], s.GetWidth());
      if (natural)
        mRowHeights[i] = std::max(mRowHeights[i], s.GetHeight());
      ++j;
    }
    if (row->height >= 0)
      mRowHeights[i] = row->height;
    else if (row->relativeHeight >= 0.0 && remeasure)
      mRowHeights[i] = 0;
    ++i;
  }
  // Widths 40, 60 and 50 with spacing 5 and margin 10 give 150 + 10 + 20 = 180. The sum is 64-bit
  // and is clamped only at the end.
  long long w = static_cast<long long>(mColumnCount - 1) * mHSpacing + 2 * mh;
  for (int cw : mColumnWidths)
    w += cw;
  long long h = static_cast<long long>(mRowCount - 1) * mVSpacing + 2 * mv;
  i = 0;
  for (CRow* row : mRows) {
    if (row->height >= 0)
      h += row->height;
    else if (row->relativeHeight < 0.0 || (row->relativeHeight != 0.0 && !remeasure))
      h += mRowHeights[i];
    ++i;
  }
  mContentSize = Core::C2DSize(ClampToInt(w), ClampToInt(h));
}

void CTableLayoutCell::Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) {
  // mOrigin and mPosition keep their old values, so the table can be placed there again once it is
  // shown.
  if (!IsDisplayed()) {
    ForEachCell([](CLayoutElement& e) { e.cell->Arrange(Core::C2DDoublePoint(0.0, 0.0), Core::C2DPoint(0, 0)); });
    return;
  }
  mOrigin = origin;
  StorePosition(position);
  // Cells may be resized several times below. Their events are held back until the end and resumed
  // only for those that had them on.
  std::vector<std::pair<ILayoutCell*, bool>> states;
  ForEachCell([&](CLayoutElement& e) { states.emplace_back(e.cell, e.cell->SetNotificationsEnabled(false)); });
  auto resume = [&states] {
    for (auto& [cell, wasOn] : states)
      if (wasOn)
        cell->SetNotificationsEnabled(true);
  };

  auto sized = [this] {
    return mColumnWidths.size() == static_cast<std::size_t>(mColumnCount) &&
           mRowHeights.size() == static_cast<std::size_t>(mRowCount);
  };
  // Rows or cells may have been added since the last measuring, and the loops below index both
  // vectors by the current counts.
  if (!sized())
    ComputeContentSize(true);
  if (!sized()) {
    resume();
    return;
  }

  const long long W = mSize.GetWidth();
  const long long H = mSize.GetHeight();
  const long long mh = mMargin.GetWidth();
  const long long mv = mMargin.GetHeight();

  // Relative sizes and the column flexes.
  std::vector<double> columnFlex(mColumnCount, 0.0);
  double rowFlex = 0.0;
  bool changed = false;
  std::size_t i = 0;
  for (CRow* row : mRows) {
    // A fixed height wins over a relative one. With H 220, a margin of 10 and a fraction of 0.5,
    // the row gets 100.
    if (row->relativeHeight >= 0.0 && row->height < 0) {
      int rh = TruncateToInt(static_cast<double>(H - 2 * mv) * row->relativeHeight);
      changed = changed || rh != mRowHeights[i];
      mRowHeights[i] = rh;
    }
    std::size_t j = 0;
    for (CLayoutElement* e : row->cells) {
      if (e->cell == nullptr || !e->cell->GetDisplay())
        continue;
      Core::C2DSize scaled = GetScaledSize(e->cell);
      Core::C2DSize wanted = scaled;
      if (e->options.RelativeWidth() >= 0.0)
        wanted.SetWidth(TruncateToInt(static_cast<double>(W - 2 * mh) * e->options.RelativeWidth()));
      if (e->options.RelativeHeight() >= 0.0)
        wanted.SetHeight(TruncateToInt(mRowHeights[i] * e->options.RelativeHeight()));
      if (wanted != scaled) {
        SetScaledSize(e->cell, wanted);
        changed = true;
      }
      // The largest flex among its cells stands for the whole column.
      columnFlex[j] = std::max(columnFlex[j], e->options.Flex());
      ++j;
    }
    rowFlex += row->flex;
    ++i;
  }
  if (changed)
    ComputeContentSize(false);

  // Free height to the rows by flex, then free width to the cells by flex.
  bool later = false;
  if (H != mContentSize.GetHeight()) {
    double m = rowFlex != 0.0 ? static_cast<double>(H - mContentSize.GetHeight()) / rowFlex : 0.0;
    double carry = 0.0;
    i = 0;
    for (CRow* row : mRows) {
      if (row->flex != 0.0) {
        // The carry passes each rounding error on, so no pixel is lost: 10 pixels over three rows
        // of flex 1 are shared as 3, 4 and 3.
        carry += m * row->flex;
        int d = RoundToInt(carry);
        carry -= d;
        mRowHeights[i] = ClampToInt(static_cast<long long>(mRowHeights[i]) + d);
        later = later || d != 0;
      }
      ++i;
    }
  }
  double totalColumnFlex = 0.0;
  for (double f : columnFlex)
    totalColumnFlex += f;
  // Negative when the content is wider than the table, in which case flexible cells shrink.
  double u = totalColumnFlex != 0.0 ? static_cast<double>(W - mContentSize.GetWidth()) / totalColumnFlex : 0.0;
  i = 0;
  for (CRow* row : mRows) {
    double carry = 0.0;
    std::size_t j = 0;
    for (CLayoutElement* e : row->cells) {
      if (e->cell == nullptr || !e->cell->GetDisplay())
        continue;
      Core::C2DSize scaled = GetScaledSize(e->cell);
      Core::C2DSize wanted = scaled;
      double flex = e->options.Flex();
      if (flex != 0.0 && columnFlex[j] != 0.0) {
        carry += u * flex;
        int d = RoundToInt(carry);
        carry -= d;
        // The cell's share of the free width is added to its part of the column width. With 100
        // free, flexes 1 and 3 and widths 40 and 60, u is 25 and the cells get 65 and 135.
        wanted.SetWidth(ClampToInt(static_cast<long long>(d) + RoundToInt(mColumnWidths[j] * flex / columnFlex[j])));
      }
      if (e->options.RelativeHeight() >= 0.0)
        wanted.SetHeight(TruncateToInt(mRowHeights[i] * e->options.RelativeHeight()));
      if (wanted != scaled) {
        SetScaledSize(e->cell, wanted);
        later = true;
      }
      ++j;
    }
    ++i;
  }
  if (later)
    ComputeContentSize(false);

  // Placement in content-area coordinates.
  double e = GetEffectiveScaling();
  long long y = 0;
  long long x = 0;
  // Both heights include the margins, so their difference is the true free space: 200 against 140
  // starts a centred table at 30.
  if (mContentSize.GetHeight() != H)
    y = mVAlign == 1 ? (H - mContentSize.GetHeight()) / 2 : mVAlign == 2 ? H - mContentSize.GetHeight() : 0;
  if (mContentSize.GetWidth() != W)
    x = mHAlign == 1 ? (W - mContentSize.GetWidth()) / 2 : mHAlign == 2 ? W - mContentSize.GetWidth() : 0;
  i = 0;
  for (CRow* row : mRows) {
    long long cx = x;
    std::size_t j = 0;
    for (CLayoutElement* el : row->cells) {
      if (el->cell == nullptr)
        continue;
      if (!el->cell->GetDisplay()) {
        el->cell->Arrange(Core::C2DDoublePoint(0.0, 0.0), Core::C2DPoint(0, 0));
        continue;
      }
      Core::C2DSize s = GetScaledSize(el->cell);
      long long px = AlignIn(el->options.GetHAlign(), cx, mColumnWidths[j], s.GetWidth());
      long long py = AlignIn(el->options.GetVAlign(), y, mRowHeights[i], s.GetHeight());
      Core::C2DPoint p(ClampToInt(px), ClampToInt(py));
      // The origin uses the full position, while the stored y is relative to the row: a cell at 58
      // in a row starting at 50 stores 8.
      el->cell->Arrange(ComputeChildOrigin(origin, p, e), Core::C2DPoint(p.GetX(), ClampToInt(py - y)));
      cx += static_cast<long long>(mColumnWidths[j]) + mHSpacing;
      ++j;
    }
    y += static_cast<long long>(mRowHeights[i]) + mVSpacing;
    ++i;
  }
  resume();
}

} // namespace Wicker::Layout
