/*
 * Turns two byte colours into hue, saturation and value, blends the three linearly at x and
 * converts the blend back to red, green and blue. Both getters share Channels and differ in how
 * they scale its result.
 */
#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"

#include <algorithm>

namespace Wicker::DataModel::GUIWidgets {

void HSVColorGradient::ToHSV(const TRGB& rgb, double hsv[3]) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  const double M = std::max({r, g, b}), m = std::min({r, g, b});
  // Black leaves early because M is the divisor of the saturation below.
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
  // Red 255, green 0, blue 128 gives h = -128/255, about -0.5, stored as about 5.5, so a stored
  // hue is never negative.
  hsv[0] = h < 0 ? h + 6 : h;
}

bool HSVColorGradient::Channels(double x, double out[3]) const {
  const double h = mLow[0] + (mHigh[0] - mLow[0]) * x;
  const double s = mLow[1] + (mHigh[1] - mLow[1]) * x;
  const double v = mLow[2] + (mHigh[2] - mLow[2]) * x;
  if (s == 0) {
    out[0] = out[1] = out[2] = v;
    return true;
  }
  // Negated so that a NaN hue fails as well; past this point h is a valid row index.
  if (!(h >= 0 && h < 6))
    return false;
  const double q = (1 - s) * v, d = v - q;
  // For h = 1, s = 1, v = 255: q = 0, d = 255, and row 1 gives 255, 255, 0, which is yellow.
  const double rows[6][3] = {{v, d * h + q, q},       {d * (2 - h) + q, v, q}, {q, v, d * (h - 2) + q},
                             {q, d * (4 - h) + q, v}, {d * (h - 4) + q, q, v}, {v, q, d * (6 - h) + q}};
  const double* row = rows[static_cast<int>(h)];
  out[0] = row[0];
  out[1] = row[1];
  out[2] = row[2];
  return true;
}

void HSVColorGradient::GetColor(double x, TRGB& out) const {
  // Held to a byte (NaN to 0): the inputs are bytes, but x may be anything.
  auto byte = [](double c) { return c >= 0 ? static_cast<std::uint8_t>(std::min(c, 255.0)) : std::uint8_t(0); };
  double c[3];
  if (Channels(x, c))
    out = {byte(c[0]), byte(c[1]), byte(c[2])};
}

std::array<double, 3> HSVColorGradient::GetColorVector(double x) const {
  // Not truncated to bytes first: a colour map's shades stay smooth. Held to
  // [0, 1] (NaN to 0) as the bytes are.
  auto unit = [](double c) { return c >= 0 ? std::min(c, 255.0) * (1.0 / 255) : 0.0; };
  double c[3] = {0, 0, 0};
  if (!Channels(x, c))
    return {0, 0, 0};
  return {unit(c[0]), unit(c[1]), unit(c[2])};
}

} // namespace Wicker::DataModel::GUIWidgets
