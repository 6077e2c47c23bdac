#include "PathData.h"

#include "SvgValues.h"

#include <algorithm>
#include <cmath>

namespace platform::svg {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxArcSegments = 64;
// The handle length of a cubic for a circular arc of angle a is
// 4/3 tan(a/4) of the radius; its radial error is about 2.7e-4 r at a quarter
// turn and falls with the sixth power of the angle.
constexpr double kQuarterError = 2.7e-4;
constexpr double kArcTolerancePx = 1e-3;

double vectorAngle(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

} // namespace

OutlineBuilder::OutlineBuilder(double pixelScale)
    : mScale(std::isfinite(pixelScale) && pixelScale > 0 ? pixelScale : 1.0) {}

void OutlineBuilder::finish() {
  if (mOpen && mCurrent.pts.size() >= 8) {
    mDone.push_back(std::move(mCurrent));
  } else if (mOpen) {
    mPoints -= mCurrent.pointCount();
  }
  mCurrent = Outline{};
  mOpen = false;
}

void OutlineBuilder::moveTo(double x, double y) {
  finish();
  mOpen = true;
  mCurrent.pts = {x, y};
  ++mPoints;
  mStartX = mX = x;
  mStartY = mY = y;
}

// A drawing command after "Z" starts again at the subpath's start point.
void OutlineBuilder::ensureStarted() {
  if (!mOpen) {
    moveTo(mX, mY);
  }
}

void OutlineBuilder::cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
  ensureStarted();
  mCurrent.pts.insert(mCurrent.pts.end(), {x1, y1, x2, y2, x, y});
  mPoints += 3;
  mX = x;
  mY = y;
}

void OutlineBuilder::lineTo(double x, double y) {
  const double dx = x - mX, dy = y - mY;
  cubicTo(mX + dx / 3, mY + dy / 3, x - dx / 3, y - dy / 3, x, y);
}

void OutlineBuilder::quadTo(double x1, double y1, double x, double y) {
  cubicTo(mX + 2.0 / 3.0 * (x1 - mX), mY + 2.0 / 3.0 * (y1 - mY), x + 2.0 / 3.0 * (x1 - x), y + 2.0 / 3.0 * (y1 - y), x,
          y);
}

void OutlineBuilder::close() {
  if (!mOpen) {
    return;
  }
  if (mX != mStartX || mY != mStartY) {
    lineTo(mStartX, mStartY);
  }
  mCurrent.closed = true;
  finish();
  mX = mStartX;
  mY = mStartY;
}

