/*
 * Rules three reference planes with lines, one set of ticks per axis. SpanOf turns each axis
 * configuration into a count, step, range and origin, Ticks walks the positions from the origin,
 * and DrawContent sends two lines for every tick, one in each of the two planes that contain it. A
 * configuration change on any axis reaches the shared change listener.
 */
#include "Wicker/DataModel/GUIWidgets/C3DGrid.h"

#include "Wicker/GUI/OpenGL/GLPrimitiveSink.h"

#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

using GUI::OpenGL::IGLPrimitiveSink;

namespace {

struct CAxisSpan {
  int count = 0;
  double step = 0.0;
  float begin = 0.0f, end = 0.0f, origin = 0.0f;
};

CAxisSpan SpanOf(const I3DAxisConfig& axis) {
  CAxisSpan s;
  const int zoomed = axis.GetZoomedPositionsCount();
  // A continuous axis, reported as -1, is ruled as if it had 11 positions. If its positions count
  // is not above 1, the step is 1 / 10 = 0.1.
  s.count = zoomed != -1 ? zoomed : 11;
  const double visible = axis.GetPositionsCount();
  // With a count of 1 or less the step stays 0, which Ticks rejects.
  if (s.count > 1)
    s.step = visible > 1 ? 1.0 / (visible - 1) : 1.0 / (s.count - 1);
  s.begin = static_cast<float>(axis.GetRangeStartPosition(false));
  s.end = static_cast<float>(axis.GetRangeEndPosition(false));
  s.origin = static_cast<float>(axis.GetDefaultPosition(false));
  return s;
}

/// The ticks from the origin up to the end and down to the begin; at most
/// C3DGrid::kMaxLinesPerAxis, and none for a step that is not a finite
/// positive number (a skin may hand over anything).
template <class TDraw> void Ticks(const CAxisSpan& s, TDraw draw) {
  // Written as a negated comparison so that a NaN step is refused too.
  if (!(s.step > 0.0) || !std::isfinite(s.step) || !std::isfinite(s.begin) || !std::isfinite(s.end) ||
      !std::isfinite(s.origin))
    return;
  int lines = 0;
  // The quarter step absorbs rounding in the repeated addition: from 0 to 1 by 0.1 the limit is
  // 1.025, so the line at 1 is drawn and 1.1 is not.
  for (double t = s.origin; t < s.end + s.step / 4 && lines < C3DGrid::kMaxLinesPerAxis; t += s.step, ++lines)
    draw(static_cast<float>(t));
  // Starts one step below the origin, which the first loop has handled. The line counter carries
  // on, so the cap covers both directions together.
  for (double t = s.origin - s.step; t > s.begin - s.step / 4 && lines < C3DGrid::kMaxLinesPerAxis;
       t -= s.step, ++lines)
    draw(static_cast<float>(t));
}

} // namespace

C3DGrid::C3DGrid(I3DAxisConfig& xAxis, I3DAxisConfig& yAxis, I3DAxisConfig& zAxis) : mAxes{&xAxis, &yAxis, &zAxis} {
  for (I3DAxisConfig* axis : mAxes)
    axis->GetConfigChangedEvent()->AddListener(GetChangeListener());
}

C3DGrid::~C3DGrid() {
  for (I3DAxisConfig* axis : mAxes)
    axis->GetConfigChangedEvent()->RemoveListener(GetChangeListener());
}

void C3DGrid::DrawContent() {
  const CAxisSpan x = SpanOf(*mAxes[0]), y = SpanOf(*mAxes[1]), z = SpanOf(*mAxes[2]);
  // One axis without a span suppresses the whole grid, not just its own lines.
  if (x.count <= 1 || y.count <= 1 || z.count <= 1)
    return;
  IGLPrimitiveSink& gl = GUI::OpenGL::GetGLPrimitiveSink();
  const float c = 0.003921569f;
  gl.Color(kGridColor[0] * c, kGridColor[1] * c, kGridColor[2] * c, GetOpacity());
  gl.Begin(IGLPrimitiveSink::kLines);
  auto line = [&gl](float x0, float y0, float z0, float x1, float y1, float z1) {
    gl.Vertex(x0, y0, z0);
    gl.Vertex(x1, y1, z1);
  };
  Ticks(x, [&](float t) {
    line(t, y.begin, z.origin, t, y.end, z.origin);
    line(t, y.origin, z.begin, t, y.origin, z.end);
  });
  Ticks(y, [&](float t) {
    line(x.begin, t, z.origin, x.end, t, z.origin);
    line(x.origin, t, z.begin, x.origin, t, z.end);
  });
  Ticks(z, [&](float t) {
    line(x.origin, y.begin, t, x.origin, y.end, t);
    line(x.begin, y.origin, t, x.end, y.origin, t);
  });
  gl.End();
}

} // namespace Wicker::DataModel::GUIWidgets
