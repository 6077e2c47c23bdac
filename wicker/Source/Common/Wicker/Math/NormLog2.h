#pragma once

#include "Wicker/Math/TFunction.h"

#include <cmath>

namespace Wicker::Math {

namespace FunctionsLibrary {

/// ln(100x + 1) / ln 101: the inverse of NormExp2.
struct NormLog2 {
  static constexpr const char* kClassId = "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
  static double Evaluate(double x) { return std::log(100.0 * x + 1.0) / std::log(101.0); }
};

} // namespace FunctionsLibrary

/// The shared NormLog2 function object: created once on first use, owned by
/// nobody; Clone gives an owned copy.
inline const IFunction& NormLog2() { return TFunction<FunctionsLibrary::NormLog2>::GetInstance(); }

} // namespace Wicker::Math
