/*
 * Splits UTF-8 into characters, makes arbitrary bytes drawable and reads the '&' marks in labels.
 * A byte that starts no well-formed sequence counts as one character by itself, so both walks
 * continue past broken text.
 */
#include <platform/gui/controls/Text.h>

#include <cctype>

namespace platform::gui::controls {

namespace {

// The length of a well-formed UTF-8 sequence at p, 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t sequenceLength(std::string_view s, std::size_t i, char32_t& value) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  char32_t v = 0;
  if (c < 0x80)
    return value = c, 1;
  // C0 and C1 could begin only overlong forms, and F5 upward would exceed U+10FFFF. For C3 A9, v
  // starts as 3 and ends as 0xE9.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, v = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, v = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, v = c & 0x07;
  else
    return 0;
  if (i + n > s.size())
    return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80)
      return 0;
    v = (v << 6) | (b(k) & 0x3F);
  }
  if ((n == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)))
    return 0;
  value = v;
  return n;
}

} // namespace

// The last entry is the text's size, so character k spans starts[k] to starts[k + 1]: "aé" gives
// 0, 1, 3, and empty text just 0.
std::vector<std::size_t> characterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  starts.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    char32_t v = 0;
    const std::size_t n = sequenceLength(text, i, v);
    i += n == 0 ? 1 : n;
  }
  starts.push_back(text.size());
  return starts;
}

// Offsets can differ from the input's, as a replacement takes three bytes.
std::string drawableText(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t v = 0;
    const std::size_t n = sequenceLength(text, i, v);
    if (n == 0 || v < 0x20 || v == 0x7F) {
      out += kReplacement;
      i += n == 0 ? 1 : n;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string menuLabel(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&')
        out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Counts bytes as menuLabel shows them: "A&&B&C" gives 3, the C in "A&BC". The first single '&'
// decides, even if no letter or digit follows.
std::size_t mnemonicIndex(std::string_view text) {
  for (std::size_t i = 0, shown = 0; i + 1 < text.size(); ++i, ++shown) {
    if (text[i] != '&')
      continue;
    if (text[i + 1] == '&') {
      ++i; // "&&" shows one "&"
      continue;
    }
    return std::isalnum(static_cast<unsigned char>(text[i + 1])) ? shown : std::string::npos;
  }
  return std::string::npos;
}

} // namespace platform::gui::controls
