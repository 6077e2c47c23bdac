#pragma once

namespace Wicker::DataModel::Objects {

/// Parameter type codes; any other code is handled like kParamTypeReal.
enum : int {
  kParamTypeBoolean = 0,
  kParamTypeInteger = 1, ///< also enumerations
  kParamTypeReal = 2,
  kParamTypeTwoState = 3,
};

/// Snaps a value to its type: codes 0 and 3 give max when value - min is
/// above half the range, else min (NaN gives min); code 1 the nearest whole
/// number, halves away from zero (0 and NaN unchanged); others unchanged.
double QuantizeParamValue(double value, double min, double max, int type);

/// The default number format of a type: "%.0f" for 0, 1 and 3, else "%.2f".
const char* GetDefaultNumberFormat(int type);

} // namespace Wicker::DataModel::Objects
