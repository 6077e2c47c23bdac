#pragma once

#include <cstring>

namespace Wicker::DataModel::Objects {

/// A new[] copy of text for a description that owns its texts as char
/// arrays (delete[] it); null for null.
inline char* CopyText(const char* text) {
  if (text == nullptr)
    return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

} // namespace Wicker::DataModel::Objects
