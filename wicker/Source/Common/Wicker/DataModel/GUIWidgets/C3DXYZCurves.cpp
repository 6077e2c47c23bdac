/*
 * Samples two curves in step and draws them as one line in space, then as a translucent ribbon.
 * DrawContent walks the same n parameters twice, once for the line segments and once for the quads
 * between the curve and its base line. Changes of either source, the colour or the count trigger a
 * repaint.
 */
#include "Wicker/DataModel/GUIWidgets/C3DXYZCurves.h"

#include "Wicker/GUI/OpenGL/GLPrimitiveSink.h"

#include <algorithm>

namespace Wicker::DataModel::GUIWidgets {

using GUI::OpenGL::IGLPrimitiveSink;

C3DXYZCurves::C3DXYZCurves(I3DCurveSource& xCurve, I3DCurveSource& yCurve) : mXCurve(&xCurve), mYCurve(&yCurve) {
  mXCurve->GetChangedEvent()->AddListener(GetChangeListener());
  mYCurve->GetChangedEvent()->AddListener(GetChangeListener());
}

C3DXYZCurves::~C3DXYZCurves() {
  mXCurve->GetChangedEvent()->RemoveListener(GetChangeListener());
  mYCurve->GetChangedEvent()->RemoveListener(GetChangeListener());
}

void C3DXYZCurves::SetColor(const unsigned char rgb[3]) {
  if (std::equal(rgb, rgb + 3, mColor))
    return;
  std::copy(rgb, rgb + 3, mColor);
  NotifyChanged();
}

void C3DXYZCurves::SetPositionsCount(int count) {
  if (count == mPositionsCount)
    return;
  mPositionsCount = count;
  NotifyChanged();
}

void C3DXYZCurves::DrawContent() {
  const int n = std::min(mPositionsCount, kMaxPositionsCount);
  // Below two samples there is no segment, and n - 1 would be zero or negative in the steps.
  if (n <= 1)
    return;
  const double sx = mXCurve->GetXAxisConfig().GetRangeStartPosition(false);
  // Each curve is stepped over its own visible parameter range, so two differently zoomed curves
  // still start and end together.
  const double stepX = (mXCurve->GetXAxisConfig().GetRangeEndPosition(false) - sx) / (n - 1);
  const double sy = mYCurve->GetXAxisConfig().GetRangeStartPosition(false);
  const double stepY = (mYCurve->GetXAxisConfig().GetRangeEndPosition(false) - sy) / (n - 1);
  const float r = mColor[0] / 255.0f, g = mColor[1] / 255.0f, b = mColor[2] / 255.0f;
  IGLPrimitiveSink& gl = GUI::OpenGL::GetGLPrimitiveSink();

  // The curve: every inner sample twice, so the pairs make n - 1 segments.
  gl.Begin(IGLPrimitiveSink::kLines);
  gl.Color(r, g, b, GetOpacity());
  double px = sx, py = sy;
  for (int i = 0; i < n; ++i, px += stepX, py += stepY) {
    const float x = static_cast<float>(mXCurve->GetPositionAt(px, false));
    const float y = static_cast<float>(mYCurve->GetPositionAt(py, false));
    // The height is the mean of both parameters: ranges 0.2 to 0.6 and 0 to 1 make z run from 0.1
    // to 0.8.
    const float z = static_cast<float>((px + py) * 0.5);
    gl.Vertex(x, y, z);
    // For n = 4 this sends 1 + 2 + 2 + 1 = 6 vertices, three segments.
    if (i != 0 && i != n - 1)
      gl.Vertex(x, y, z);
  }
  gl.End();

  // The ribbon down to the axis line, evaluated afresh.
  gl.Begin(IGLPrimitiveSink::kQuads);
  gl.Color(r, g, b, GetOpacity() * 0.5f);
  const float ox = static_cast<float>(mXCurve->GetYAxisConfig().GetDefaultPosition(false));
  const float oy = static_cast<float>(mYCurve->GetYAxisConfig().GetDefaultPosition(false));
  px = sx;
  py = sy;
  for (int i = 0; i < n; ++i, px += stepX, py += stepY) {
    const float x = static_cast<float>(mXCurve->GetPositionAt(px, false));
    const float y = static_cast<float>(mYCurve->GetPositionAt(py, false));
    const float z = static_cast<float>((px + py) * 0.5);
    // The first sample opens a quad with base then curve. Each later one closes it with curve then
    // base, keeping the corners in ring order, and opens the next.
    if (i == 0) {
      gl.Vertex(ox, oy, z);
      gl.Vertex(x, y, z);
      continue;
    }
    gl.Vertex(x, y, z);
    gl.Vertex(ox, oy, z);
    // These two start the following quad. After the last sample they remain an incomplete quad,
    // which OpenGL ignores: n = 3 sends 10 vertices for two quads.
    gl.Vertex(ox, oy, z);
    gl.Vertex(x, y, z);
  }
  gl.End();
}

} // namespace Wicker::DataModel::GUIWidgets
