/*
 * Turns bytes into base64 text and back, and makes text fit for an XML attribute value. Both
 * encoders share one routine and differ only in alphabet and padding, while decoding accepts the
 * padded "+/" form only. A decode first works out the size from the text's length and its closing
 * "=" signs, then fills a block of that size group by group and compares the count produced with
 * the one expected. The calls share nothing but a constant decode table, built on first use.
 */
#include "Wicker/Serialization/XmlTextEncoding.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Wicker::Serialization {

namespace {

const char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kNameSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._";

char* Encode(const void* bytes, std::size_t length, const char* alphabet, bool pad) {
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  if (in == nullptr)
    length = 0;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 = 2 groups, so 9 characters with the
  // terminator. Without padding the text can end before the block does; those 4 bytes then fill 6
  // characters.
  const std::size_t groups = (length + 2) / 3;
  char* out = new char[groups * 4 + 1];
  std::size_t o = 0;
  for (std::size_t i = 0; i < length; i += 3) {
    const std::size_t left = length - i;
    const std::uint32_t b0 = in[i];
    // Bytes past the end count as zero bits, so the single byte 0x4D becomes "TQ==" or, unpadded,
    // "TQ".
    const std::uint32_t b1 = left > 1 ? in[i + 1] : 0;
    const std::uint32_t b2 = left > 2 ? in[i + 2] : 0;
    const std::uint32_t bits = (b0 << 16) | (b1 << 8) | b2;
    out[o++] = alphabet[(bits >> 18) & 63];
    out[o++] = alphabet[(bits >> 12) & 63];
    if (left > 1)
      out[o++] = alphabet[(bits >> 6) & 63];
    else if (pad)
      out[o++] = '=';
    if (left > 2)
      out[o++] = alphabet[bits & 63];
    else if (pad)
      out[o++] = '=';
  }
  out[o] = 0;
  return out;
}

// 0..63 for alphabet characters, 64 for "=", 255 for anything else.
struct CDecodeTable {
  std::uint8_t value[256];
  CDecodeTable() {
    std::memset(value, 255, sizeof value);
    for (int i = 0; i < 64; ++i)
      value[static_cast<unsigned char>(kStandardAlphabet[i])] = static_cast<std::uint8_t>(i);
    value[static_cast<unsigned char>('=')] = 64;
  }
};

const CDecodeTable& DecodeTable() {
  static const CDecodeTable table;
  return table;
}

/// Decodes into out (which holds DecodedBase64Length bytes); -1 when invalid.
long DecodeTo(const char* text, std::size_t textLength, std::uint8_t* out) {
  const CDecodeTable& table = DecodeTable();
  std::size_t o = 0;
  for (std::size_t i = 0; i < textLength; i += 4) {
    std::uint8_t v[4];
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (int k = 0; k < 4; ++k)
      v[k] = table.value[static_cast<unsigned char>(text[i + k])];
    const bool last = i + 4 == textLength;
    // Padding only in the last group, only at its end, at most two.
    if (v[0] > 63 || v[1] > 63)
      return -1;
    if (v[2] == 64 && v[3] != 64)
      return -1;
    if ((v[2] == 64 || v[3] == 64) && !last)
      return -1;
    // Must be tested before the mask below, which would turn 255 into 63, a valid digit.
    if (v[2] == 255 || v[3] == 255)
      return -1;
    // A "=" (64) masks to 0 and adds no bits. "TWE=" gives 19, 22, 4, 64, hence 0x4D6100, of which
    // only 0x4D and 0x61 are written.
    const std::uint32_t bits = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) |
                               (std::uint32_t(v[2] & 63) << 6) | std::uint32_t(v[3] & 63);
    out[o++] = static_cast<std::uint8_t>(bits >> 16);
    if (v[2] != 64)
      out[o++] = static_cast<std::uint8_t>(bits >> 8);
    if (v[3] != 64)
      out[o++] = static_cast<std::uint8_t>(bits);
  }
  return static_cast<long>(o);
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// Length of a character reference "&#x" hex{1,6} ";" at p, else 0.
std::size_t HexReferenceLength(const char* p) {
  if (p[0] != '&' || p[1] != '#' || p[2] != 'x')
    return 0;
  std::size_t digits = 0;
  // Stops at the terminator, which is no hex digit, and counts a seventh digit only to reject the
  // reference. "&#x1F;" has 2 digits and so a length of 6.
  while (digits < 7 && IsHex(p[3 + digits]))
    ++digits;
  if (digits == 0 || digits > 6 || p[3 + digits] != ';')
    return 0;
  return 3 + digits + 1;
}

} // namespace

