/*
 * Turns the text of SVG attributes into numbers, lengths, colours and affine matrices. The parsers
 * share one cursor style: readNumber and skipSeparators take a string_view by reference and cut
 * what they consume off its front, so the order of calls decides what is read next. Malformed
 * input gives nullopt, except in parseNumberList, which keeps the numbers read so far. Lengths
 * take two steps: parseLength keeps the unit, and toPixels resolves it once the resolution, font
 * size and percentage base are known.
 */
#include "SvgValues.h"

#include <charconv>
#include <cmath>

namespace platform::svg {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// Gives -1 for a character that is not a hexadecimal digit; callers must test for it before doing
// arithmetic.
int hexValue(char c) {
  return isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
}

// Red sits in the lowest byte: rgb(255, 128, 0) is 0xFF0080FF. Each argument must be at most 255,
// or its high bits spill into the next channel.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | b << 16 | g << 8 | r;
}

} // namespace

Affine Affine::operator*(const Affine& n) const {
  return {a * n.a + c * n.b, b * n.a + d * n.b,     a * n.c + c * n.d,
          b * n.c + d * n.d, a * n.e + c * n.f + e, b * n.e + d * n.f + f};
}

void Affine::apply(double& x, double& y) const {
  // The new x waits in nx because the line for y still needs the old one.
  const double nx = a * x + c * y + e;
  y = b * x + d * y + f;
  x = nx;
}

// A caller cannot tell the fallback from a true identity; a uniform scaling by 1e-16 has
// determinant 1e-32 and already takes it.
Affine Affine::inverse() const {
  const double det = a * d - b * c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-30) {
    return {};
  }
  const double id = 1.0 / det;
  Affine r{d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
  // Dividing by a tiny determinant can still overflow an entry, so the result is tested as well.
  return r.isFinite() ? r : Affine{};
}

// The geometric mean of the two axis scales: scaling(2, 8) gives 4. The absolute value keeps
// mirrored matrices, whose determinant is negative, out of the square root.
double Affine::scale() const {
  return std::sqrt(std::fabs(a * d - b * c));
}

bool Affine::isFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
         std::isfinite(f);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isSpace(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

// A second comma stays in place, so in "1,,2" the next readNumber fails on it.
void skipSeparators(std::string_view& s) {
  while (!s.empty() && isSpace(s.front())) {
    s.remove_prefix(1);
  }
  if (!s.empty() && s.front() == ',') {
    s.remove_prefix(1);
    while (!s.empty() && isSpace(s.front())) {
      s.remove_prefix(1);
    }
  }
}

// On failure s is left untouched if no digits were found, but moves past the number if its value
// is out of range.
std::optional<double> readNumber(std::string_view& s) {
  // The extent of the number by SVG's grammar first, so that "1e" or "1.5.5"
  // stop where SVG says and from_chars never sees "inf" or hexadecimal.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    ++i;
  }
  // Counts digits on both sides of the point, so ".5" and "5." pass while "." and "+" do not.
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) {
    ++i;
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    return std::nullopt;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // Looks ahead with j and commits to i only once an exponent digit is seen; in "2em" the number
    // ends at 2 and "em" is left for the unit.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      ++j;
    }
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) {
        ++j;
      }
      i = j;
    }
  }
  std::size_t start = s[0] == '+' ? 1 : 0; // from_chars takes no plus sign
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, v);
  if (ec != std::errc() || end != s.data() + i || !std::isfinite(v)) {
    // Out of range: the number is consumed but refused.
    s.remove_prefix(i);
    return std::nullopt;
  }
  s.remove_prefix(i);
  return v;
}

std::optional<Length> parseLength(std::string_view s) {
  s = trim(s);
  const auto v = readNumber(s);
  if (!v) {
    return std::nullopt;
  }
  static constexpr std::pair<std::string_view, LengthUnit> kUnits[] = {
      {"", LengthUnit::User}, {"px", LengthUnit::Px}, {"pt", LengthUnit::Pt}, {"pc", LengthUnit::Pc},
      {"mm", LengthUnit::Mm}, {"cm", LengthUnit::Cm}, {"in", LengthUnit::In}, {"%", LengthUnit::Percent},
      {"em", LengthUnit::Em}, {"ex", LengthUnit::Ex}};
  // What remains must be exactly one unit, so "12 px" is accepted and "12px 3" is refused.
  s = trim(s);
  for (const auto& [name, unit] : kUnits) {
    if (equalsIgnoreCase(s, name)) {
      return Length{*v, unit};
    }
  }
  return std::nullopt; // an unknown unit: the attribute is left out
}

// At 96 dpi, 72pt is 96 pixels. An ex counts as half an em, not as a measure of the actual font.
double toPixels(const Length& l, const LengthContext& c) {
  switch (l.unit) {
  case LengthUnit::User:
  case LengthUnit::Px:
    return l.value;
  case LengthUnit::Pt:
    return l.value * c.dpi / 72.0;
  case LengthUnit::Pc:
    return l.value * c.dpi / 6.0;
  case LengthUnit::Mm:
    return l.value * c.dpi / 25.4;
  case LengthUnit::Cm:
    return l.value * c.dpi / 2.54;
  case LengthUnit::In:
    return l.value * c.dpi;
  case LengthUnit::Percent:
    return l.value / 100.0 * c.percentOf;
  case LengthUnit::Em:
    return l.value * c.fontSize;
  case LengthUnit::Ex:
    return l.value * c.fontSize * 0.5;
  }
  return l.value;
}

