#pragma once

#include <list>
#include <vector>

#include "Wicker/Layout/CBaseGroupLayoutCell.h"

namespace Wicker::Layout {

/// A row of a table, as its creator holds it.
class ITableLayoutRow {
public:
  /// Asks the owning table to remove (and destroy) this row.
  virtual void Remove() = 0;
  virtual ~ITableLayoutRow() = default;
};

/// How a row takes its height: a fraction of the table's inner height
/// (negative: none), a fixed height (negative: none) and a share of free
/// height. NaN and negative flex are taken as "none" and 0.
struct CTableRowOptions {
  double relativeHeight = -1.0;
  int height = -1;
  double flex = 0.0;
};

/// Child cells in rows and columns: the i-th displayed cell of every row is
/// in column i. Columns are as wide as their widest cell, rows as tall as
/// their tallest unless fixed or relative; rows and columns take free space
/// by flex with carried rounding. Cells are added to the current row.
class CTableLayoutCell : public CBaseGroupLayoutCell {
public:
  CTableLayoutCell(int presetWidth, int presetHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
  ~CTableLayoutCell() override;

  /// Inserts a row before the row insertion position and makes it current.
  ITableLayoutRow* AddRow(const CTableRowOptions& options);
  /// Removes and destroys a row of this table (nothing else for another).
  virtual void RemoveRow(ITableLayoutRow* row);
  /// Null or a foreign row: no current row until the next AddRow.
  virtual void SetCurrentRow(ITableLayoutRow* row);
  virtual ITableLayoutRow* GetCurrentRow();

  void Clear() override;
  void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) override;
  void SetLayoutEnabled(bool enabled, bool flush) override;
  bool SetNotificationsEnabled(bool on) override;

  /// Null without a current row (and for null, parented or ancestor cells).
  ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) override;
  void RemoveCell(ILayoutCell* cell, bool destroyIfOwned) override;
  void SetInsertPosition(ILayoutCell* after) override;
  ILayoutCell* GetInsertPosition() override;

  int GetColumnCount() const { return mColumnCount; }
  int GetRowCount() const { return mRowCount; }
  const std::vector<int>& GetColumnWidths() const { return mColumnWidths; }
  const std::vector<int>& GetRowHeights() const { return mRowHeights; }

protected:
  void ComputeContentSize(bool remeasure) override;

private:
  class CRow : public ITableLayoutRow {
  public:
    CRow(CTableLayoutCell* table, const CTableRowOptions& options);
    ~CRow() override;
    void Remove() override { mTable->RemoveRow(this); }

    std::list<CLayoutElement*> cells;
    double relativeHeight;
    int height;
    double flex;
    int cellCount = 0;

  private:
    CTableLayoutCell* mTable;
  };
  using CRows = std::list<CRow*>;

  template <class TVisit> void ForEachCell(TVisit visit);
  CRows::iterator FindRow(ITableLayoutRow* row);
  void RecountColumns();
  void ResetInsertPositions();
  bool IsAncestorOrSelf(const ILayoutCell* cell) const;

  int mHSpacing;
  int mVSpacing;
  int mColumnCount = 0;
  int mRowCount = 0;
  std::vector<int> mColumnWidths;
  std::vector<int> mRowHeights;
  CRows mRows;
  std::list<CLayoutElement*>::iterator mCellInsert;
  CRows::iterator mRowInsert;
};

} // namespace Wicker::Layout
