// Outlines as runs of cubic Bézier points in user space: path data with every
// command (arcs converted to cubics), and the basic shapes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::svg {

struct Outline {
  std::vector<double> pts; ///< x, y pairs: start, then three per segment
  bool closed = false;
  std::size_t pointCount() const { return pts.size() / 2; }
};

class OutlineBuilder {
public:
  /// `pixelScale` is how many pixels a user unit becomes: arcs are split
  /// finely enough to stay within a thousandth of a pixel of the true curve.
  explicit OutlineBuilder(double pixelScale = 1.0);

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void cubicTo(double x1, double y1, double x2, double y2, double x, double y);
  void quadTo(double x1, double y1, double x, double y);
  /// SVG's endpoint arc from the current point (implementation notes F.6).
  void arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, double x, double y);
  void close();

  double currentX() const { return mX; }
  double currentY() const { return mY; }
  /// Points of all outlines so far (for the document's cap).
  std::size_t pointCount() const { return mPoints; }
  /// The finished outlines; those with no segment are dropped.
  std::vector<Outline> take();

private:
  void finish();
  void ensureStarted();

  std::vector<Outline> mDone;
  Outline mCurrent;
  bool mOpen = false;
  double mStartX = 0, mStartY = 0;
  double mX = 0, mY = 0;
  double mScale;
  std::size_t mPoints = 0;
};

/// Path data ("d"): commands up to the first error are kept, as SVG asks.
/// Stops early once `maxPoints` points have been made.
void parsePathData(std::string_view d, OutlineBuilder& out, std::size_t maxPoints);

void rectOutline(OutlineBuilder& out, double x, double y, double w, double h, double rx, double ry);
void ellipseOutline(OutlineBuilder& out, double cx, double cy, double rx, double ry);
/// polyline / polygon "points".
void polyOutline(OutlineBuilder& out, std::string_view points, bool close);

} // namespace platform::svg
