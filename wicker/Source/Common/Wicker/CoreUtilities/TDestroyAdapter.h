#pragma once

#include "Wicker/Core/IDestroy.h"

namespace Wicker::CoreUtilities {

/// Hands any object to a list of owned IDestroy entries: deleting the
/// adapter deletes the object (null is accepted).
template <class T> class TDestroyAdapter : public virtual Core::IDestroy {
public:
  explicit TDestroyAdapter(T* object) : mObject(object) {}
  ~TDestroyAdapter() override { delete mObject; }
  TDestroyAdapter(const TDestroyAdapter&) = delete;
  TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
  T* Get() const { return mObject; }

private:
  T* mObject;
};

} // namespace Wicker::CoreUtilities