void OutlineBuilder::arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, double x,
                           double y) {
  const double x1 = mX, y1 = mY;
  if (x1 == x && y1 == y) {
    return; // equal end points: the arc is omitted
  }
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) {
    lineTo(x, y);
    return;
  }
  const double phi = std::fmod(rotationDegrees, 360.0) * kPi / 180.0;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  // Step 1: the midpoint in the ellipse's own axes.
  const double dx2 = (x1 - x) / 2, dy2 = (y1 - y) / 2;
  const double x1p = cosPhi * dx2 + sinPhi * dy2;
  const double y1p = -sinPhi * dx2 + cosPhi * dy2;
  // Radii too small for the end points grow until the arc just reaches.
  const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lambda > 1) {
    const double k = std::sqrt(lambda);
    rx *= k;
    ry *= k;
  }
  // Step 2: the centre in those axes.
  const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  if (largeArc == sweep) {
    coef = -coef;
  }
  const double cxp = coef * rx * y1p / ry;
  const double cyp = -coef * ry * x1p / rx;
  // Step 3: the centre in user space.
  const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x) / 2;
  const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y) / 2;
  // Step 4: start angle and sweep.
  const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
  const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
  const double theta1 = vectorAngle(1, 0, ux, uy);
  double delta = vectorAngle(ux, uy, vx, vy);
  if (!sweep && delta > 0) {
    delta -= 2 * kPi;
  } else if (sweep && delta < 0) {
    delta += 2 * kPi;
  }
  if (!std::isfinite(theta1) || !std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) {
    lineTo(x, y);
    return;
  }
  // Pieces small enough for the tolerance at the radius in pixels.
  const double rPx = std::max(rx, ry) * mScale;
  double maxPiece = kPi / 2;
  if (rPx * kQuarterError > kArcTolerancePx) {
    maxPiece *= std::pow(kArcTolerancePx / (rPx * kQuarterError), 1.0 / 6.0);
  }
  // Clamped as a double first: a huge radius makes the piece tiny and the
  // count far beyond an int.
  const int pieces = int(std::clamp(std::ceil(std::fabs(delta) / maxPiece - 1e-9), 1.0, double(kMaxArcSegments)));
  const double step = delta / pieces;
  const double handle = 4.0 / 3.0 * std::tan(step / 4);
  const auto point = [&](double a, double& px, double& py, double& tx, double& ty) {
    const double ca = std::cos(a), sa = std::sin(a);
    px = cx + rx * ca * cosPhi - ry * sa * sinPhi;
    py = cy + rx * ca * sinPhi + ry * sa * cosPhi;
    // Derivative with respect to the angle.
    tx = -rx * sa * cosPhi - ry * ca * sinPhi;
    ty = -rx * sa * sinPhi + ry * ca * cosPhi;
  };
  double px, py, tx, ty;
  point(theta1, px, py, tx, ty);
  for (int i = 1; i <= pieces; ++i) {
    double qx, qy, sx, sy;
    point(theta1 + step * i, qx, qy, sx, sy);
    if (i == pieces) {
      qx = x; // exactly the requested end point
      qy = y;
    }
    cubicTo(px + handle * tx, py + handle * ty, qx - handle * sx, qy - handle * sy, qx, qy);
    px = qx;
    py = qy;
    tx = sx;
    ty = sy;
  }
}

std::vector<Outline> OutlineBuilder::take() {
  finish();
  return std::move(mDone);
}

