#pragma once

#include <functional>
#include <list>

#include "Wicker/Layout/CBaseGroupLayoutCell.h"

namespace Wicker::Layout {

/// The general container: an ordered list of children laid out as a row, a
/// column or a stack, with spacing (optionally widened by a spacing flex),
/// flex shares distributed with carried rounding, relative sizes, explicit
/// positions, alignment, reflow into several lines and reverse order.
///
/// Child positions are relative to the content area inside the margins;
/// explicit positions in the options are measured from the group's corner.
class CGroupLayoutCell : public CBaseGroupLayoutCell {
public:
  CGroupLayoutCell(Core::C2DSize presetSize, int hMargin, int vMargin, int spacing, ELayoutType type);
  CGroupLayoutCell(int presetWidth, int presetHeight, int hMargin, int vMargin, int spacing, ELayoutType type);
  ~CGroupLayoutCell() override;

  void Clear() override;
  void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) override;
  void SetLayoutEnabled(bool enabled, bool flush) override;
  bool SetNotificationsEnabled(bool on) override;

  ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) override;
  void RemoveCell(ILayoutCell* cell, bool destroyIfOwned) override;
  void SetInsertPosition(ILayoutCell* after) override;
  ILayoutCell* GetInsertPosition() override;

  void SetLayoutType(ELayoutType type);
  ELayoutType GetLayoutType() const { return mType; }
  void SetSpacing(int spacing);
  int GetSpacing() const { return mSpacing; }
  void SetSpacingFlex(double flex);
  void SetReflow(bool on);
  bool GetReflow() const { return mReflow; }
  void SetReverseOrder(bool on);
  /// The gap in use: the spacing, or the spacing widened by the spacing flex.
  double GetCurrentSpacing() const { return mCurrentSpacing; }
  std::size_t GetCellCount() const { return mElements.size(); }

protected:
  void ComputeContentSize(bool remeasure) override;

private:
  using CElements = std::list<CLayoutElement*>;
  /// Visits the elements that have a cell, in layout order.
  void ForEach(const std::function<void(CLayoutElement&)>& visit);
  int NextGap(double& carry) const;
  void ComputeLineContent(bool vertical, bool remeasure);
  void ComputeReflowContent(bool vertical, bool remeasure);
  void ComputeStackContent(bool remeasure);
  void DistributeLine(bool vertical, double totalFlex);
  void DistributeStack(double totalFlex);
  void PlaceLine(bool vertical, Core::C2DDoublePoint origin, double e);
  void PlaceStack(Core::C2DDoublePoint origin, double e);
  void PlaceReflow(bool vertical, Core::C2DDoublePoint origin, double e);
  bool IsAncestorOrSelf(const ILayoutCell* cell) const;

  CElements mElements;
  CElements::iterator mInsert;
  int mSpacing;
  double mSpacingFlex = 0.0;
  double mCurrentSpacing;
  ELayoutType mType;
  bool mReflow = false;
  bool mReverse = false;
};

} // namespace Wicker::Layout
