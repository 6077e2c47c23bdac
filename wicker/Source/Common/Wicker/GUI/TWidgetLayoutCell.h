#pragma once

#include <algorithm>

#include "Wicker/Core/TCommand.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::GUI {

/// What the layout cells of native and light widgets share: the cell moves,
/// sizes, shows and hides its widget, and lays out its own child cells in the
/// widget's coordinates. The preset size is the widget's size (divided by the
/// effective scaling) until set from outside; a widget that resizes itself
/// pulls its cell along while layout is enabled, and the cell's own resizing
/// does not feed back. The widget is not owned and must outlive the cell.
/// TWidget has GetSize, SetSize, SetPosition, GetVisible, SetVisible and
/// GetSizeChangedEvent.
template <class TWidget> class TWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
  TWidgetLayoutCell(TWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type)
      : Layout::CGroupLayoutCell(widget != nullptr ? widget->GetSize() : Core::C2DSize(), hMargin, vMargin, spacing,
                                 type),
        mWidget(widget), mShown(widget != nullptr && widget->GetVisible()) {
    mAutoWidth = false;
    mAutoHeight = false;
  }
  ~TWidgetLayoutCell() override {
    if (mSizeListener != nullptr && mWidget != nullptr)
      mWidget->GetSizeChangedEvent()->RemoveListener(mSizeListener);
    delete mSizeListener;
  }

  void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) override {
    const bool displayed = IsDisplayed();
    if (mWidget != nullptr)
      mWidget->SetVisible(displayed && mShown);
    if (!displayed || mWidget == nullptr) {
      CGroupLayoutCell::Arrange(origin, position);
      return;
    }
    StorePosition(position);
    const double e = GetEffectiveScaling();
    const double ratio = mScaling != 0.0 ? e / mScaling : 1.0;
    mWidget->SetPosition(Core::C2DPoint(Layout::RoundToInt(origin.x + mOffset.GetX() * ratio),
                                        Layout::RoundToInt(origin.y + mOffset.GetY() * ratio)));
    // Never a negative size to a widget.
    const Core::C2DSize size(Layout::RoundToInt(std::max(0, mSize.GetWidth()) * e),
                             Layout::RoundToInt(std::max(0, mSize.GetHeight()) * e));
    mResizing = true;
    mWidget->SetSize(size);
    mResizing = false;
    // Children are placed in the widget's own coordinates: the origin cancels
    // the offset that ComputeChildOrigin adds again.
    CGroupLayoutCell::Arrange(Core::C2DDoublePoint(-mOffset.GetX() * ratio, -mOffset.GetY() * ratio), position);
    mOrigin = origin;
  }

  void SetLayoutEnabled(bool enabled, bool flush) override {
    if (mWidget != nullptr) {
      if (enabled && mSizeListener == nullptr) {
        mSizeListener = new Core::TCommand<TWidgetLayoutCell>(this, &TWidgetLayoutCell::OnWidgetSizeChanged);
        mWidget->GetSizeChangedEvent()->AddListener(mSizeListener);
      } else if (!enabled && mSizeListener != nullptr) {
        mWidget->GetSizeChangedEvent()->RemoveListener(mSizeListener);
        delete mSizeListener;
        mSizeListener = nullptr;
      }
    }
    CGroupLayoutCell::SetLayoutEnabled(enabled, flush);
  }

  void SetPresetSize(Core::C2DSize size) override {
    // Fixed first: the layout pass the base setter starts must not take the
    // widget's size back as the preset.
    mPresetFixed = true;
    CGroupLayoutCell::SetPresetSize(size);
  }

  /// Whether the widget shows when its cell is displayed; applied at once.
  virtual void SetShown(bool shown) {
    mShown = shown;
    if (mWidget != nullptr)
      mWidget->SetVisible(shown && IsDisplayed());
  }
  virtual bool GetShown() const { return mShown; }
  TWidget* GetWidget() const { return mWidget; }

protected:
  /// size in pixels as a size before the effective scaling.
  Core::C2DSize Unscaled(Core::C2DSize size) const {
    const double e = GetEffectiveScaling();
    if (!(e > 0.0))
      return {};
    return {Layout::RoundToInt(size.GetWidth() / e), Layout::RoundToInt(size.GetHeight() / e)};
  }

  TWidget* mWidget;
  bool mPresetFixed = false;

private:
  void OnWidgetSizeChanged() {
    if (mPresetFixed || mWidget == nullptr)
      return;
    const Core::C2DSize s = Unscaled(mWidget->GetSize());
    if (mResizing) {
      mPresetSize = s;
      return;
    }
    CGroupLayoutCell::SetPresetSize(s);
  }

  Core::ICommand* mSizeListener = nullptr;
  bool mShown;
  bool mResizing = false;
};

} // namespace Wicker::GUI
