#pragma once
// What the graph widgets share: the bound on samples per axis, the colour
// of a gradient position as a premultiplied pixel word, and the stand-ins
// for curve values that are not finite.

#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"

#include <cmath>
#include <cstdint>

namespace Wicker::DataModel::GUIWidgets {

/// Samples per axis a graph computes at most: 4 per widget pixel and never
/// above 4096, whatever a skin's or a script's positions count or sample
/// rate asks for, so that neither memory nor the UI thread's time runs out.
inline constexpr int kMaxSamplesPerAxis = 4096;
inline constexpr int kMaxSamplesPerPixel = 4;

/// wanted held to [0, min(4 x pixels, 4096)] (4096 for pixels below 1);
/// capped tells whether it was lowered.
inline int CapSamples(double wanted, int pixels, bool* capped = nullptr) {
  const int limit = pixels >= 1 && pixels < kMaxSamplesPerAxis / kMaxSamplesPerPixel ? pixels * kMaxSamplesPerPixel
                                                                                     : kMaxSamplesPerAxis;
  const bool over = !(wanted <= limit); // NaN is over
  if (capped != nullptr)
    *capped = over;
  if (over)
    return limit;
  return wanted < 0 ? 0 : int(wanted);
}

/// Samples a two-dimensional raster computes at most (a colour map's
/// samples, a curve history's pixels): 4096 x 4096 per axis would be 16
/// million a paint, a quarter of a second even in an optimised build.
inline constexpr long long kMaxRasterSamples = 1 << 20;

/// columns x rows held to kMaxRasterSamples, both scaled by the same
/// factor (never below 2 when they were 2 or more); true when lowered.
inline bool CapRaster(int& columns, int& rows) {
  const long long total = (long long)columns * rows;
  if (columns <= 0 || rows <= 0 || total <= kMaxRasterSamples)
    return false;
  const double f = std::sqrt(double(kMaxRasterSamples) / double(total));
  auto scaled = [f](int n) { return n < 2 ? n : (int(n * f) < 2 ? 2 : int(n * f)); };
  columns = scaled(columns);
  rows = scaled(rows);
  return true;
}

/// Positive infinity as 2, negative infinity and NaN as -1: both outside
/// the [0, 1] a graph shows, cut off by its clip.
inline double FiniteCurvePosition(double v) {
  if (std::isfinite(v))
    return v;
  return v > 0 ? 2.0 : -1.0;
}

/// The premultiplied 32-bit word (alpha, red, green, blue from the high
/// byte) of colour at alpha; at 255 the colour bytes are unchanged.
inline std::uint32_t PremultipliedWord(const HSVColorGradient::TRGB& c, unsigned alpha) {
  if (alpha >= 255)
    return 0xFF000000u | std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
  return std::uint32_t(alpha) << 24 | std::uint32_t(c[0] * alpha / 255) << 16 | std::uint32_t(c[1] * alpha / 255) << 8 |
         std::uint32_t(c[2] * alpha / 255);
}

/// trunc(opacity x 255 + 0.5) held to 0..255.
inline unsigned OpacityAlpha(double opacity) {
  const double a = opacity * 255 + 0.5;
  if (!(a > 0))
    return 0;
  return a >= 255 ? 255u : unsigned(a);
}

/// The gradient's colour at x (black where the gradient leaves it).
inline HSVColorGradient::TRGB GradientColor(const HSVColorGradient& gradient, double x) {
  HSVColorGradient::TRGB c{0, 0, 0};
  gradient.GetColor(x, c);
  return c;
}

} // namespace Wicker::DataModel::GUIWidgets
