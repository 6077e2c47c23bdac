#pragma once

#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::Math {

/// The shared laws the combinations, compositions and proxies fall back on.
/// Process-wide, created once on first use; never deleted by their users,
/// who take a Clone to own one.
inline const IFunction& SharedIdentity() { return SharedFunction<FunctionsLibrary::Identity>(); }
inline const IBinaryFunction& SharedAverage() { return SharedBinaryFunction<FunctionsLibrary::Average>(); }
/// A constant 0.0 that factory-made constant combinations refer to.
inline const IConstant& SharedZeroConstant() {
  static const CConstant zero(0.0);
  return zero;
}

} // namespace Wicker::Math
