#pragma once

#include "Wicker/Containers/IConstCount.h"

namespace Wicker::Containers {

/// Read-only indexed view of items of interface T; callers stay below GetCount().
template <class T> class IConstVector : public virtual IConstCount {
public:
  virtual const T& GetItem(int index) const = 0;
};

/// Writable indexed view of items of interface T.
template <class T> class IVector : public virtual IConstVector<T> {
public:
  using IConstVector<T>::GetItem;
  virtual T& GetItem(int index) = 0;
};

} // namespace Wicker::Containers
