/*
 * Turns a viewer's curve into strokes or a fill on a draw surface. Draw works out the number of
 * samples and their spacing, sets a transform in which the curve's input runs along x and its
 * values grow along y, and hands both to the routine of the current graph style. Those routines
 * ask VisibleRange which samples the clip needs and Ordinate for each height, so they need no code
 * for the orientation. HitTest works without that transform and repeats the mapping in pixel rows
 * counted from the top. Viewer and size changes come back through two commands registered for the
 * object's life.
 */
#include "Wicker/GUI/SkinWidgets/CCurveGraphics.h"

#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

CCurveGraphics::CCurveGraphics(Controls::CCurveViewer& viewer)
    : mViewer(viewer), mNotify(this, &CCurveGraphics::NotifyValues), mInvalidate(this, &CCurveGraphics::InvalidateAll) {
  mViewer.GetChangedEvent()->AddListener(&mInvalidate);
  mViewer.GetZoomChangedEvent()->AddListener(&mNotify);
  GetSizeChangedEvent()->AddListener(&mNotify);
}

// The viewer outlives this object and its events refer to mInvalidate and mNotify, so both must be
// unregistered before those members are destroyed.
CCurveGraphics::~CCurveGraphics() {
  GetSizeChangedEvent()->RemoveListener(&mNotify);
  mViewer.GetZoomChangedEvent()->RemoveListener(&mNotify);
  mViewer.GetChangedEvent()->RemoveListener(&mInvalidate);
}

void CCurveGraphics::SetColor(Graphics::CByteColor color) {
  if (color.red == mColor.red && color.green == mColor.green && color.blue == mColor.blue)
    return;
  mColor = color;
  Invalidate();
}

void CCurveGraphics::SetPenStyle(int style) {
  if (style == mPenStyle)
    return;
  mPenStyle = style;
  Invalidate();
}

void CCurveGraphics::SetGraphStyle(int style) {
  if (style == mGraphStyle)
    return;
  mGraphStyle = style;
  Invalidate();
}

void CCurveGraphics::SetAntiAlias(bool on) {
  if (on == mAntiAlias)
    return;
  mAntiAlias = on;
  Invalidate();
}

void CCurveGraphics::SetAntiAliasMode(int mode) {
  if (mode == mAntiAliasMode)
    return;
  mAntiAliasMode = mode;
  if (mode != 0)
    Invalidate();
}

void CCurveGraphics::SetSampleRate(float rate) {
  // NaN fails both comparisons and is turned away like an equal value. Once stored, it would make
  // this test refuse every later rate.
  if (!(rate < mSampleRate || rate > mSampleRate))
    return;
  mSampleRate = rate;
  Invalidate();
}

void CCurveGraphics::SetLineWidth(double width) {
  if (!(width < mLineWidth || width > mLineWidth))
    return;
  mLineWidth = width;
  Invalidate();
}

double CCurveGraphics::GetXExtraPixels() const {
  return (mViewer.GetXConfig().GetZoom() - 1) * GetSize().GetWidth();
}

double CCurveGraphics::GetYExtraPixels() const {
  return (mViewer.GetYConfig().GetZoom() - 1) * GetSize().GetHeight();
}

// With a length of 201 and a span of 101, x = 50 asks the viewer for position 0.25, and an answer
// of 0.5 gives an ordinate of 50.
double CCurveGraphics::Ordinate(double x, const SAxes& a) {
  ++mEvaluations;
  return FiniteCurvePosition(mViewer.GetPositionAt(x / (a.length - 1), false)) * (a.span - 1);
}

double CCurveGraphics::BaseLine(const SAxes& a) const {
  return FiniteCurvePosition(mViewer.GetYConfig().GetDefaultPosition(false)) * (a.span - 1);
}

void CCurveGraphics::VisibleRange(Graphics::IDrawSurface& s, const SAxes& a, int& first, double& end) const {
  const Graphics::DrawRect clip = s.GetClipping()->GetClipExtents();
  // The first sample at or right of one step before the clip's start.
  const double from = std::ceil((clip.x - a.step) / a.step);
  // The limits are checked in double, before the conversion, so a clip far outside the area can't
  // overflow int. With a step of 2 and a clip starting at 100, from is 49 and the first sample
  // lies at 98.
  first = from > 0 ? (from < a.count ? int(from) : a.count) : 0;
  end = clip.x + clip.width + a.step;
}

void CCurveGraphics::DrawLine(Graphics::IDrawSurface& s, const SAxes& a) {
  int i = 0;
  double end = 0;
  VisibleRange(s, a, i, end);
  Graphics::IDrawPath& path = *s.GetPath();
  path.Clear();
  bool started = false;
  double x = i * a.step;
  for (; i < a.count && x < end; ++i, x = i * a.step) {
    const double y = Ordinate(x, a);
    if (started)
      path.LineTo(x, y);
    else
      path.MoveTo(x, y);
    started = true;
  }
  // A step that does not divide the length still reaches the far edge.
  if (started && i == a.count && x - a.step < a.length - 1)
    path.LineTo(a.length - 1, Ordinate(a.length - 1, a));
  s.StrokePath();
}

