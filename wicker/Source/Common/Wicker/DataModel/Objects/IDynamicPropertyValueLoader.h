#pragma once

#include "Wicker/Core/ICommand.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel::Objects {

/// Makes a custom property's value from a file of one type (a plug-in file,
/// a mapping table ...). Registered with the objects registry by class id
/// and found per file type through a property's metadata.
class IDynamicPropertyValueLoader {
public:
  /// A new value read from path, owned by the caller, or null when the file
  /// gives none. init (may be null) runs on the value before it is returned.
  virtual IDynamicPropertyValue* Load(const char* path, Core::TIArgCommand<IDynamicPropertyValue*>* init) = 0;
  virtual ~IDynamicPropertyValueLoader() = default;
};

} // namespace Wicker::DataModel::Objects

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::Objects::IDynamicPropertyValueLoader, "IDynamicPropertyValueLoader",
                         "{B65A11D7-5588-436B-9418-4E0C965068B1}")
