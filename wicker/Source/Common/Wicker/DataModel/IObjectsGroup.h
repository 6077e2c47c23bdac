#pragma once

// A group of model objects, each under a name of its own (its alias), that
// behaves towards the rest of the model as one object: it changes when a
// member changes, captures while any member captures, and is saved and
// loaded as a whole.

#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel {

/// Read side. The members are not owned by the group; Disconnect lets go of
/// all of them.
class IConstObjectsGroup : public virtual Core::IDisconnect,
                           public virtual Core::IValueChangedEventProvider,
                           public virtual Core::IConstCapture {
public:
  /// The group's description; never null.
  virtual const IConstObjectInfo* GetInfo() const = 0;
  virtual IConstObjectInfo* GetInfo() = 0;
  /// The members by name; never null.
  virtual const Runtime::IConstDynamicObjectsDictionary* GetConstObjectsDictionary() const = 0;
};

/// Write side: members are added by name and captured together.
class IObjectsGroup : public virtual IConstObjectsGroup, public virtual Core::ICapture {
public:
  /// Adds object under name without ownership; false for a null or present
  /// name or a null object.
  virtual bool AddObject(const char* name, Runtime::IDynamicObject* object) = 0;
  /// The members by name, writable; never null.
  virtual Runtime::IDynamicObjectsDictionary* GetObjectsDictionary() = 0;
};

} // namespace Wicker::DataModel

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstObjectsGroup, "IConstObjectsGroup",
                         "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IObjectsGroup, "IObjectsGroup", "{12663D68-42B5-49C5-B0FD-980E2E9CC844}")
