/*
 * Instantiates the capture object template for constant, curve and surface formulas. The header
 * declares the same three as extern, so sources including it link against these instead of
 * generating their own.
 */
#include "FormulaCaptureObjects.h"

// Built once here, with every handler kind their Connect operations make.
template class Wicker::DataModel::Objects::TParametrizedCaptureObject<
    Wicker::Math::TIParametrizedFunction<Wicker::Math::IConstant>,
    Wicker::DataModel::Objects::CConstantToCaptureParamAdapter>;
template class Wicker::DataModel::Objects::TParametrizedCaptureObject<
    Wicker::Math::TIParametrizedFunction<Wicker::Math::IFunction>, Wicker::DataModel::Objects::CCaptureCurve>;
template class Wicker::DataModel::Objects::TParametrizedCaptureObject<
    Wicker::Math::TIParametrizedFunction<Wicker::Math::IBinaryFunction>, Wicker::DataModel::Objects::CCaptureSurface>;
