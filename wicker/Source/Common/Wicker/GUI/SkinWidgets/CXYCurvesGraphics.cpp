/*
 * Plots two curve viewers against each other by walking one input u from 0 to 1 and asking both
 * for a position. Changes in either viewer repaint the plot, while changes of their axes or of the
 * widget's size raise the extent event. The point buffer is filled first, then drawn as segments
 * or squares.
 */
#include "Wicker/GUI/SkinWidgets/CXYCurvesGraphics.h"

#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Wicker::DataModel::GUIWidgets {

CXYCurvesGraphics::CXYCurvesGraphics(Controls::CCurveViewer& x, Controls::CCurveViewer& y)
    : mX(x), mY(y), mInvalidate(this, &CXYCurvesGraphics::InvalidateAll),
      mNotify(this, &CXYCurvesGraphics::NotifyExtent) {
  for (Controls::CCurveViewer* v : {&mX, &mY}) {
    v->GetChangedEvent()->AddListener(&mInvalidate);
    v->GetAxesChangedEvent()->AddListener(&mNotify);
  }
  GetSizeChangedEvent()->AddListener(&mNotify);
}

CXYCurvesGraphics::~CXYCurvesGraphics() {
  GetSizeChangedEvent()->RemoveListener(&mNotify);
  for (Controls::CCurveViewer* v : {&mY, &mX}) {
    v->GetAxesChangedEvent()->RemoveListener(&mNotify);
    v->GetChangedEvent()->RemoveListener(&mInvalidate);
  }
}

void CXYCurvesGraphics::SetColor(Graphics::CByteColor color) {
  if (color.red == mColor.red && color.green == mColor.green && color.blue == mColor.blue)
    return;
  mColor = color;
  Invalidate();
}

void CXYCurvesGraphics::SetPenStyle(int style) {
  if (style == mPenStyle)
    return;
  mPenStyle = style;
  Invalidate();
}

void CXYCurvesGraphics::SetGraphStyle(int style) {
  if (style == mGraphStyle)
    return;
  mGraphStyle = style;
  Invalidate();
}

void CXYCurvesGraphics::SetAntiAlias(bool on) {
  if (on == mAntiAlias)
    return;
  mAntiAlias = on;
  Invalidate();
}

void CXYCurvesGraphics::SetAntiAliasMode(int mode) {
  if (mode == mAntiAliasMode)
    return;
  mAntiAliasMode = mode;
  if (mode != 0)
    Invalidate();
}

void CXYCurvesGraphics::SetLineWidth(double width) {
  // Written as two comparisons, this also turns away NaN, which is neither below nor above the
  // present width.
  if (!(width < mLineWidth || width > mLineWidth))
    return;
  mLineWidth = width;
  Invalidate();
}

void CXYCurvesGraphics::SetPositionsCount(int count) {
  if (count == mPositionsCount)
    return;
  mPositionsCount = count;
  Invalidate();
}

double CXYCurvesGraphics::GetXExtraPixels() const {
  // The first viewer's value axis runs horizontally here, hence its Y configuration: zoom 1.5 on a
  // width of 200 gives 100 extra pixels.
  return (mX.GetYConfig().GetZoom() - 1) * GetSize().GetWidth();
}

double CXYCurvesGraphics::GetYExtraPixels() const {
  return (mY.GetYConfig().GetZoom() - 1) * GetSize().GetHeight();
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface) {
  // Cleared first so that an early return reports no points.
  mLastPoints = 0;
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  // A 100 x 50 widget is held to 400 samples even if 1024 are asked for. One sample or none stops
  // here, since the step below divides by n - 1.
  const int n = CapSamples(mPositionsCount, std::max(w, h));
  if (n <= 1)
    return;
  surface.SaveState();
  Graphics::SetSourceColor(surface, mColor, mOpacity);
  surface.GetSettings()->SetLineWidth(mLineWidth);
  // With antialiasing off the surface gets 1, whatever mode is stored.
  surface.GetSettings()->SetAntialias(mAntiAlias ? mAntiAliasMode : 1);
  mPoints.resize(std::size_t(n));
  const double du = 1.0 / (n - 1);
  double u = 0;
  for (int i = 0; i < n; ++i, u += du) {
    mPoints[std::size_t(i)].x = double(float(mX.GetPositionAt(u, false) * (w - 1)));
    // Row 0 is the top, so the value is subtracted: with h 101, position 0.25 lands on row 75.
    mPoints[std::size_t(i)].y = double(float((h - 1) - mY.GetPositionAt(u, false) * (h - 1)));
  }
  Graphics::IDrawPath& path = *surface.GetPath();
  if (mGraphStyle == kXYCurve) {
    // Each segment is stroked as its own path, so n points take n - 1 strokes.
    for (int j = 1; j < n; ++j) {
      path.Clear();
      path.MoveTo(mPoints[std::size_t(j - 1)].x, mPoints[std::size_t(j - 1)].y);
      path.LineTo(mPoints[std::size_t(j)].x, mPoints[std::size_t(j)].y);
      surface.StrokePath();
    }
  } else {
    path.Clear();
    // Centres each square on its point: width 3 at x 10 covers 8.5 to 11.5.
    const double half = mLineWidth / 2;
    for (const Graphics::DrawPoint& p : mPoints)
      path.Rectangle(p.x - half, p.y - half, mLineWidth, mLineWidth);
    surface.FillPath();
  }
  mLastPoints = n;
  surface.RestoreState();
}

} // namespace Wicker::DataModel::GUIWidgets
