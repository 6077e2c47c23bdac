#pragma once

// The formula objects of a skin's model over the formula library's own
// parametrized functions: a formula parameter, curve or surface whose
// variables can each be bound to a parameter, a curve or a surface of the
// model (nine kinds of handler in all).

#include "TIParametrizedFunction.h"
#include "Wicker/DataModel/Objects/TParametrizedCaptureObject.h"

namespace Wicker::DataModel::Objects {

/// A read-only parameter showing a constant formula ("2*k").
using CFormulaParam =
    TParametrizedCaptureObject<Math::TIParametrizedFunction<Math::IConstant>, CConstantToCaptureParamAdapter>;
/// A read-only curve showing a formula in x ("a*x + g(x)").
using CFormulaCurve = TParametrizedCaptureObject<Math::TIParametrizedFunction<Math::IFunction>, CCaptureCurve>;
/// A read-only surface showing a formula in x and y ("s(x, y) * a").
using CFormulaSurface =
    TParametrizedCaptureObject<Math::TIParametrizedFunction<Math::IBinaryFunction>, CCaptureSurface>;

} // namespace Wicker::DataModel::Objects

extern template class Wicker::DataModel::Objects::TParametrizedCaptureObject<
    Wicker::Math::TIParametrizedFunction<Wicker::Math::IConstant>,
    Wicker::DataModel::Objects::CConstantToCaptureParamAdapter>;
extern template class Wicker::DataModel::Objects::TParametrizedCaptureObject<
    Wicker::Math::TIParametrizedFunction<Wicker::Math::IFunction>, Wicker::DataModel::Objects::CCaptureCurve>;
extern template class Wicker::DataModel::Objects::TParametrizedCaptureObject<
    Wicker::Math::TIParametrizedFunction<Wicker::Math::IBinaryFunction>, Wicker::DataModel::Objects::CCaptureSurface>;
