/*
 * Converts between UTF-8 and UTF-16 and copies UTF-16 into fixed buffers. Malformed input never
 * fails a conversion: each bad unit or byte becomes U+FFFD and decoding goes on with the next one.
 */
#include "platform/vst3/Utf16.h"

namespace platform::vst3 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isHigh(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
} // namespace

// Stops at maxUnits, so a field without a terminator is not read past its end. Null counts as
// length 0.
std::size_t boundedLength(const TChar* text, std::size_t maxUnits) {
  std::size_t n = 0;
  if (text) {
    while (n < maxUnits && text[n]) {
      ++n;
    }
  }
  return n;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1])) {
      // Each half carries 10 bits, and the pair counts from 0x10000: D83D DE00 gives 0x10000 +
      // 0xF400 + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (isHigh(u) || isLow(u)) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

std::string utf16ToUtf8(const TChar* text, std::size_t maxUnits) {
  return utf16ToUtf8(std::u16string_view(text ? text : u"", boundedLength(text, maxUnits)));
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = -1;
    char32_t c = 0;
    // The smallest value that needs this many bytes. It refuses overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t least = 0;
    if (b0 < 0x80) {
      extra = 0;
      c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1;
      c = b0 & 0x1F;
      least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2;
      c = b0 & 0x0F;
      least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3;
      c = b0 & 0x07;
      least = 0x10000;
    }
    // extra stays -1 for a stray continuation byte or an invalid lead byte. A sequence cut off by
    // the end fails here too, so E2 82 alone gives two replacements.
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
      } else {
        c = (c << 6) | (b & 0x3F);
      }
    }
    // Surrogate values are refused because written out they would look like half of a UTF-16 pair.
    if (ok && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
      ok = false;
    }
    if (!ok) {
      // One replacement per offending byte, then resynchronise on the next.
      out += static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += extra + 1;
  }
  return out;
}

void copyUtf16(std::u16string_view text, TChar* out, std::size_t units) {
  if (!out || units == 0) {
    return;
  }
  // One unit is kept for the terminator. With 4 units, a text of two letters and a pair is first
  // cut to 3, then to 2, as the third is a high surrogate.
  std::size_t n = text.size() < units - 1 ? text.size() : units - 1;
  // Cutting between the halves of a pair would leave a lone high surrogate.
  if (n > 0 && n < text.size() && isHigh(text[n - 1])) {
    --n;
  }
  text.copy(out, n);
  out[n] = 0;
}

void toString128(std::string_view utf8, String128 out) {
  copyUtf16(utf8ToUtf16(utf8), out, 128);
}

} // namespace platform::vst3
