#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Wicker/Core/CCharString.h"

namespace Wicker::Core {

/// The framework's text hash: 64-bit FNV-1a over the bytes up to the zero.
/// Keys of the registry and the dictionaries are hashed with it and compared
/// byte by byte, so case matters.
inline std::uint64_t HashText(const char* text) {
  std::uint64_t hash = 14695981039346656037ull;
  if (text != nullptr)
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
      hash ^= *p;
      hash *= 1099511628211ull;
    }
  return hash;
}

struct CTextHash {
  std::size_t operator()(const CCharString& text) const { return static_cast<std::size_t>(HashText(text.CStr())); }
  std::size_t operator()(const char* text) const { return static_cast<std::size_t>(HashText(text)); }
};

struct CTextEqual {
  bool operator()(const CCharString& a, const CCharString& b) const { return a == b; }
  bool operator()(const char* a, const char* b) const {
    return std::strcmp(a == nullptr ? "" : a, b == nullptr ? "" : b) == 0;
  }
};

} // namespace Wicker::Core
