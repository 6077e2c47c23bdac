#pragma once

#include "Wicker/Core/CDirty.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::Layout {

/// Rounds half away from zero into the int range (NaN gives 0).
int RoundToInt(double value);
/// Truncates toward zero into the int range (NaN gives 0).
int TruncateToInt(double value);
/// Clamps a 64-bit sum into the int range.
int ClampToInt(long long value);

/// The common state of every cell: size with limits and fixed axes, position,
/// origin, offset, display, scaling, the two change events and the layout and
/// notification switches. Starts with layout disabled and size dirty.
class CLayoutCell : public virtual ILayoutCell {
public:
  /// One child of a group: the cell, its options and whether the group owns it.
  class CLayoutElement {
  public:
    CLayoutElement(ILayoutCell* c, const CLayoutOptions& o, int own) : cell(c), options(o), owned(own) {}
    ILayoutCell* cell;
    CLayoutOptions options;
    int owned;
  };

  CLayoutCell();
  CLayoutCell(const CLayoutCell&) = delete;
  CLayoutCell& operator=(const CLayoutCell&) = delete;
  ~CLayoutCell() override = default;

  Core::C2DSize GetSize() override { return mSize; }
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSizeChanged; }
  void SetSize(Core::C2DSize size) override;

  void Relayout() override { SetOrigin(mOrigin); }
  void SetOrigin(Core::C2DDoublePoint origin) override;
  bool HasParent() const override { return mParent != nullptr; }
  void SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) override;
  void Detach() override;
  void SetDisplay(bool display) override;
  bool GetDisplay() const override { return mDisplay; }
  bool IsDisplayed() const override;
  void SetScaling(double scaling) override;
  double GetScaling() const override { return mScaling; }
  double GetEffectiveScaling() const override;
  void SetLayoutEnabled(bool enabled, bool flush) override;
  bool IsLayoutEnabled() const override { return mLayoutEnabled; }
  void RequestLayout() override;
  bool SetNotificationsEnabled(bool on) override;
  Core::C2DPoint GetPosition() const override { return mPosition; }
  Core::IEventProvider* GetPositionChangedEvent() override { return &mPositionChanged; }
  void SetFixedSize(Core::C2DSize size) override;
  void SetFixedHeight(Core::C2DSize size) override;
  void SetFixedWidth(Core::C2DSize size) override;
  void SetMaxSize(Core::C2DSize size) override;
  Core::C2DSize GetMaxSize() const override { return mMaxSize; }
  void SetMinSize(Core::C2DSize size) override;
  Core::C2DSize GetMinSize() const override { return mMinSize; }
  Core::C2DVector GetOffset() const override { return mOffset; }
  void SetOffset(Core::C2DVector offset) override;
  IGroupLayoutCell* GetParent() const override { return mParent; }

  /// Where the cell was last placed, in the enclosing widget's coordinates.
  Core::C2DDoublePoint GetOrigin() const { return mOrigin; }
  bool IsSizeDirty() const { return mSizeDirty.IsDirty(); }

protected:
  virtual void OnSizeConstraintChanged();
  virtual void OnOffsetChanged();

  /// Stores the position, firing its event on a change; clears offset dirty.
  void StorePosition(Core::C2DPoint position);
  bool IsWidthFixed() const { return mWidthFixed; }
  bool IsHeightFixed() const { return mHeightFixed; }

  Core::CDirty mSizeDirty;
  Core::CDirty mOffsetDirty;
  Core::C2DVector mOffset;
  Core::C2DDoublePoint mOrigin;
  Core::C2DPoint mPosition;
  Core::C2DSize mSize;
  Core::C2DPoint mPositionSnapshot;
  Core::C2DSize mSizeSnapshot;
  IGroupLayoutCell* mParent = nullptr;
  ILayoutOptions* mElementOptions = nullptr;
  Core::CEventProvider mSizeChanged;
  Core::CEventProvider mPositionChanged;
  bool mNotificationsEnabled = true;
  bool mLayoutEnabled = false;
  bool mDisplay = true;
  bool mDisplayChanged = false;
  bool mScalingChanged = false;
  double mScaling = 1.0;
  bool mWidthFixed = false;
  bool mHeightFixed = false;
  Core::C2DSize mMaxSize{-1, -1};
  Core::C2DSize mMinSize{-1, -1};
};

} // namespace Wicker::Layout
