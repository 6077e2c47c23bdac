#pragma once

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"

namespace Wicker::DataModel::Objects {

/// Prepares every new value of one custom property before it is stored.
/// Connect tells it once which description it serves; Execute may change
/// the value it is given (a copy owned by the property).
class ICustomPropertyInit : public virtual Core::TIConnect<const IConstCustomPropertyInfo>,
                            public virtual Core::TIArgCommand<IDynamicPropertyValue*> {};

/// Makes the initialiser of a property.
class ICustomPropertyInitFactory {
public:
  /// A new initialiser owned by the caller, or null.
  virtual ICustomPropertyInit* CreateInit() = 0;
  virtual ~ICustomPropertyInitFactory() = default;
};

} // namespace Wicker::DataModel::Objects
