#pragma once

#include <memory>

#include "Wicker/Core/ICapture.h"

namespace Wicker::Core {

/// What a value factory of kind T hands out: a fresh copy the caller owns
/// (a text buffer for texts, an object for the object kinds).
template <class T> struct TFactoryCopy;
template <> struct TFactoryCopy<const char*> {
  using TOwned = char*;
  static void Destroy(char* copy) { delete[] copy; }
  static const char* View(const char* copy) { return copy; }
};
template <class TObject> struct TFactoryCopy<const TObject&> {
  using TOwned = TObject*;
  static void Destroy(TObject* copy) { delete copy; }
  static const TObject& View(const TObject* copy) { return *copy; }
};

/// Read side of a value whose reads hand out copies (values living on
/// another thread, copied under their owner's lock).
template <class T> class TIConstValueFactory : public virtual IValueChangedEventProvider {
public:
  /// A fresh copy of the current value, owned by the caller (free a text
  /// with delete[]); may be null when there is nothing to copy.
  virtual typename TFactoryCopy<T>::TOwned CreateValue() const = 0;
};

/// Write side: stores a copy of value, as TIValue::SetValue does.
template <class T> class TIValueFactory : public virtual TIConstValueFactory<T> {
public:
  virtual void SetValue(T value) = 0;
};

} // namespace Wicker::Core
