#pragma once

#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/CoreUtilities/TDestroyAdapter.h"

namespace Wicker::AppEngine {

/// Hands object to the model, which destroys it (as a T) at its next Clear
/// or its destruction. Null is accepted.
template <class T> void AddOwnedObject(ISkinModel& model, T* object) {
  if (object != nullptr)
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<T>(object));
}

} // namespace Wicker::AppEngine
