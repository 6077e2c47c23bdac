#pragma once

#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Math {

/// y = f(x). Evaluation by value: no range, no error channel (a law without
/// a value at x returns what its arithmetic gives, inf or NaN).
class IFunction {
public:
  virtual double Evaluate(double x) const = 0;
  /// A new equal function owned by the caller.
  virtual IFunction* Clone() const = 0;
  virtual ~IFunction() = default;
};

/// z = f(x, y).
class IBinaryFunction {
public:
  virtual double Evaluate(double x, double y) const = 0;
  virtual IBinaryFunction* Clone() const = 0;
  virtual ~IBinaryFunction() = default;
};

/// A constant value; it writes and reads itself as named values under its
/// class id.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
  virtual double GetValue() const = 0;
  virtual IConstant* Clone() const = 0;
  virtual ~IConstant() = default;
};

} // namespace Wicker::Math

WICKER_DECLARE_TYPE_INFO(Wicker::Math::IFunction, "IFunction", "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}")
WICKER_DECLARE_TYPE_INFO(Wicker::Math::IBinaryFunction, "IBinaryFunction", "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}")
WICKER_DECLARE_TYPE_INFO(Wicker::Math::IConstant, "IConstant", "{EAD44198-7EE3-4880-BC12-476597EF40AA}")