void parsePathData(std::string_view d, OutlineBuilder& out, std::size_t maxPoints) {
  char command = 0;
  double lastCtrlX = 0, lastCtrlY = 0; // reflected by S and T
  char lastCommand = 0;
  bool started = false;
  const auto flag = [](std::string_view& s, bool& value) {
    skipSeparators(s);
    if (s.empty() || (s[0] != '0' && s[0] != '1')) {
      return false;
    }
    value = s[0] == '1';
    s.remove_prefix(1);
    return true;
  };
  for (;;) {
    if (out.pointCount() > maxPoints) {
      return;
    }
    skipSeparators(d);
    if (d.empty()) {
      return;
    }
    const char c = d[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      command = c;
      d.remove_prefix(1);
      skipSeparators(d);
    } else if (command == 0) {
      return; // numbers before any command
    } else if (command == 'M') {
      command = 'L'; // coordinates after a moveto are implicit linetos
    } else if (command == 'm') {
      command = 'l';
    } else if (command == 'Z' || command == 'z') {
      return; // numbers after a closepath
    }
    if (!started && command != 'M' && command != 'm') {
      return; // path data must begin with a moveto
    }
    const bool rel = command >= 'a';
    const double ox = rel ? out.currentX() : 0, oy = rel ? out.currentY() : 0;
    double v[7];
    const auto numbers = [&](int n, int at = 0) {
      for (int i = at; i < at + n; ++i) {
        skipSeparators(d);
        const auto x = readNumber(d);
        if (!x) {
          return false;
        }
        v[i] = *x;
      }
      return true;
    };
    const char upper = char(command & ~0x20);
    double ctrlX = out.currentX(), ctrlY = out.currentY();
    switch (upper) {
    case 'M':
      if (!numbers(2)) {
        return;
      }
      out.moveTo(ox + v[0], oy + v[1]);
      started = true;
      break;
    case 'L':
      if (!numbers(2)) {
        return;
      }
      out.lineTo(ox + v[0], oy + v[1]);
      break;
    case 'H':
      if (!numbers(1)) {
        return;
      }
      out.lineTo(ox + v[0], out.currentY());
      break;
    case 'V':
      if (!numbers(1)) {
        return;
      }
      out.lineTo(out.currentX(), oy + v[0]);
      break;
    case 'C':
      if (!numbers(6)) {
        return;
      }
      out.cubicTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
      ctrlX = ox + v[2];
      ctrlY = oy + v[3];
      break;
    case 'S': {
      if (!numbers(4)) {
        return;
      }
      const bool follows = lastCommand == 'C' || lastCommand == 'S';
      const double x1 = follows ? 2 * out.currentX() - lastCtrlX : out.currentX();
      const double y1 = follows ? 2 * out.currentY() - lastCtrlY : out.currentY();
      out.cubicTo(x1, y1, ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
      ctrlX = ox + v[0];
      ctrlY = oy + v[1];
      break;
    }
    case 'Q':
      if (!numbers(4)) {
        return;
      }
      out.quadTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
      ctrlX = ox + v[0];
      ctrlY = oy + v[1];
      break;
    case 'T': {
      if (!numbers(2)) {
        return;
      }
      const bool follows = lastCommand == 'Q' || lastCommand == 'T';
      const double x1 = follows ? 2 * out.currentX() - lastCtrlX : out.currentX();
      const double y1 = follows ? 2 * out.currentY() - lastCtrlY : out.currentY();
      out.quadTo(x1, y1, ox + v[0], oy + v[1]);
      ctrlX = x1;
      ctrlY = y1;
      break;
    }
    case 'A': {
      bool large = false, sweep = false;
      if (!numbers(3, 0) || !flag(d, large) || !flag(d, sweep) || !numbers(2, 3)) {
        return;
      }
      out.arcTo(v[0], v[1], v[2], large, sweep, ox + v[3], oy + v[4]);
      break;
    }
    case 'Z':
      out.close();
      break;
    default:
      return; // an unknown command ends the data
    }
    lastCommand = upper;
    lastCtrlX = ctrlX;
    lastCtrlY = ctrlY;
  }
}

void rectOutline(OutlineBuilder& out, double x, double y, double w, double h, double rx, double ry) {
  if (!(w > 0) || !(h > 0)) {
    return; // zero or negative sizes render nothing
  }
  // A missing or negative radius takes the other one; both are held to half the sides.
  if (!(rx > 0) && ry > 0) {
    rx = ry;
  } else if (!(ry > 0) && rx > 0) {
    ry = rx;
  }
  rx = std::clamp(rx > 0 ? rx : 0.0, 0.0, w / 2);
  ry = std::clamp(ry > 0 ? ry : 0.0, 0.0, h / 2);
  if (rx == 0 || ry == 0) {
    out.moveTo(x, y);
    out.lineTo(x + w, y);
    out.lineTo(x + w, y + h);
    out.lineTo(x, y + h);
    out.close();
    return;
  }
  out.moveTo(x + rx, y);
  out.lineTo(x + w - rx, y);
  out.arcTo(rx, ry, 0, false, true, x + w, y + ry);
  out.lineTo(x + w, y + h - ry);
  out.arcTo(rx, ry, 0, false, true, x + w - rx, y + h);
  out.lineTo(x + rx, y + h);
  out.arcTo(rx, ry, 0, false, true, x, y + h - ry);
  out.lineTo(x, y + ry);
  out.arcTo(rx, ry, 0, false, true, x + rx, y);
  out.close();
}

void ellipseOutline(OutlineBuilder& out, double cx, double cy, double rx, double ry) {
  if (!(rx > 0) || !(ry > 0)) {
    return;
  }
  out.moveTo(cx + rx, cy);
  out.arcTo(rx, ry, 0, false, true, cx, cy + ry);
  out.arcTo(rx, ry, 0, false, true, cx - rx, cy);
  out.arcTo(rx, ry, 0, false, true, cx, cy - ry);
  out.arcTo(rx, ry, 0, false, true, cx + rx, cy);
  out.close();
}

void polyOutline(OutlineBuilder& out, std::string_view points, bool close) {
  const std::vector<double> v = parseNumberList(points);
  // An odd count drops the last number, as SVG does.
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
    if (i == 0) {
      out.moveTo(v[0], v[1]);
    } else {
      out.lineTo(v[i], v[i + 1]);
    }
  }
  if (close) {
    out.close();
  }
}

} // namespace platform::svg
