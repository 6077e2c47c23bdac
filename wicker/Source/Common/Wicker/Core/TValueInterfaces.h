#pragma once

#include "Wicker/Core/ICapture.h"

namespace Wicker::Core {

/// Read side of an observable value.
template <class T> class TIConstValue : public virtual IValueChangedEventProvider {
public:
  virtual T GetValue() const = 0;
};

/// Write side of an observable value.
template <class T> class TIValue : public virtual TIConstValue<T> {
public:
  virtual void SetValue(T value) = 0;
};

} // namespace Wicker::Core
