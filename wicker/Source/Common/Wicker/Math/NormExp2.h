#pragma once

#include "Wicker/Math/TFunction.h"

#include <cmath>

namespace Wicker::Math {

namespace FunctionsLibrary {

/// (101^x - 1) / 100: 0 at 0, 1 at 1, steep towards 1 (a control law for
/// rates and times spanning two decades).
struct NormExp2 {
  static constexpr const char* kClassId = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
  static double Evaluate(double x) { return (std::pow(101.0, x) - 1.0) / 100.0; }
};

} // namespace FunctionsLibrary

/// The shared NormExp2 function object: created once on first use, owned by
/// nobody; Clone gives an owned copy.
inline const IFunction& NormExp2() { return TFunction<FunctionsLibrary::NormExp2>::GetInstance(); }

} // namespace Wicker::Math
