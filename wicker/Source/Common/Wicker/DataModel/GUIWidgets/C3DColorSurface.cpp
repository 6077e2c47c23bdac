/*
 * Draws a height surface as strips of quads, sampling the source one column at a time. DrawContent
 * chooses sample counts and steps from the two axis configurations, fills mColumn with the first
 * column, then replaces it entry by entry while sending the quads between the old and the new
 * column. Evaluate supplies height and colour for each sample. The setters and the source's
 * changed event both lead to a repaint, the setters just when the value differs.
 */
#include "Wicker/DataModel/GUIWidgets/C3DColorSurface.h"

#include "Wicker/GUI/OpenGL/GLPrimitiveSink.h"

#include <algorithm>
#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

using GUI::OpenGL::IGLPrimitiveSink;

C3DColorSurface::C3DColorSurface(I3DSurfaceSource& surface) : mSurface(&surface) {
  mSurface->GetChangedEvent()->AddListener(GetChangeListener());
}

C3DColorSurface::~C3DColorSurface() {
  mSurface->GetChangedEvent()->RemoveListener(GetChangeListener());
}

void C3DColorSurface::SetDrawStyle(int style) {
  if (style == mDrawStyle)
    return;
  mDrawStyle = style;
  NotifyChanged();
}

void C3DColorSurface::SetLowColor(const HSVColorGradient::TRGB& rgb) {
  if (rgb == mLowColor)
    return;
  // The stored colour serves the comparison above, while drawing reads mGradient, so both must be
  // updated before the notification.
  mLowColor = rgb;
  mGradient.SetLowColor(rgb);
  NotifyChanged();
}

void C3DColorSurface::SetHighColor(const HSVColorGradient::TRGB& rgb) {
  if (rgb == mHighColor)
    return;
  mHighColor = rgb;
  mGradient.SetHighColor(rgb);
  NotifyChanged();
}

// std::clamp hands NaN back unchanged, so NaN is replaced before the gradient sees it. A value of
// 1.3 takes the colour of 1.0 but keeps 1.3 as its height.
C3DColorSurface::CSample C3DColorSurface::Evaluate(double x, double y) const {
  CSample s;
  s.value = mSurface->GetPositionAt(x, y, false);
  // A NaN value takes the low colour; its quads are skipped below.
  s.colour = mGradient.GetColorVector(std::isnan(s.value) ? 0.0 : std::clamp(s.value, 0.0, 1.0));
  return s;
}

void C3DColorSurface::DrawContent() {
  I3DAxisConfig& xAxis = mSurface->GetXAxisConfig();
  I3DAxisConfig& yAxis = mSurface->GetYAxisConfig();
  auto samples = [](const I3DAxisConfig& axis) {
    // A zoomed count of -1 marks a continuous axis, which gets the fixed sample count instead.
    const int zoomed = axis.GetZoomedPositionsCount();
    return std::min(zoomed != -1 ? zoomed : kContinuousSamples, kMaxSamplesPerAxis);
  };
  int nx = samples(xAxis), ny = samples(yAxis);
  // One sample spans no quad, and n - 1 is a divisor below.
  if (nx <= 1 || ny <= 1)
    return;
  // Over the mesh's bound both axes shrink by the same factor and their
  // samples spread over the whole range.
  bool thinned = false;
  if (static_cast<long long>(nx) * ny > kMaxMeshSamples) {
    // The square root splits the reduction evenly between the axes: 4096 x 4096 gives f = 0.25 and
    // a mesh of 1024 x 1024. Truncation keeps the product within the bound.
    const double f = std::sqrt(double(kMaxMeshSamples) / (double(nx) * ny));
    nx = std::max(2, static_cast<int>(nx * f));
    ny = std::max(2, static_cast<int>(ny * f));
    thinned = true;
  }
  auto step = [thinned](const I3DAxisConfig& axis, int n) {
    if (thinned)
      return (axis.GetRangeEndPosition(false) - axis.GetRangeStartPosition(false)) / (n - 1);
    // The step comes from the axis's full positions count, not the zoomed one, so samples stay on
    // positions: 11 positions give 0.1 at any zoom. With a count of 1 or less, 1.0 is divided over
    // the n samples.
    const double visible = axis.GetPositionsCount();
    return visible > 1 ? 1.0 / (visible - 1) : 1.0 / (n - 1);
  };
  const double dx = step(xAxis, nx), dy = step(yAxis, ny);
  IGLPrimitiveSink& gl = GUI::OpenGL::GetGLPrimitiveSink();
  gl.PolygonMode(mDrawStyle == kPoints      ? IGLPrimitiveSink::kPoint
                 : mDrawStyle == kWireframe ? IGLPrimitiveSink::kLine
                                            : IGLPrimitiveSink::kFill);
  gl.Begin(IGLPrimitiveSink::kQuads);
  mColumn.resize(static_cast<std::size_t>(ny));
  double x = xAxis.GetRangeStartPosition(false);
  const double y0 = yAxis.GetRangeStartPosition(false);
  double y = y0;
  for (int k = 0; k < ny; ++k, y += dy)
    mColumn[k] = Evaluate(x, y);
  const float alpha = GetOpacity();
  auto vertex = [&gl, alpha](const CSample& s, double vx, double vy) {
    gl.Color(static_cast<float>(s.colour[0]), static_cast<float>(s.colour[1]), static_cast<float>(s.colour[2]), alpha);
    gl.Vertex(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(s.value));
  };
  // While row k is handled, mColumn[0..k] already holds samples at x2 and the later entries still
  // those at x; previous keeps the overwritten sample at x. Each mesh point is thus evaluated
  // once, nx * ny in all.
  for (int column = 1; column < nx; ++column) {
    const double x2 = x + dx;
    CSample previous = mColumn[0];
    mColumn[0] = Evaluate(x2, y0);
    y = y0;
    for (int k = 0; k + 1 < ny; ++k, y += dy) {
      const CSample next = Evaluate(x2, y + dy);
      const CSample previousNext = mColumn[k + 1];
      // A quad with a corner that is no number has no place: it is left out.
      if (std::isfinite(previous.value) && std::isfinite(mColumn[k].value) && std::isfinite(next.value) &&
          std::isfinite(previousNext.value)) {
        // The corners go round the quad; swapping two neighbours would make its edges cross.
        vertex(previous, x, y);
        vertex(mColumn[k], x2, y);
        vertex(next, x2, y + dy);
        vertex(previousNext, x, y + dy);
      }
      previous = previousNext;
      mColumn[k + 1] = next;
    }
    x = x2;
  }
  gl.End();
  // The viewer's other objects draw filled.
  gl.PolygonMode(IGLPrimitiveSink::kFill);
}

} // namespace Wicker::DataModel::GUIWidgets
