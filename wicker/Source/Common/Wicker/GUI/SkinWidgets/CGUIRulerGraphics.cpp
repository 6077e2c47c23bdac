/*
 * Draws the labels of an axis by passing one position after another through a single text drawer.
 * Draw copies the parameter's info into a private value holder and walks the positions from the
 * default one up, then down. For each of them DrawLabel sets the holder's value, which the text
 * viewer turns into text for the drawer. The setters and the configuration's change event just
 * invalidate, so positions and label sizes are worked out anew in each Draw.
 */
#include "Wicker/GUI/SkinWidgets/CGUIRulerGraphics.h"

#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& config, int orientation)
    : mOrientation(orientation), mConfig(config), mTextViewer(&mValueHolder), mTextDrawer(&mTextViewer),
      mInvalidate(this, &CGUIRulerGraphics::InvalidateAll) {
  mTextDrawer.SetDrawFlag(true);
  mTextDrawer.SetAutoSizeBoth(true);
  mConfig.GetConfigChangedEvent()->AddListener(&mInvalidate);
}

CGUIRulerGraphics::~CGUIRulerGraphics() {
  mConfig.GetConfigChangedEvent()->RemoveListener(&mInvalidate);
}

void CGUIRulerGraphics::SetOrientation(int orientation) {
  if (orientation == mOrientation)
    return;
  mOrientation = orientation;
  Invalidate();
}

void CGUIRulerGraphics::SetMargin(int margin) {
  if (margin == mMargin)
    return;
  mMargin = margin;
  Invalidate();
}

void CGUIRulerGraphics::SetCentered(bool centered) {
  if (centered == mCentered)
    return;
  mCentered = centered;
  Invalidate();
}

void CGUIRulerGraphics::SetColor(Graphics::CByteColor color) {
  const Graphics::CByteColor now = mTextDrawer.GetColor();
  if (color.red == now.red && color.green == now.green && color.blue == now.blue)
    return;
  mTextDrawer.SetColor(color);
  Invalidate();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
  mTextDrawer.SetFont(font);
  Invalidate();
}

// Leaves both directions automatic; Draw sets its own mode again before it measures. A measured
// height of 0 keeps the present size.
void CGUIRulerGraphics::UpdateSize() {
  mTextDrawer.SetAutoSizeBoth(true);
  mTextDrawer.UpdateSize();
  const int h = mTextDrawer.GetSize().GetHeight();
  if (h != 0)
    SetSize(Core::C2DSize(GetSize().GetWidth(), h));
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& s, double p, double span, bool first, int& firstHeight) {
  mValueHolder.SetValue(mConfig.PositionToValue(p));
  if (first)
    mTextViewer.Update();
  // Rounds to a whole pixel: with a span of 100, p = 0.254 gives 25.9 and so pixel 25.
  const int at = int(std::trunc(p * span + 0.5));
  const Core::C2DSize measured = mTextDrawer.GetSize();
  if (first)
    firstHeight = measured.GetHeight();
  double x = 0, y = 0;
  if (mOrientation == 0) {
    x = at + mMargin - (mCentered ? measured.GetWidth() / 2 : 0);
  } else {
    // One height for all labels: the first one's.
    y = GetSize().GetHeight() - at - mMargin - (mCentered ? firstHeight / 2 : 0);
  }
  s.SaveState();
  s.GetTransform()->Translate(x, y);
  mTextDrawer.Draw(s);
  s.RestoreState();
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface) {
  const Objects::IConstParamInfo* info = mConfig.GetParamInfo();
  if (info == nullptr)
    return;
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  const int positions = mConfig.GetPositionsCount();
  // A continuous axis labels every pixel, within the graphs' bound.
  const int n = CapSamples(positions == -1 ? w : positions, mOrientation == 0 ? w : h);
  if (n <= 1)
    return;
  // n is at least 2 here, so the division holds; 5 labels give a step of 0.25.
  const double t = 1.0 / (n - 1);
  mValueHolder.GetEditableInfo().CopyFrom(info);
  const bool horizontal = mOrientation == 0;
  // The text is fitted along the axis, the extent DrawLabel centres by; the other direction keeps
  // the ruler's size, which must be set before the update.
  mTextDrawer.SetAutoSize(horizontal, !horizontal);
  mTextDrawer.SetSize(GetSize());
  mTextDrawer.UpdateSize();
  const double span = (horizontal ? w : h) - 2 * mMargin - 1;
  double o = mConfig.GetDefaultPosition(false);
  if (!std::isfinite(o))
    o = 0;
  int firstHeight = 0;
  bool first = true;
  // A zoomed axis's default may lie thousands of labels outside the
  // ruler: the walks start at the first label that can show.
  double up = o;
  // Skips whole steps, so the labels stay on the default's grid: with t = 0.25 and a default of
  // -10, 39 steps lead to -0.25.
  if (up < -t)
    up += t * std::floor((-t - up) / t);
  // The half step of slack keeps the label at 1 when the running sum lands just above it.
  for (double p = up; p <= 1 + t / 2; p += t) {
    DrawLabel(surface, p, span, first, firstHeight);
    first = false;
  }
  double down = o - t;
  // The mirror case: with t = 0.25 and a default of 10, down starts at 9.75 and 34 steps bring it
  // to 1.25.
  if (down > 1 + t)
    down -= t * std::floor((down - 1 - t) / t);
  for (double p = down; p >= -t / 2; p -= t)
    DrawLabel(surface, p, span, first, firstHeight);
}

} // namespace Wicker::DataModel::GUIWidgets
