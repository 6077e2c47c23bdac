#pragma once

#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::Math {

/// The shared NormLog2 function object, ln(100x + 1) / ln 101 (the inverse
/// of NormExp2): created once on first use, owned by nobody.
inline const IFunction& NormLog2() { return TFunction<FunctionsLibrary::NormLog2>::GetInstance(); }

} // namespace Wicker::Math
