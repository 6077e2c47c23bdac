#include "Wicker/GUI/SkinWidgets/CGridGraphics.h"

#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

namespace {

/// trunc(v + 0.5) as an int, held far outside any widget instead of
/// overflowing.
int Pixel(double v) {
  const double r = std::trunc(v + 0.5);
  if (!(r > -1e9))
    return -1000000000;
  return r < 1e9 ? int(r) : 1000000000;
}

/// The subdivision offsets of one cell: k x s / (n + 1) x A pixels from the
/// cell's main line, k and n + 1 in single precision first.
int SubdivOffset(int k, int n, double s, int a) {
  return Pixel(double(float(k)) * s / double(float(n + 1)) * a);
}

/// Positions count of an axis as lines to draw: the count, or the pixels
/// for a continuous axis, held to the graphs' bound.
int LinesCount(const Controls::IParamViewerConfig& c, int pixels) {
  const int n = c.GetPositionsCount();
  return CapSamples(n == -1 ? pixels : n, pixels);
}

/// Whole steps of `pixels` each to pass over `distance` pixels outside the
/// grid, one fewer, so that the cell reaching into the grid keeps its
/// subdivisions: a zoomed axis's origin may lie thousands of cells away,
/// and their lines are not seen.
double StepsToSkip(double distance, double pixels) {
  if (!(distance > 0) || !(pixels > 0))
    return 0;
  const double k = std::floor(distance / pixels) - 1;
  return k > 0 ? k : 0;
}

double Origin(const Controls::IParamViewerConfig& c) {
  const double o = c.GetDefaultPosition(false);
  return std::isfinite(o) ? o : 0.0;
}

} // namespace

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& x, Controls::IParamViewerConfig& y)
    : mX(x), mY(y), mNotify(this, &CGridGraphics::NotifyValues), mInvalidate(this, &CGridGraphics::InvalidateAll) {
  mX.GetConfigChangedEvent()->AddListener(&mInvalidate);
  mY.GetConfigChangedEvent()->AddListener(&mInvalidate);
  GetSizeChangedEvent()->AddListener(&mNotify);
  mX.GetZoomChangedEvent()->AddListener(&mNotify);
  mY.GetZoomChangedEvent()->AddListener(&mNotify);
}

CGridGraphics::~CGridGraphics() {
  mY.GetZoomChangedEvent()->RemoveListener(&mNotify);
  mX.GetZoomChangedEvent()->RemoveListener(&mNotify);
  GetSizeChangedEvent()->RemoveListener(&mNotify);
  mY.GetConfigChangedEvent()->RemoveListener(&mInvalidate);
  mX.GetConfigChangedEvent()->RemoveListener(&mInvalidate);
}

void CGridGraphics::SetPenColor(SPen& pen, Graphics::CByteColor c) {
  if (c.red == pen.color.red && c.green == pen.color.green && c.blue == pen.color.blue)
    return;
  pen.color = c;
  Invalidate();
}

void CGridGraphics::SetWidth(SPen& pen, double w) {
  if (!(w < pen.width || w > pen.width))
    return;
  pen.width = w;
  Invalidate();
}

double CGridGraphics::GetXExtraPixels() const {
  return (mX.GetZoom() - 1) * GetSize().GetWidth();
}

double CGridGraphics::GetYExtraPixels() const {
  return (mY.GetZoom() - 1) * GetSize().GetHeight();
}

void CGridGraphics::Use(Graphics::IDrawSurface& s, const SPen& pen) const {
  Graphics::SetSourceColor(s, pen.color, mOpacity);
  s.GetSettings()->SetLineWidth(pen.width);
}

