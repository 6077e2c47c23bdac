#pragma once

#include "Wicker/Core/TOwnership.h"

namespace Wicker::Core {

/// An owning pointer to a const function object whose copy is deep: copying
/// a wrapper that holds an object gives a wrapper owning a Clone of it,
/// whether or not the source owned it; an empty source gives an empty copy.
/// T has a Clone() returning a new T the caller owns.
template <class T> class TOwnershipWithClone : public TOwnership<const T> {
public:
  TOwnershipWithClone() = default;
  TOwnershipWithClone(const T* object, bool owned) : TOwnership<const T>(const_cast<T*>(object), owned) {}
  TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<const T>() {
    if (other.Get() != nullptr)
      this->Set(other.Get()->Clone(), true);
  }
  TOwnershipWithClone& operator=(const TOwnershipWithClone&) = delete;
};

} // namespace Wicker::Core
