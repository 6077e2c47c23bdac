#pragma once

#include <cstring>

namespace Wicker::Core {

/// Copy policy for trivially copyable elements: one memcpy of the kept elements.
template <class T> struct TMemoryCopier {
  static void Copy(T* destination, const T* source, int count) {
    if (count > 0)
      std::memcpy(static_cast<void*>(destination), source, sizeof(T) * static_cast<std::size_t>(count));
  }
};

} // namespace Wicker::Core