std::optional<std::uint32_t> parseColour(std::string_view s) {
  s = trim(s);
  if (s.empty() || s == "none") {
    return std::nullopt;
  }
  if (s[0] == '#') {
    const std::string_view h = s.substr(1);
    int v[6];
    // Stops at six digits to stay inside v; longer strings are refused by the size checks below,
    // which also ensure that only filled entries are read.
    for (std::size_t i = 0; i < h.size() && i < 6; ++i) {
      v[i] = hexValue(h[i]);
      if (v[i] < 0) {
        return std::nullopt;
      }
    }
    if (h.size() == 3) {
      // Times 17 doubles a digit: f becomes 15 * 17 = 255, so #f80 equals #ff8800.
      return rgb(v[0] * 17, v[1] * 17, v[2] * 17);
    }
    if (h.size() == 6) {
      return rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    }
    return std::nullopt;
  }
  if (s.size() > 4 && equalsIgnoreCase(s.substr(0, 4), "rgb(") && s.back() == ')') {
    // Drops "rgb(" and the closing bracket, five characters; the size test above keeps the
    // subtraction from wrapping.
    std::string_view args = s.substr(4, s.size() - 5);
    std::uint32_t c[3];
    for (int k = 0; k < 3; ++k) {
      args = trim(args);
      auto v = readNumber(args);
      if (!v) {
        return std::nullopt;
      }
      args = trim(args);
      double x = *v;
      if (!args.empty() && args.front() == '%') {
        args.remove_prefix(1);
        x = x * 255.0 / 100.0;
      }
      // Clamping comes before the conversion so that each channel fits its byte: 300 becomes 255,
      // -5 becomes 0, and 50% is 127.5, rounded to 128.
      c[k] = std::uint32_t(std::lround(std::fmin(std::fmax(x, 0.0), 255.0)));
      skipSeparators(args);
    }
    return trim(args).empty() ? std::optional<std::uint32_t>(rgb(c[0], c[1], c[2])) : std::nullopt;
  }
  return namedColour(s);
}

// An empty list gives the identity, not nullopt. Function names are case-sensitive, and one bad
// function refuses the whole list.
std::optional<Affine> parseTransform(std::string_view s) {
  Affine m;
  s = trim(s);
  while (!s.empty()) {
    std::size_t n = 0;
    while (n < s.size() && ((s[n] >= 'a' && s[n] <= 'z') || (s[n] >= 'A' && s[n] <= 'Z'))) {
      ++n;
    }
    const std::string_view name = s.substr(0, n);
    s.remove_prefix(n);
    s = trim(s);
    if (s.empty() || s.front() != '(') {
      return std::nullopt;
    }
    s.remove_prefix(1);
    double v[6];
    int count = 0;
    for (;;) {
      skipSeparators(s);
      if (!s.empty() && s.front() == ')') {
        s.remove_prefix(1);
        break;
      }
      const auto x = readNumber(s);
      // The count is tested before the store below, so a seventh number is refused rather than
      // written past v.
      if (!x || count == 6) {
        return std::nullopt;
      }
      v[count++] = *x;
    }
    Affine t;
    if (name == "matrix" && count == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (count == 1 || count == 2)) {
      t = Affine::translate(v[0], count == 2 ? v[1] : 0);
    } else if (name == "scale" && (count == 1 || count == 2)) {
      t = Affine::scaling(v[0], count == 2 ? v[1] : v[0]);
    } else if (name == "rotate" && (count == 1 || count == 3)) {
      const double r = v[0] * kPi / 180.0;
      const Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      // Moves the centre to the origin, turns, and moves back: rotate(90, 10, 0) sends (11, 0) to
      // (1, 0), (0, 1) and then (10, 1).
      t = count == 3 ? Affine::translate(v[1], v[2]) * rot * Affine::translate(-v[1], -v[2]) : rot;
    } else if (name == "skewX" && count == 1) {
      t = {1, 0, std::tan(v[0] * kPi / 180.0), 1, 0, 0};
    } else if (name == "skewY" && count == 1) {
      t = {1, std::tan(v[0] * kPi / 180.0), 0, 1, 0, 0};
    } else {
      return std::nullopt;
    }
    // Multiplying on the right makes the last function in the list act on a point first:
    // "translate(10) scale(2)" takes x = 3 to 6 and then 16.
    m = m * t;
    skipSeparators(s);
  }
  return m;
}

// Each pass either consumes a number or leaves the loop, so it ends on any input; "10,20 x 30"
// gives 10 and 20.
std::vector<double> parseNumberList(std::string_view s) {
  std::vector<double> out;
  skipSeparators(s);
  while (!s.empty()) {
    const auto v = readNumber(s);
    if (!v) {
      break; // SVG: the list up to the error
    }
    out.push_back(*v);
    skipSeparators(s);
  }
  return out;
}

} // namespace platform::svg
