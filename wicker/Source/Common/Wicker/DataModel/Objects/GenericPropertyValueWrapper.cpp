#include "Wicker/DataModel/Objects/GenericPropertyValueWrapper.h"

#include "Wicker/Runtime/TStaticFactory.h"

namespace Wicker::DataModel::Objects {

bool RegisterFunctionPropertyValues() {
  // Registered once on first call: a stored custom property reads its
  // function values back by class id.
  static const bool registered =
      Runtime::TStaticFactory<GenericPropertyValueWrapper<Math::IFunction>, IDynamicPropertyValue>::Register() &&
      Runtime::TStaticFactory<GenericPropertyValueWrapper<Math::IBinaryFunction>, IDynamicPropertyValue>::Register();
  return registered;
}

} // namespace Wicker::DataModel::Objects
