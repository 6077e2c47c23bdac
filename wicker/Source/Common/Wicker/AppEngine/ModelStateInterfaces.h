#pragma once

#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/DataModel/IObjectsGroup.h"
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

/// A group of model objects with a dictionary of its own: the data model's
/// group interface, so that the pointer a dynamic object answers under its
/// id is the one the model state walks.
using IObjectsGroup = DataModel::IObjectsGroup;

} // namespace Wicker::AppEngine

WICKER_DECLARE_TYPE_INFO(Wicker::AppEngine::ICollection, "ICollection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}")
