#pragma once

#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A one-variable law as a function object; TLaw gives a static
/// Evaluate(double) and its class id. No state: the stored form is the type
/// id with an empty content.
template <class TLaw> class TFunction : public IFunction {
public:
  static const char* GetClassId() { return TLaw::kClassId; }
  double Evaluate(double x) const override { return TLaw::Evaluate(x); }
  IFunction* Clone() const override { return new TFunction(*this); }
  const char* GetTypeId() const override { return TLaw::kClassId; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }

  /// A process-wide instance, created on first use (a thread-safe one-time
  /// initialisation), destroyed at exit; callers never delete it.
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
