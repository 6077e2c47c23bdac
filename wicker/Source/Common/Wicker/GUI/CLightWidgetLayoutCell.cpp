#include "Wicker/GUI/CLightWidgetLayoutCell.h"

#include <algorithm>

namespace Wicker::GUI {

using Layout::RoundToInt;

CLightWidgetLayoutCell::CLightWidgetLayoutCell(CLightWidget* widget, int hMargin, int vMargin, int spacing,
                                               Layout::ELayoutType type)
    : Layout::CGroupLayoutCell(widget != nullptr ? widget->GetSize() : Core::C2DSize(), hMargin, vMargin, spacing,
                               type),
      mWidget(widget), mShown(widget != nullptr && widget->GetVisible()) {
  mAutoWidth = false;
  mAutoHeight = false;
}

CLightWidgetLayoutCell::~CLightWidgetLayoutCell() {
  if (mSizeListener != nullptr && mWidget != nullptr)
    mWidget->GetSizeChangedEvent()->RemoveListener(mSizeListener);
  delete mSizeListener;
}

Core::C2DSize CLightWidgetLayoutCell::Unscaled(Core::C2DSize size) const {
  double e = GetEffectiveScaling();
  if (!(e > 0.0))
    return {};
  return {RoundToInt(size.GetWidth() / e), RoundToInt(size.GetHeight() / e)};
}

void CLightWidgetLayoutCell::SetPresetSize(Core::C2DSize size) {
  // Fixed first, so the pass the base setter starts keeps this preset.
  mPresetFixed = true;
  CGroupLayoutCell::SetPresetSize(size);
}

void CLightWidgetLayoutCell::SetShown(bool shown) {
  mShown = shown;
  if (mWidget != nullptr)
    mWidget->SetVisible(shown && IsDisplayed());
}

void CLightWidgetLayoutCell::UpdateSize() {
  if (mWidget != nullptr && !mPresetFixed)
    mPresetSize = Unscaled(mWidget->GetSize());
  CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) {
  bool displayed = IsDisplayed();
  if (mWidget != nullptr)
    mWidget->SetVisible(displayed && mShown);
  if (!displayed || mWidget == nullptr) {
    CGroupLayoutCell::Arrange(origin, position);
    return;
  }
  StorePosition(position);
  double e = GetEffectiveScaling();
  double ratio = mScaling != 0.0 ? e / mScaling : 1.0;
  mWidget->SetPosition(
      Core::C2DPoint(RoundToInt(origin.x + mOffset.GetX() * ratio), RoundToInt(origin.y + mOffset.GetY() * ratio)));
  Core::C2DSize size(RoundToInt(std::max(0, mSize.GetWidth()) * e), RoundToInt(std::max(0, mSize.GetHeight()) * e));
  mResizing = true;
  mWidget->SetSize(size);
  mResizing = false;
  CGroupLayoutCell::Arrange(Core::C2DDoublePoint(-mOffset.GetX() * ratio, -mOffset.GetY() * ratio), position);
  mOrigin = origin;
}

void CLightWidgetLayoutCell::SetLayoutEnabled(bool enabled, bool flush) {
  if (mWidget != nullptr) {
    if (enabled && mSizeListener == nullptr) {
      mSizeListener = new Core::TCommand<CLightWidgetLayoutCell>(this, &CLightWidgetLayoutCell::OnWidgetSizeChanged);
      mWidget->GetSizeChangedEvent()->AddListener(mSizeListener);
    } else if (!enabled && mSizeListener != nullptr) {
      mWidget->GetSizeChangedEvent()->RemoveListener(mSizeListener);
      delete mSizeListener;
      mSizeListener = nullptr;
    }
  }
  CGroupLayoutCell::SetLayoutEnabled(enabled, flush);
}

void CLightWidgetLayoutCell::OnWidgetSizeChanged() {
  if (mPresetFixed || mWidget == nullptr)
    return;
  Core::C2DSize s = Unscaled(mWidget->GetSize());
  if (mResizing) {
    mPresetSize = s;
    return;
  }
  CGroupLayoutCell::SetPresetSize(s);
}

} // namespace Wicker::GUI
