#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"

#include <algorithm>

namespace Wicker::DataModel::GUIWidgets {

void HSVColorGradient::ToHSV(const TRGB& rgb, double hsv[3]) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  const double M = std::max({r, g, b}), m = std::min({r, g, b});
  if (M == 0) {
    hsv[0] = hsv[1] = hsv[2] = 0;
    return;
  }
  hsv[2] = M;
  hsv[1] = (M - m) / M;
  if (M == m) {
    hsv[0] = 0;
    return;
  }
  double h = 0;
  if (M == r)
    h = (g - b) / (M - m);
  else if (M == g)
    h = (b - r) / (M - m) + 2;
  else
    h = (r - g) / (M - m) + 4;
  hsv[0] = h < 0 ? h + 6 : h;
}

void HSVColorGradient::GetColor(double x, TRGB& out) const {
  const double h = mLow[0] + (mHigh[0] - mLow[0]) * x;
  const double s = mLow[1] + (mHigh[1] - mLow[1]) * x;
  const double v = mLow[2] + (mHigh[2] - mLow[2]) * x;
  // Held to a byte (NaN to 0): the inputs are bytes, but x may be anything.
  auto byte = [](double c) { return c >= 0 ? static_cast<std::uint8_t>(std::min(c, 255.0)) : std::uint8_t(0); };
  if (s == 0) {
    out = {byte(v), byte(v), byte(v)};
    return;
  }
  if (!(h >= 0 && h < 6))
    return;
  const double q = (1 - s) * v, d = v - q;
  switch (static_cast<int>(h)) {
  case 0:
    out = {byte(v), byte(d * h + q), byte(q)};
    break;
  case 1:
    out = {byte(d * (2 - h) + q), byte(v), byte(q)};
    break;
  case 2:
    out = {byte(q), byte(v), byte(d * (h - 2) + q)};
    break;
  case 3:
    out = {byte(q), byte(d * (4 - h) + q), byte(v)};
    break;
  case 4:
    out = {byte(d * (h - 4) + q), byte(q), byte(v)};
    break;
  case 5:
    out = {byte(v), byte(q), byte(d * (6 - h) + q)};
    break;
  default:
    break;
  }
}

std::array<double, 3> HSVColorGradient::GetColorVector(double x) const {
  TRGB c{0, 0, 0};
  GetColor(x, c);
  return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
}

} // namespace Wicker::DataModel::GUIWidgets
