#pragma once

#include "Wicker/Core/TCommand.h"
#include "Wicker/Layout/CLayoutCell.h"

namespace Wicker::Layout {

/// What every group shares: margins on both sides, a preset size for the axes
/// that do not follow the content, internal alignment of the content inside a
/// larger cell, the content size and the child measuring and sizing helpers.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
public:
  CBaseGroupLayoutCell(int hMargin, int vMargin);

  void UpdateSize() override;

  void SetAutoWidth(bool on) override;
  void SetAutoHeight(bool on) override;
  void SetPresetSize(Core::C2DSize size) override;
  void SetInternalAlign(int horizontal, int vertical) override;
  void SetInternalHAlign(int align) override;
  int GetInternalHAlign() const override { return mHAlign; }
  void SetInternalVAlign(int align) override;
  int GetInternalVAlign() const override { return mVAlign; }
  void SetHMargin(int margin) override;
  int GetHMargin() const override { return mMargin.GetWidth(); }
  void SetVMargin(int margin) override;
  int GetVMargin() const override { return mMargin.GetHeight(); }

  /// Sets both auto flags; lays out again when either changed.
  virtual void SetAutoSize(bool on);
  Core::C2DSize GetContentSize() const { return mContentSize; }
  Core::C2DSize GetPresetSize() const { return mPresetSize; }

  /// The child's size times its own scaling, rounded; (0, 0) for null.
  static Core::C2DSize GetScaledSize(ILayoutCell* child);
  /// Sets the child's size to scaled / its own scaling, rounded ((0, 0) for a
  /// scaling of 0 or less); nothing for null.
  static void SetScaledSize(ILayoutCell* child, Core::C2DSize scaled);

protected:
  /// The natural size of the content, margins included, into mContentSize.
  virtual void ComputeContentSize(bool remeasure) = 0;
  /// The child's scaled size as it counts for the content; a relatively sized
  /// axis counts only its minimum when remeasuring.
  virtual Core::C2DSize MeasureChild(const CLayoutElement& element, bool remeasure);
  Core::C2DDoublePoint ComputeChildOrigin(Core::C2DDoublePoint cellOrigin, Core::C2DPoint childPosition,
                                          double effectiveScaling) const;
  void OnOptionsChanged() { RequestLayout(); }

  Core::TCommand<CBaseGroupLayoutCell> mRelayoutCommand;
  Core::C2DSize mMargin;
  Core::C2DSize mPresetSize;
  int mHAlign = 0;
  int mVAlign = 0;
  bool mAutoWidth = true;
  bool mAutoHeight = true;
  Core::C2DSize mContentSize;
};

} // namespace Wicker::Layout
