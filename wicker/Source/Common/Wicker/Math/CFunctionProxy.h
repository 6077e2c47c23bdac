#pragma once

#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Math/SharedFunctions.h"

namespace Wicker::Math {

/// Passes every evaluation on to a replaceable target, never empty: without
/// one it is the default (the shared Identity for one variable, the shared
/// Average for two), not owned. A copy owns a clone of the target. Stored as
/// "value", a typed pointer. No lock: re-targeting must not run while
/// another thread evaluates.
template <class T> class TFunctionProxy : public T {
public:
  /// Re-targets; an owned previous target is deleted. Null gives the
  /// default.
  void SetTarget(const T* target, bool owns) {
    if (target == nullptr)
      mValue.Set(&DefaultTarget(), false);
    else
      mValue.Set(target, owns);
  }
  const T* GetTarget() const { return mValue.Get(); }
  bool OwnsTarget() const { return mValue.IsOwned(); }

  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    return stream != nullptr && WriteTypedFunction(*stream, "value", mValue.Get());
  }
  /// A target stored as null, or a failed read of a complete stream, gives
  /// the default; a failed partial read keeps the target and succeeds.
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    if (ReadOwnedFunction<T>(*stream, "value", mValue)) {
      if (mValue.Get() == nullptr)
        mValue.Set(&DefaultTarget(), false);
      return true;
    }
    if (stream->IsPartial())
      return true;
    mValue.Set(&DefaultTarget(), false);
    return false;
  }

protected:
  explicit TFunctionProxy(const T* target, bool owns) { SetTarget(target, owns); }
  TFunctionProxy(const TFunctionProxy& other) = default;
  static const T& DefaultTarget();

  Core::TOwnershipWithClone<T> mValue;
};

template <> inline const IFunction& TFunctionProxy<IFunction>::DefaultTarget() { return SharedIdentity(); }
template <> inline const IBinaryFunction& TFunctionProxy<IBinaryFunction>::DefaultTarget() { return SharedAverage(); }

class CFunctionProxy : public TFunctionProxy<IFunction> {
public:
  static const char* GetClassId() { return "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}"; }
  explicit CFunctionProxy(const IFunction* target = nullptr, bool owns = false) : TFunctionProxy(target, owns) {}
  double Evaluate(double x) const override { return mValue->Evaluate(x); }
  IFunction* Clone() const override { return new CFunctionProxy(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

class CBinaryFunctionProxy : public TFunctionProxy<IBinaryFunction> {
public:
  static const char* GetClassId() { return "{3F409A8F-20F5-4531-80DA-99441215C125}"; }
  explicit CBinaryFunctionProxy(const IBinaryFunction* target = nullptr, bool owns = false)
      : TFunctionProxy(target, owns) {}
  double Evaluate(double x, double y) const override { return mValue->Evaluate(x, y); }
  IBinaryFunction* Clone() const override { return new CBinaryFunctionProxy(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

} // namespace Wicker::Math