char* EncodeBase64(const void* bytes, std::size_t length) { return Encode(bytes, length, kStandardAlphabet, true); }

char* EncodeNameSafeBase64(const void* bytes, std::size_t length) {
  return Encode(bytes, length, kNameSafeAlphabet, false);
}

std::size_t DecodedBase64Length(const char* text, std::size_t textLength) {
  if (text == nullptr || textLength == 0 || textLength % 4 != 0)
    return 0;
  std::size_t length = textLength / 4 * 3;
  // "TQ==" starts at 3 and loses one for each sign, leaving 1. Only the last two places are looked
  // at here; a "=" that is misplaced is left for DecodeTo to refuse.
  if (text[textLength - 1] == '=')
    --length;
  if (text[textLength - 2] == '=')
    --length;
  return length;
}

std::uint8_t* DecodeBase64(const char* text, std::size_t textLength, std::size_t& size) {
  size = 0;
  const std::size_t length = DecodedBase64Length(text, textLength);
  if (length == 0)
    return nullptr;
  auto* out = new std::uint8_t[length];
  const long produced = DecodeTo(text, textLength, out);
  if (produced < 0 || static_cast<std::size_t>(produced) != length) {
    delete[] out;
    return nullptr;
  }
  size = length;
  return out;
}

long DecodeBase64Into(const char* text, std::size_t textLength, void* buffer, std::size_t capacity) {
  const std::size_t length = DecodedBase64Length(text, textLength);
  // A length of 0 has two meanings: an empty text succeeds with 0 bytes, even without a buffer,
  // while any other text has a malformed length or is null.
  if (length == 0)
    return textLength == 0 ? 0 : -1;
  if (buffer == nullptr || capacity < length)
    return -1;
  // Decode into a scratch block first so a text that turns out invalid leaves
  // the caller's buffer untouched.
  std::size_t size = 0;
  std::uint8_t* block = DecodeBase64(text, textLength, size);
  if (block == nullptr)
    return -1;
  std::memcpy(buffer, block, size);
  delete[] block;
  return static_cast<long>(size);
}

char* EscapeXmlAttribute(const char* text) {
  if (text == nullptr || *text == 0)
    return nullptr;
  std::string out;
  for (const char* p = text; *p != 0; ++p) {
    // Unsigned, so that UTF-8 bytes from 0x80 up don't fall into the control character branch
    // below.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '&') {
      // Only a complete hexadecimal character reference passes unescaped;
      // anything else after "&#x" could carry quotes or tags into the value.
      const std::size_t ref = HexReferenceLength(p);
      if (ref > 0) {
        out.append(p, ref);
        // One less than the reference, because the loop's own step passes its last character.
        p += ref - 1;
      } else {
        out += "&amp;";
      }
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\'') {
      out += "&apos;";
    } else if (c < 0x20) {
      // The longest entity, such as "&#x0A;", takes 6 characters and a terminator. Written raw, a
      // tab or line break would come back from an XML parser as a space.
      char entity[8];
      std::snprintf(entity, sizeof entity, "&#x%02X;", c);
      out += entity;
    } else {
      out += static_cast<char>(c);
    }
  }
  char* result = new char[out.size() + 1];
  std::memcpy(result, out.c_str(), out.size() + 1);
  return result;
}

} // namespace Wicker::Serialization
