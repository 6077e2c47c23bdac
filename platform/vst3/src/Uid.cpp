/*
 * Converts 16-byte ids between raw bytes and 32 hex digits, and compares them. fromString accepts
 * what toString writes, and lower case too.
 */
#include <cstring>

#include "platform/vst3/Vst3Types.h"

namespace platform::vst3 {

// Reads exactly 16 bytes, so p must point to that many; unlike matches, it takes no null.
Uid Uid::fromBytes(const void* p) {
  Uid id;
  std::memcpy(id.bytes, p, 16);
  return id;
}

bool Uid::matches(const void* p) const {
  return p && std::memcmp(bytes, p, 16) == 0;
}

bool Uid::isZero() const {
  for (uint8_t b : bytes) {
    if (b) {
      return false;
    }
  }
  return true;
}

void Uid::toString(char out[33]) const {
  static const char digits[] = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    // High half first: 0x7F becomes '7' and 'F'.
    out[i * 2] = digits[bytes[i] >> 4];
    out[i * 2 + 1] = digits[bytes[i] & 15];
  }
  out[32] = 0;
}

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}
} // namespace

bool Uid::fromString(const char* text) {
  if (!text) {
    return false;
  }
  // Parsed aside, so a bad text leaves the id as it was.
  uint8_t parsed[16];
  for (int i = 0; i < 32; ++i) {
    // A zero before 32 digits stops here, so the text is never read past it.
    const int v = hexValue(text[i]);
    if (v < 0) {
      return false;
    }
    if (i % 2 == 0) {
      parsed[i / 2] = static_cast<uint8_t>(v << 4);
    } else {
      parsed[i / 2] = static_cast<uint8_t>(parsed[i / 2] | v);
    }
  }
  // Refuses longer texts, such as 33 digits.
  if (text[32] != 0) {
    return false;
  }
  std::memcpy(bytes, parsed, 16);
  return true;
}

} // namespace platform::vst3
