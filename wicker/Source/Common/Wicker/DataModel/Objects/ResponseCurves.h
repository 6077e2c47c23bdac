#pragma once

// The skin's names of parameter types and response curves, the codes the
// system stores for them, and the pair of laws behind each curve code.

#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Response-curve codes, in the order of their display names.
enum : int {
  kResponseCurveLog3 = 0,
  kResponseCurveLog2 = 1,
  kResponseCurveLog1 = 2,
  kResponseCurveLog0 = 3,
  kResponseCurveSquareRoot = 4,
  kResponseCurveLog = 5,
  kResponseCurveLinear = 6,
  kResponseCurveExp = 7,
  kResponseCurveSquare = 8,
  kResponseCurveExp0 = 9,
  kResponseCurveExp1 = 10,
  kResponseCurveExp2 = 11,
  kResponseCurveExp3 = 12,
  kResponseCurveCount = 13,
};

/// A curve law and its inverse: shared function objects, not owned.
struct SResponseCurveFunctions {
  const Math::IFunction* curve;
  const Math::IFunction* inverse;
};

/// The laws of a code; 3, 6, 9 and unknown codes give the identity twice.
SResponseCurveFunctions GetResponseCurveFunctions(int code);

/// "Log3" … "Exp3" for codes 0 to 12; null for other codes.
const char* GetResponseCurveDisplayName(int code);

/// The code of a markup name (exact, case-sensitive); null, empty or
/// unknown names give kResponseCurveLinear.
int ParseResponseCurve(const char* name);

/// "boolean" 0; "integer" and "enumeration" 1; anything else (null too) 2.
int ParseParamType(const char* name);

} // namespace Wicker::DataModel::Objects