void CCurveGraphics::DrawBars(Graphics::IDrawSurface& s, const SAxes& a) {
  int i = 0;
  double end = 0;
  VisibleRange(s, a, i, end);
  end = std::min(end, double(a.length));
  const double base = BaseLine(a);
  // Bounded by the length, not by the count; the step is never below a
  // quarter pixel (GraphSampling.h), so at most 4 bars a pixel.
  for (double x = i * a.step; x < end; ++i, x = i * a.step) {
    const double v = Ordinate(x, a);
    // Both values are scaled by the same span, so a sample at the default position compares equal
    // and no zero-length line is stroked.
    if (v == base)
      continue;
    s.GetPath()->Clear();
    s.GetPath()->MoveTo(x, base);
    s.GetPath()->LineTo(x, v);
    s.StrokePath();
  }
}

void CCurveGraphics::DrawFilled(Graphics::IDrawSurface& s, const SAxes& a) {
  int i = 0;
  double end = 0;
  VisibleRange(s, a, i, end);
  const double base = BaseLine(a);
  Graphics::IDrawPath& path = *s.GetPath();
  path.Clear();
  bool started = false;
  double x = i * a.step, last = x;
  for (; i < a.count && x < end; ++i, x = i * a.step) {
    if (!started)
      path.MoveTo(x, base);
    started = true;
    path.LineTo(x, Ordinate(x, a));
    // x is already one step further when the loop ends, so last keeps the place where the outline
    // must drop back to the base line.
    last = x;
  }
  if (!started)
    return;
  // i == a.count means that the samples ran out before the clip did. With a length of 100 and a
  // step of 2 the last sample is at 98, so one more is taken at 99.
  if (i == a.count && x - a.step < a.length - 1) {
    last = a.length - 1;
    path.LineTo(last, Ordinate(last, a));
  }
  path.LineTo(last, base);
  path.Close();
  s.FillPath();
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface) {
  mEvaluations = 0;
  const int width = GetSize().GetWidth(), height = GetSize().GetHeight();
  if (width < 1 || height < 1)
    return;
  const bool vertical = mViewer.IsVertical();
  const float d = mSampleRate != 0 ? 1.0f / mSampleRate : 0.0f;
  int n = static_cast<int>(mViewer.GetXConfig().GetPositionsCount());
  double stepW = 0, stepH = 0;
  const int length = vertical ? height : width;
  // A count of -1 leaves the number of samples to the sample rate: 200 pixels at a rate of 0.5
  // want 100 samples, 2 pixels apart. A fixed count is spread from edge to edge instead: 5 samples
  // over a width of 201 stand 50 apart.
  if (n == -1) {
    const float wanted = std::trunc(float(length) * mSampleRate + 0.5f);
    n = CapSamples(wanted, length, &mCapped);
    // A held-back count spreads its samples over the whole length.
    stepW = stepH = mCapped && n > 1 ? double(length - 1) / (n - 1) : double(d);
  } else {
    n = CapSamples(n, length, &mCapped);
    if (n >= 2) {
      stepW = double(width - 1) / (n - 1);
      stepH = double(height - 1) / (n - 1);
    }
  }
  // A fixed count below 2 has left both steps at 0 and ends here. Leaving before SaveState keeps
  // the saves and restores paired.
  if (!(stepW > 0) || n <= 1 || !(stepH > 0))
    return;
  surface.SaveState();
  Graphics::SetSourceColor(surface, mColor, mOpacity);
  surface.GetSettings()->SetLineWidth(mLineWidth);
  surface.GetSettings()->SetAntialias(mAntiAlias ? mAntiAliasMode : 1);
  Graphics::IDrawTransform& t = *surface.GetTransform();
  if (vertical)
    t.Rotate(90);
  else
    t.Translate(0, height);
  t.Scale(1, -1);
  // Half a pixel moves whole coordinates to pixel centres. In a horizontal graph 100 high,
  // ordinate 0 lands at 99.5 and ordinate 99 at 0.5, which is why positions are scaled by span -
  // 1.
  t.Translate(0.5, 0.5);
  const SAxes axes{vertical ? height : width, vertical ? width : height, vertical ? stepH : stepW, n};
  switch (mGraphStyle) {
  case kCurveLine:
    DrawLine(surface, axes);
    break;
  case kCurveBargraph:
    DrawBars(surface, axes);
    break;
  case kCurveFilled:
    DrawFilled(surface, axes);
    break;
  default:
    break;
  }
  surface.RestoreState();
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point) {
  const int width = GetSize().GetWidth(), height = GetSize().GetHeight();
  if (width < 2 || height < 1)
    return false;
  const double a = FiniteCurvePosition(mViewer.GetPositionAt(double(point.GetX()) / (width - 1), false));
  // Rows count downwards, hence 1 - a: with a height of 101, position 0.25 is row 75. A line curve
  // is then hit in rows 73 to 76.
  const int c = int(std::trunc((height - 1) * (1 - a) + 0.5));
  const int py = point.GetY();
  if (mGraphStyle == kCurveLine)
    return c - 2 <= py && py < c + 2;
  const double base = FiniteCurvePosition(mViewer.GetYConfig().GetDefaultPosition(false));
  const int b = int(std::trunc((height - 1) * (1 - base) + 0.5));
  // The first case is a curve above the base line, the second one below it. With b = 100 and c =
  // 75 rows 75 to 99 hit; with b = 50 and c = 75 rows 50 to 75 do.
  return py < b ? py > c - 1 : py < c + 1;
}

} // namespace Wicker::DataModel::GUIWidgets
