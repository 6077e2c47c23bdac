#include "Wicker/GUI/CWidgetLayoutCell.h"

#include <algorithm>

namespace Wicker::GUI {

using Layout::RoundToInt;

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type)
    : Layout::CGroupLayoutCell(widget != nullptr ? widget->GetSize() : Core::C2DSize(), hMargin, vMargin, spacing,
                               type),
      mWidget(widget), mShown(widget != nullptr && widget->GetVisible()) {
  mAutoWidth = false;
  mAutoHeight = false;
}

CWidgetLayoutCell::~CWidgetLayoutCell() {
  if (mSizeListener != nullptr && mWidget != nullptr)
    mWidget->GetSizeChangedEvent()->RemoveListener(mSizeListener);
  delete mSizeListener;
}

Core::C2DSize CWidgetLayoutCell::Unscaled(Core::C2DSize size) const {
  double e = GetEffectiveScaling();
  if (!(e > 0.0))
    return {};
  return {RoundToInt(size.GetWidth() / e), RoundToInt(size.GetHeight() / e)};
}

void CWidgetLayoutCell::SetPresetSize(Core::C2DSize size) {
  // Fixed first: the layout pass the base setter starts must not take the
  // widget's size back as the preset.
  mPresetFixed = true;
  CGroupLayoutCell::SetPresetSize(size);
}

void CWidgetLayoutCell::SetShown(bool shown) {
  mShown = shown;
  if (mWidget != nullptr)
    mWidget->SetVisible(shown && IsDisplayed());
}

void CWidgetLayoutCell::UpdateSize() {
  if (mWidget == nullptr) {
    CGroupLayoutCell::UpdateSize();
    return;
  }
  double e = GetEffectiveScaling();
  if (!mPresetFixed)
    mPresetSize = Unscaled(mWidget->GetSize());
  CGroupLayoutCell::UpdateSize();
  // The content is laid out in the client area; the frame around it (the
  // outer size less the client rectangle) adds to an auto-sized axis.
  Core::C2DRectangle client = mWidget->GetClientAreaRect();
  Core::C2DSize outer = mWidget->GetSize();
  Core::C2DSize scaled(RoundToInt(mSize.GetWidth() * e), RoundToInt(mSize.GetHeight() * e));
  Core::C2DSize withFrame(scaled.GetWidth() + outer.GetWidth() - client.GetX() - client.GetWidth(),
                          scaled.GetHeight() + outer.GetHeight() - client.GetY() - client.GetHeight());
  Core::C2DSize b = scaled;
  if (mAutoWidth)
    b.SetWidth(withFrame.GetWidth());
  if (mAutoHeight)
    b.SetHeight(withFrame.GetHeight());
  SetSize(Unscaled(b));
}

void CWidgetLayoutCell::Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) {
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
  // Never a negative size to a widget.
  Core::C2DSize size(RoundToInt(std::max(0, mSize.GetWidth()) * e), RoundToInt(std::max(0, mSize.GetHeight()) * e));
  mResizing = true;
  mWidget->SetSize(size);
  mResizing = false;
  // Children are placed in the widget's own coordinates: the origin cancels
  // the offset that ComputeChildOrigin adds again.
  CGroupLayoutCell::Arrange(Core::C2DDoublePoint(-mOffset.GetX() * ratio, -mOffset.GetY() * ratio), position);
  mOrigin = origin;
}

void CWidgetLayoutCell::SetLayoutEnabled(bool enabled, bool flush) {
  if (mWidget != nullptr) {
    if (enabled && mSizeListener == nullptr) {
      mSizeListener = new Core::TCommand<CWidgetLayoutCell>(this, &CWidgetLayoutCell::OnWidgetSizeChanged);
      mWidget->GetSizeChangedEvent()->AddListener(mSizeListener);
    } else if (!enabled && mSizeListener != nullptr) {
      mWidget->GetSizeChangedEvent()->RemoveListener(mSizeListener);
      delete mSizeListener;
      mSizeListener = nullptr;
    }
  }
  CGroupLayoutCell::SetLayoutEnabled(enabled, flush);
}

void CWidgetLayoutCell::OnWidgetSizeChanged() {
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
