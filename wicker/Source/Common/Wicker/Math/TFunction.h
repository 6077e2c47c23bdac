#pragma once

#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A one-variable law as a function object; TLaw gives a static
/// Evaluate(double) and its class id.
template <class TLaw> class TFunction : public IFunction {
public:
  static const char* GetClassId() { return TLaw::kClassId; }
  double Evaluate(double x) const override { return TLaw::Evaluate(x); }
  IFunction* Clone() const override { return new TFunction(*this); }

  /// A process-wide instance, created on first use, destroyed at exit.
  static const TFunction& GetInstance() {
    static const TFunction instance;
    return instance;
  }
};

namespace FunctionsLibrary {

struct Identity {
  static constexpr const char* kClassId = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
  static double Evaluate(double x) { return x; }
};

} // namespace FunctionsLibrary

} // namespace Wicker::Math
