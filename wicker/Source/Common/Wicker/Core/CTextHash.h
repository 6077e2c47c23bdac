#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Wicker/Core/CCharString.h"

namespace Wicker::Core {

/// The framework's text hash: 64-bit FNV-1a over the bytes up to the zero.
/// Keys of the registry and the dictionaries are hashed with it and compared
/// byte by byte, so case matters.
constexpr std::uint64_t HashText(const char* text) {
  std::uint64_t hash = 14695981039346656037ull;
  if (text != nullptr)
    for (const char* p = text; *p != 0; ++p) {
      hash ^= static_cast<unsigned char>(*p);
      hash *= 1099511628211ull;
    }
  return hash;
}

struct CTextHash {
  std::size_t operator()(const CCharString& text) const { return static_cast<std::size_t>(HashText(text.CStr())); }
  std::size_t operator()(const char* text) const { return static_cast<std::size_t>(HashText(text)); }
};

/// A hash known beforehand (an interface id's, computed at compile time):
/// lookups with it hash nothing.
struct CKnownTextHash {
  std::uint64_t hash;
  std::size_t operator()(const char*) const { return static_cast<std::size_t>(hash); }
};

struct CTextEqual {
  bool operator()(const CCharString& a, const CCharString& b) const { return a == b; }
  bool operator()(const char* a, const char* b) const {
    return std::strcmp(a == nullptr ? "" : a, b == nullptr ? "" : b) == 0;
  }
  // A C text against a key: lookups pass the text as it is (find with
  // CTextHash and CTextEqual) instead of building a key, so they never
  // allocate.
  bool operator()(const char* a, const CCharString& b) const { return (*this)(a, b.CStr()); }
  bool operator()(const CCharString& a, const char* b) const { return (*this)(a.CStr(), b); }
};

} // namespace Wicker::Core
