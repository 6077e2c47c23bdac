#pragma once

#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Math {

/// y = f(x). Evaluation by value: no range, no error channel (a law without
/// a value at x returns what its arithmetic gives, inf or NaN). Every
/// function object has a type id (its class id in the objects registry) and
/// writes and reads its own content, so an owner can store it by type and
/// recreate it; any owner deletes it through the virtual destructor.
/// Evaluate and Clone only read the object and may run on several threads.
class IFunction : public virtual Serialization::ITypeSerializable {
public:
  virtual double Evaluate(double x) const = 0;
  /// A new equal function owned by the caller.
  virtual IFunction* Clone() const = 0;
  ~IFunction() override = default;
};

/// z = f(x, y).
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
public:
  virtual double Evaluate(double x, double y) const = 0;
  virtual IBinaryFunction* Clone() const = 0;
  ~IBinaryFunction() override = default;
};

/// A constant value.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
  virtual double GetValue() const = 0;
  virtual IConstant* Clone() const = 0;
  ~IConstant() override = default;
};

} // namespace Wicker::Math

WICKER_DECLARE_TYPE_INFO(Wicker::Math::IFunction, "IFunction", "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}")
WICKER_DECLARE_TYPE_INFO(Wicker::Math::IBinaryFunction, "IBinaryFunction", "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}")
WICKER_DECLARE_TYPE_INFO(Wicker::Math::IConstant, "IConstant", "{EAD44198-7EE3-4880-BC12-476597EF40AA}")
