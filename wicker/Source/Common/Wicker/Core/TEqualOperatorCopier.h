#pragma once

namespace Wicker::Core {

/// Copy policy for records: each kept element is assigned, in index order, into
/// the new default-constructed array.
template <class T> struct TEqualOperatorCopier {
  static void Copy(T* destination, const T* source, int count) {
    for (int i = 0; i < count; ++i)
      destination[i] = source[i];
  }
};

} // namespace Wicker::Core
