#pragma once

#include "Wicker/Containers/IConstCount.h"

namespace Wicker::Containers {

/// Read-only vector of values; callers stay below GetCount().
template <class T> class IConstValueVector : public virtual IConstCount {
public:
  virtual T GetValue(int index) const = 0;
};

/// Writable vector of values.
template <class T> class IValueVector : public IConstValueVector<T> {
public:
  virtual void SetValue(int index, T value) = 0;
};

} // namespace Wicker::Containers
