#pragma once

#include <cmath>
#include <cstring>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/Core/TValueInterfaces.h"

namespace Wicker::Core {

/// Equal numbers, or both NaN (so a NaN never announces twice).
struct ParamFloatEquals {
  bool operator()(double a, double b) const { return a == b || (std::isnan(a) && std::isnan(b)); }
};

/// Two nulls are equal, one null is not, else the texts compare.
struct StringEquals {
  bool operator()(const char* a, const char* b) const {
    if (a == nullptr || b == nullptr)
      return a == b;
    return std::strcmp(a, b) == 0;
  }
};

/// Function objects compare by identity: a copy is another function.
struct ObjectIdentityEquals {
  template <class T> bool operator()(const T& a, const T& b) const { return &a == &b; }
};

/// Objects with an Equals(const T*) operation.
struct ObjectEquals {
  template <class T> bool operator()(const T& a, const T& b) const { return a.Equals(&b); }
};

/// A stand-alone observable value: the value, whether one was ever assigned,
/// and its value-changed event. SetValue stores and notifies once, unless a
/// value was assigned before and TEquals finds the new one equal. Used on one
/// thread unless TEvents is thread-safe; SetValue may allocate (texts,
/// clones), never for plain values.
template <class T, class TEvents = CEventProvider, class TEquals = ParamFloatEquals>
class TValue : public virtual TIValue<T> {
public:
  TValue() = default;
  explicit TValue(T value) : mValue(value), mAssigned(true) {}
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  T GetValue() const override { return mValue; }
  void SetValue(T value) override {
    if (mAssigned && TEquals()(mValue, value))
      return;
    mValue = value;
    mAssigned = true;
    mEvents.Notify();
  }
  IEventProvider* GetValueChangedEvent() override { return &mEvents; }
  TEvents& GetEvents() { return mEvents; }

private:
  T mValue{};
  bool mAssigned = false;
  TEvents mEvents;
};

/// The text form: keeps its own heap copy; the equality test applies even
/// before the first assignment. A null text is stored as no text.
template <class TEvents, class TEquals>
class TValue<const char*, TEvents, TEquals> : public virtual TIValue<const char*> {
public:
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;
  ~TValue() override { delete[] mValue; }

  const char* GetValue() const override { return mValue; }
  void SetValue(const char* value) override {
    if (TEquals()(mValue, value))
      return;
    char* copy = nullptr;
    if (value != nullptr) {
      const std::size_t length = std::strlen(value);
      copy = new char[length + 1];
      std::memcpy(copy, value, length + 1);
    }
    delete[] mValue;
    mValue = copy;
    mEvents.Notify();
  }
  IEventProvider* GetValueChangedEvent() override { return &mEvents; }
  TEvents& GetEvents() { return mEvents; }

private:
  char* mValue = nullptr;
  TEvents mEvents;
};

/// The object form (functions, property values): holds an owned clone of what
/// SetValue is given, or whatever Assign hands over. GetValue needs a value:
/// the owner assigns one at construction.
template <class TObject, class TEvents, class TEquals>
class TValue<const TObject&, TEvents, TEquals> : public virtual TIValue<const TObject&> {
public:
  TValue() = default;
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  const TObject& GetValue() const override { return *mValue.Get(); }
  bool HasValue() const { return mValue.Get() != nullptr; }
  /// Clones value unless it equals the held one.
  void SetValue(const TObject& value) override {
    if (mValue.Get() != nullptr && TEquals()(*mValue.Get(), value))
      return;
    // Clone first: value may be the held object itself.
    TObject* copy = static_cast<TObject*>(value.Clone());
    mValue.Set(copy, true);
    mEvents.Notify();
  }
  /// Takes the pointer as it is (owned or not); notifies when it is another
  /// object than the held one. A null pointer is refused.
  void Assign(const TObject* value, bool owned) {
    if (value == nullptr)
      return;
    const bool changed = value != mValue.Get();
    mValue.Set(value, owned);
    if (changed)
      mEvents.Notify();
  }
  /// Takes an owned object; notifies only when told (the caller compared).
  void Take(const TObject* value, bool notify) {
    if (value == nullptr)
      return;
    mValue.Set(value, true);
    if (notify)
      mEvents.Notify();
  }
  IEventProvider* GetValueChangedEvent() override { return &mEvents; }
  TEvents& GetEvents() { return mEvents; }

private:
  TOwnership<const TObject> mValue;
  TEvents mEvents;
};

} // namespace Wicker::Core
