#pragma once

#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel {

/// Read side of every description: name, comment, metadata and the event
/// that announces any change of the description.
class IConstObjectInfo {
public:
  /// Never null.
  virtual const char* GetName() const = 0;
  /// Never null.
  virtual const char* GetComment() const = 0;
  /// The description's own metadata clone, or null.
  virtual const Runtime::IClonableNamedObjectsFactory* GetMetadata() const = 0;
  virtual Core::IEventProvider* GetEventProvider() const = 0;
  virtual ~IConstObjectInfo() = default;
};

/// Write side. Every setter notifies once, after the change.
class IObjectInfo : public virtual IConstObjectInfo {
public:
  /// Null gives the empty text; notifies even when unchanged.
  virtual void SetName(const char* name) = 0;
  virtual void SetComment(const char* comment) = 0;
  /// Keeps a clone (none for null); notifies.
  virtual void SetMetadata(const Runtime::IClonableNamedObjectsFactory* metadata) = 0;
  /// Name, comment and a metadata clone; one notification. source not null.
  virtual void CopyFrom(const IConstObjectInfo* source) = 0;
};

} // namespace Wicker::DataModel

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstObjectInfo, "IConstObjectInfo",
                         "{F72B56FD-F79E-4C90-9E81-D9C03EF13B48}")
WICKER_DECLARE_TYPE_INFO(Wicker::Core::IEventProvider, "IEventProvider",
                         "{BC06277B-720E-490E-A863-C52138618F0B}")