void CGridGraphics::DrawColumns(Graphics::IDrawSurface& s, int w, int h) {
  const int count = LinesCount(mX, w);
  if (count <= 1)
    return;
  const double step = 1.0 / (count - 1);
  const int a = w - 1;
  // One column: every position falls on it and the walk to the right edge
  // would never end; only the origin line (drawn last) shows.
  if (a < 1)
    return;
  const int n = mXSubdivs > 0 ? mXSubdivs : 0;
  const double o = Origin(mX);
  auto column = [&](double p) { return Pixel(p * a); };
  auto line = [&](int c) { Graphics::DrawPixelLine(s, {c, 0}, {c, h}); };
  const SPen* current = nullptr;
  auto pen = [&](const SPen& p) {
    if (current != &p)
      Use(s, p);
    current = &p;
  };
  double p = o + step;
  p += step * StepsToSkip(-double(column(p)), step * a);
  int d = column(p);
  for (; d < w; p += step, d = column(p)) {
    for (int k = 1; k <= n; ++k) {
      pen(mSubdiv);
      line(d - SubdivOffset(k, n, step, a));
    }
    pen(mMain);
    line(d);
  }
  for (int k = 1; k <= n; ++k)
    if (const int c = d - SubdivOffset(k, n, step, a); c < w) {
      pen(mSubdiv);
      line(c);
    }
  p = o - step;
  p -= step * StepsToSkip(double(column(p)) - w, step * a);
  int i = column(p);
  for (; i >= 0; p -= step, i = column(p)) {
    for (int k = 1; k <= n; ++k) {
      pen(mSubdiv);
      line(i + SubdivOffset(k, n, step, a));
    }
    pen(mMain);
    line(i);
  }
  for (int k = 1; k <= n; ++k)
    if (const int c = i + SubdivOffset(k, n, step, a); c >= 0) {
      pen(mSubdiv);
      line(c);
    }
}

void CGridGraphics::DrawRows(Graphics::IDrawSurface& s, int w, int h) {
  const int count = LinesCount(mY, h);
  if (count <= 1)
    return;
  const double step = 1.0 / (count - 1);
  const int b = h - 1;
  const int n = mYSubdivs > 0 ? mYSubdivs : 0;
  const double o = Origin(mY);
  auto row = [&](double p) { return h - Pixel(p * b) - 1; };
  auto line = [&](int r) { Graphics::DrawPixelLine(s, {0, r}, {w, r}); };
  const SPen* current = nullptr;
  auto pen = [&](const SPen& p) {
    if (current != &p)
      Use(s, p);
    current = &p;
  };
  pen(mOrigin);
  line(row(o));
  // One row: the origin line is all there is (the walks would never end).
  if (b < 1)
    return;
  double p = o + step;
  p += step * StepsToSkip(double(row(p)) - h, step * b);
  int r = row(p);
  for (; r >= 0; p += step, r = row(p)) {
    for (int k = 1; k <= n; ++k) {
      pen(mSubdiv);
      line(r + SubdivOffset(k, n, step, b));
    }
    pen(mMain);
    line(r);
  }
  for (int k = 1; k <= n; ++k)
    if (const int c = r + SubdivOffset(k, n, step, b); c >= 0) {
      pen(mSubdiv);
      line(c);
    }
  p = o - step;
  p -= step * StepsToSkip(-double(row(p)), step * b);
  r = row(p);
  for (; r < h; p -= step, r = row(p)) {
    for (int k = 1; k <= n; ++k) {
      pen(mSubdiv);
      line(r - SubdivOffset(k, n, step, b));
    }
    pen(mMain);
    line(r);
  }
  for (int k = 1; k <= n; ++k) {
    pen(mSubdiv);
    line(r - SubdivOffset(k, n, step, b));
  }
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface) {
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  if (w < 1 || h < 1)
    return;
  surface.SaveState();
  if (mXLines)
    DrawColumns(surface, w, h);
  if (mYLines)
    DrawRows(surface, w, h);
  // The vertical origin lies over every other line.
  if (mXLines && LinesCount(mX, w) > 0) {
    Use(surface, mOrigin);
    const int c = Pixel(Origin(mX) * (w - 1));
    Graphics::DrawPixelLine(surface, {c, 0}, {c, h});
  }
  surface.RestoreState();
}

} // namespace Wicker::DataModel::GUIWidgets
