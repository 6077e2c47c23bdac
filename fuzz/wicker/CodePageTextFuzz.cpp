// Skins and presets bring texts in any bytes; before cairo sees them they
// are made valid UTF-8. Input: one text (cut at its first zero byte).
// Checks: the result is valid UTF-8 by an independent decoder, a valid
// input comes back itself, and converting the result again changes nothing.

#include "Wicker/Core/CCodePageConverter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Decodes strictly; false at the first ill-formed sequence.
bool IsValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + std::size_t(n) > s.size())
      return false;
    std::uint32_t v = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((d & 0xC0) != 0x80)
        return false;
      v = (v << 6) | (d & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < least[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
      return false;
    i += std::size_t(n);
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string input = size > 0 ? std::string(bytes, strnlen(bytes, size)) : std::string();
  Wicker::Core::CCodePageConverter converter;
  const char* out = converter.ToUTF8(input.c_str());
  if (out == nullptr)
    std::abort();
  const std::string result = out;
  if (!IsValidUtf8(result))
    std::abort();
  if (IsValidUtf8(input) != (out == input.c_str()))
    std::abort();
  if (converter.ToUTF8(result.c_str()) != result.c_str())
    std::abort();
  return 0;
}
