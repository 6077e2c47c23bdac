#pragma once

#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::AppEngine {

/// A model object holding a number of items; changing the count may create
/// or remove further model objects.
class ICollection {
public:
  virtual int GetCount() const = 0;
  virtual void SetCount(int count) = 0;
  virtual ~ICollection() = default;
};

/// A group of model objects with a dictionary of its own.
class IObjectsGroup {
public:
  virtual Runtime::IDynamicObjectsDictionary* GetObjectsDictionary() = 0;
  /// The group's description, or null.
  virtual const DataModel::IConstObjectInfo* GetInfo() const = 0;
  virtual ~IObjectsGroup() = default;
};

} // namespace Wicker::AppEngine

WICKER_DECLARE_TYPE_INFO(Wicker::AppEngine::ICollection, "ICollection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}")
WICKER_DECLARE_TYPE_INFO(Wicker::AppEngine::IObjectsGroup, "IObjectsGroup", "{12663D68-42B5-49C5-B0FD-980E2E9CC844}")
