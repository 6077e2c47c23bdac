#include "Wicker/DataModel/Objects/CNumberFormat.h"

#include <cstring>

namespace Wicker::DataModel::Objects {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads flags, width and precision from p; returns the position after them,
// or null when a part is malformed or too long.
const char* ReadSpec(const char* p) {
  while (*p != 0 && std::strchr("-+ #0", *p) != nullptr)
    ++p;
  int digits = 0;
  while (IsDigit(*p)) {
    if (++digits > 3)
      return nullptr;
    ++p;
  }
  if (*p == '.') {
    ++p;
    digits = 0;
    while (IsDigit(*p)) {
      if (++digits > 3)
        return nullptr;
      ++p;
    }
  }
  return p;
}

} // namespace

bool IsValidNumberFormat(const char* format) {
  if (format == nullptr)
    return false;
  int conversions = 0;
  for (const char* p = format; *p != 0;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    const char* end = ReadSpec(p + 1);
    if (end == nullptr || *end == 0 || std::strchr("fFeEgG", *end) == nullptr)
      return false;
    ++conversions;
    p = end + 1;
  }
  return conversions == 1;
}

bool IsValidValueFormat(const char* text) {
  if (text == nullptr || text[0] == 0)
    return true;
  if (std::strlen(text) > 16)
    return false;
  const char* end = ReadSpec(text);
  return end != nullptr && *end == 0;
}

} // namespace Wicker::DataModel::Objects
