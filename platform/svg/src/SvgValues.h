// Values of SVG attributes: numbers (locale-free), lengths with units,
// colours, transform lists and the affine matrices they make.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::svg {

/// x' = a x + c y + e, y' = b x + d y + f (SVG's matrix(a b c d e f)).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  /// This after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const;
  void apply(double& x, double& y) const;
  /// Identity when singular or not finite.
  Affine inverse() const;
  /// sqrt(|det|): what a stroke width scales by.
  double scale() const;
  bool isFinite() const;
  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
};

/// A number at the start of s (SVG's grammar: sign, digits, fraction,
/// exponent; no "inf" or "nan"), advancing s past it. Non-finite results are
/// refused as well.
std::optional<double> readNumber(std::string_view& s);
/// Skips white space and at most one comma.
void skipSeparators(std::string_view& s);
std::string_view trim(std::string_view s);

enum class LengthUnit { User, Px, Pt, Pc, Mm, Cm, In, Percent, Em, Ex };

struct Length {
  double value = 0;
  LengthUnit unit = LengthUnit::User;
};

std::optional<Length> parseLength(std::string_view s);

/// What pixels a length is, given the resolution, the font size and the
/// reference length of percentages.
struct LengthContext {
  double dpi = 96;
  double fontSize = 16;
  double percentOf = 0;
};
double toPixels(const Length& length, const LengthContext& context);

/// Colours as 0xAABBGGRR with alpha 255; "none" and errors give nullopt.
std::optional<std::uint32_t> parseColour(std::string_view s);
/// One of the named colours, case-insensitive.
std::optional<std::uint32_t> namedColour(std::string_view name);
/// How many names there are (147).
std::size_t namedColourCount();

/// A transform list; nullopt when it is malformed (SVG ignores the attribute).
std::optional<Affine> parseTransform(std::string_view s);

/// Numbers separated by white space and commas (points, viewBox).
std::vector<double> parseNumberList(std::string_view s);

} // namespace platform::svg
