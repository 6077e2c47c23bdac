/*
 * Translates between markup names, stored codes, display names and function pairs for response
 * curves, and maps parameter type names to codes. A markup name goes through ParseResponseCurve to
 * a code, which then selects the laws or the display name. Unknown curve names and codes without
 * laws of their own end in linear behaviour.
 */
#include "Wicker/DataModel/Objects/ResponseCurves.h"

#include <cstring>

#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::DataModel::Objects {

namespace Lib = Math::FunctionsLibrary;

// Log and exp codes mirror each other: code 0 gives NormLog3 with NormExp3 as inverse, code 12 the
// same two swapped. A change to one case needs the same change in its mirror.
SResponseCurveFunctions GetResponseCurveFunctions(int code) {
  using Math::SharedFunction;
  switch (code) {
  case kResponseCurveLog3:
    return {&SharedFunction<Lib::NormLog3>(), &SharedFunction<Lib::NormExp3>()};
  case kResponseCurveLog2:
    return {&SharedFunction<Lib::NormLog2>(), &SharedFunction<Lib::NormExp2>()};
  case kResponseCurveLog1:
    return {&SharedFunction<Lib::NormLog1>(), &SharedFunction<Lib::NormExp1>()};
  case kResponseCurveSquareRoot:
    return {&SharedFunction<Lib::SquareRoot>(), &SharedFunction<Lib::Square>()};
  case kResponseCurveLog:
    return {&SharedFunction<Lib::NormLog>(), &SharedFunction<Lib::NormExp>()};
  case kResponseCurveExp:
    return {&SharedFunction<Lib::NormExp>(), &SharedFunction<Lib::NormLog>()};
  case kResponseCurveSquare:
    return {&SharedFunction<Lib::Square>(), &SharedFunction<Lib::SquareRoot>()};
  case kResponseCurveExp1:
    return {&SharedFunction<Lib::NormExp1>(), &SharedFunction<Lib::NormLog1>()};
  case kResponseCurveExp2:
    return {&SharedFunction<Lib::NormExp2>(), &SharedFunction<Lib::NormLog2>()};
  case kResponseCurveExp3:
    return {&SharedFunction<Lib::NormExp3>(), &SharedFunction<Lib::NormLog3>()};
  // Log0, Linear and Exp0 have no case above and land here with the unknown codes.
  default:
    return {&SharedFunction<Lib::Identity>(), &SharedFunction<Lib::Identity>()};
  }
}

const char* GetResponseCurveDisplayName(int code) {
  // Indexed directly by code, so the order must follow the enum; code 8 gives "Square".
  static const char* const kNames[kResponseCurveCount] = {"Log3", "Log2",   "Log1", "Log0",   "Square Root",
                                                          "Log",  "Linear", "Exp",  "Square", "Exp0",
                                                          "Exp1", "Exp2",   "Exp3"};
  // Both bounds are tested before the array is read, so -1 and 13 give null.
  return code >= 0 && code < kResponseCurveCount ? kNames[code] : nullptr;
}

int ParseResponseCurve(const char* name) {
  struct SEntry {
    const char* name;
    int code;
  };
  // The order of the tests is the markup's.
  static const SEntry kEntries[] = {
      {"exp", kResponseCurveExp},       {"log", kResponseCurveLog},       {"exp1", kResponseCurveExp1},
      {"log1", kResponseCurveLog1},     {"exp2", kResponseCurveExp2},     {"log2", kResponseCurveLog2},
      {"exp3", kResponseCurveExp3},     {"log3", kResponseCurveLog3},     {"square", kResponseCurveSquare},
      {"square_root", kResponseCurveSquareRoot}};
  if (name == nullptr)
    return kResponseCurveLinear;
  // Markup names differ from display names: "square_root" matches, "Square Root" does not.
  // "linear" has no entry and gets its code from the fallback below, as do "log0" and "exp0".
  for (const SEntry& entry : kEntries)
    if (std::strcmp(name, entry.name) == 0)
      return entry.code;
  return kResponseCurveLinear;
}

// The numbers returned are the kParamType codes for boolean, integer and real; the two-state code
// 3 is not reachable by name.
int ParseParamType(const char* name) {
  if (name == nullptr)
    return 2;
  if (std::strcmp(name, "boolean") == 0)
    return 0;
  if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "enumeration") == 0)
    return 1;
  return 2;
}

} // namespace Wicker::DataModel::Objects
