#include "Wicker/GUI/CWidgetLayoutCell.h"

namespace Wicker::GUI {

using Layout::RoundToInt;

void CWidgetLayoutCell::UpdateSize() {
  if (mWidget == nullptr) {
    CGroupLayoutCell::UpdateSize();
    return;
  }
  const double e = GetEffectiveScaling();
  if (!mPresetFixed)
    mPresetSize = Unscaled(mWidget->GetSize());
  CGroupLayoutCell::UpdateSize();
  // The content is laid out in the client area; the frame around it (the
  // outer size less the client rectangle) adds to an auto-sized axis.
  const Core::C2DRectangle client = mWidget->GetClientAreaRect();
  const Core::C2DSize outer = mWidget->GetSize();
  const Core::C2DSize scaled(RoundToInt(mSize.GetWidth() * e), RoundToInt(mSize.GetHeight() * e));
  const Core::C2DSize withFrame(scaled.GetWidth() + outer.GetWidth() - client.GetX() - client.GetWidth(),
                                scaled.GetHeight() + outer.GetHeight() - client.GetY() - client.GetHeight());
  Core::C2DSize b = scaled;
  if (mAutoWidth)
    b.SetWidth(withFrame.GetWidth());
  if (mAutoHeight)
    b.SetHeight(withFrame.GetHeight());
  SetSize(Unscaled(b));
}

} // namespace Wicker::GUI
