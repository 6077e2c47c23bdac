#pragma once
// A two-colour gradient interpolated in hue, saturation and value (hue 0 to
// 6 without wrap-around, saturation 0 to 1, value 0 to 255): black to white
// at first.
#include <array>
#include <cstdint>

namespace Wicker::DataModel::GUIWidgets {

class HSVColorGradient {
public:
  using TRGB = std::array<std::uint8_t, 3>;

  void SetLowColor(const TRGB& rgb) { ToHSV(rgb, mLow); }
  void SetHighColor(const TRGB& rgb) { ToHSV(rgb, mHigh); }
  /// The colour at x (0 low, 1 high), each byte truncated; out is left as
  /// it was for a hue outside the six sectors (a NaN x, say).
  void GetColor(double x, TRGB& out) const;
  /// The same colour with each channel divided by 255, not truncated to a
  /// byte first (black for what GetColor leaves).
  std::array<double, 3> GetColorVector(double x) const;

private:
  static void ToHSV(const TRGB& rgb, double hsv[3]);
  /// Red, green and blue at x in [0, 255] units, unrounded; false for a
  /// hue outside the six sectors.
  bool Channels(double x, double out[3]) const;
  double mLow[3] = {0, 0, 0};
  double mHigh[3] = {0, 0, 255};
};

} // namespace Wicker::DataModel::GUIWidgets
