/*
 * Ensures that the adapter holds a constant: a null argument becomes a new 0.0, owned whatever the
 * flag says.
 */
#include "Wicker/DataModel/Objects/CConstantToCaptureParamAdapter.h"

#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, bool owned) {
  if (constant == nullptr)
    mConstant.Set(new Math::CConstant(0.0), true);
  else
    mConstant.Set(constant, owned);
}

} // namespace Wicker::DataModel::Objects
