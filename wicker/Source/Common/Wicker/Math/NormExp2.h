#pragma once

#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::Math {

/// The shared NormExp2 function object, (101^x - 1) / 100: created once on
/// first use, owned by nobody; Clone gives an owned copy.
inline const IFunction& NormExp2() { return TFunction<FunctionsLibrary::NormExp2>::GetInstance(); }

} // namespace Wicker::Math
