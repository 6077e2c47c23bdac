#include "Wicker/DataModel/Objects/CCaptureCurve.h"

#include "Wicker/Math/TFunction.h"

namespace Wicker::DataModel::Objects {

CCaptureCurve::CCaptureCurve(const Math::IFunction* function, bool owned) {
  if (function == nullptr)
    Holder().Assign(Math::TFunction<Math::FunctionsLibrary::Identity>::GetInstance().Clone(), true);
  else
    Holder().Assign(function, owned);
}

} // namespace Wicker::DataModel::Objects
