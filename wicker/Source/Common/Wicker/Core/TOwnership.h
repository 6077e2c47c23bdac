#pragma once

#include "Wicker/Core/IDestroy.h"
#include "Wicker/Core/IVoid.h"

namespace Wicker::Core {

/// A pointer with an owned flag (1 = owns). Setting a new pointer deletes an
/// owned old object (through its virtual destructor) when it differs; the
/// destructor deletes an owned object. T needs a virtual destructor when it is
/// an interface. Not copyable: ownership is never shared.
template <class T> class TOwnership : public IVoid, public virtual IDestroy {
public:
  TOwnership() = default;
  TOwnership(T* object, bool owned) : mObject(object), mOwned(owned ? 1 : 0) {}
  TOwnership(const TOwnership&) = delete;
  TOwnership& operator=(const TOwnership&) = delete;
  ~TOwnership() override {
    if (mOwned == 1 && mObject != nullptr)
      delete mObject;
    mObject = nullptr;
    mOwned = 1;
  }

  void Set(T* object, bool owned) {
    if (mOwned == 1 && mObject != nullptr && mObject != object)
      delete mObject;
    mObject = object;
    mOwned = owned ? 1 : 0;
  }
  /// Gives up the object without deleting it; the caller owns it if this did.
  T* Release() {
    T* object = mObject;
    mObject = nullptr;
    mOwned = 1;
    return object;
  }

  T* Get() const { return mObject; }
  bool IsOwned() const { return mOwned == 1; }
  T* operator->() const { return mObject; }
  void* GetVoid() const override { return const_cast<void*>(static_cast<const void*>(mObject)); }

private:
  T* mObject = nullptr;
  int mOwned = 1;
};

} // namespace Wicker::Core
