#pragma once

#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Math/SharedFunctions.h"
#include "Wicker/Math/TNFunctionsAggregate.h"

namespace Wicker::Math {

/// function(constFunction): a one-variable function applied to a constant.
/// Each part sits in its own owning wrapper. Factory-made: an owned clone of
/// Identity over an owned constant 0.0. An empty wrapper (a part stored as
/// null) counts as the identity, an empty constant as 0.0. Stored as
/// "function", "constFunction".
class CConstantComposition : public IConstant {
public:
  static const char* GetClassId() { return "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}"; }
  CConstantComposition() : mFunction(SharedIdentity().Clone(), true), mConstFunction(new CConstant(0.0), true) {}
  CConstantComposition(const IFunction* function, const IConstant* constant, bool owns)
      : mFunction(function, owns), mConstFunction(constant, owns) {}

  double GetValue() const override {
    const double v = mConstFunction.Get() != nullptr ? mConstFunction->GetValue() : 0.0;
    return mFunction.Get() != nullptr ? mFunction->Evaluate(v) : v;
  }
  IConstant* Clone() const override { return new CConstantComposition(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// A missing part on a complete stream becomes the shared Identity (not
  /// owned) or a new constant 0.0; true only when both entries were read,
  /// whatever the stream.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  const IFunction* GetFunction() const { return mFunction.Get(); }
  const IConstant* GetConstFunction() const { return mConstFunction.Get(); }

private:
  Core::TOwnershipWithClone<IFunction> mFunction;
  Core::TOwnershipWithClone<IConstant> mConstFunction;
};

/// function(binaryFunction(x, y)). Factory-made: the shared Identity over the
/// shared Average, not owned. An empty function wrapper counts as the
/// identity, an empty binary function as 0.0. Stored as "function",
/// "binaryFunction".
class CBinaryFunctionComposition : public IBinaryFunction {
public:
  static const char* GetClassId() { return "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}"; }
  CBinaryFunctionComposition() : mFunction(&SharedIdentity(), false), mBinaryFunction(&SharedAverage(), false) {}
  CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* inner, bool owns)
      : mFunction(function, owns), mBinaryFunction(inner, owns) {}

  double Evaluate(double x, double y) const override {
    const double v = mBinaryFunction.Get() != nullptr ? mBinaryFunction->Evaluate(x, y) : 0.0;
    return mFunction.Get() != nullptr ? mFunction->Evaluate(v) : v;
  }
  IBinaryFunction* Clone() const override { return new CBinaryFunctionComposition(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// A missing part on a complete stream becomes the shared Identity or
  /// Average (not owned); true when both were read, else the partial flag.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  Core::TOwnershipWithClone<IFunction> mFunction;
  Core::TOwnershipWithClone<IBinaryFunction> mBinaryFunction;
};

/// The entries applied in turn, entry 0 first: (g, f) gives f(g(x)); absent
/// entries are skipped and no entry gives x. Factory-made: no entries, not
/// owning. Stored as the aggregate ("functions", "item").
class CFunctionsComposition : public TNFunctionsAggregate {
public:
  static const char* GetClassId() { return "{C6B18AB7-10C4-46c3-975E-91255060ECA9}"; }
  explicit CFunctionsComposition(int count = 0, bool owns = false) : TNFunctionsAggregate(count, owns) {}
  CFunctionsComposition(const CFunctionsComposition& other) = default;

  double Evaluate(double x) const override {
    double v = x;
    for (const IFunction* f : mList.items)
      if (f != nullptr)
        v = f->Evaluate(v);
    return v;
  }
  IFunction* Clone() const override { return new CFunctionsComposition(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

} // namespace Wicker::Math
