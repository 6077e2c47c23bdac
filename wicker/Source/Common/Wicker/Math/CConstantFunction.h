#pragma once

#include "Wicker/Math/IFunction.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Math {

/// f(x) = value for every x; 0 when default-constructed.
class CConstantFunction : public IFunction {
public:
  static const char* GetClassId() { return "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"; }
  CConstantFunction() = default;
  explicit CConstantFunction(double value) : mValue(value) {}
  double Evaluate(double) const override { return mValue; }
  IFunction* Clone() const override { return new CConstantFunction(*this); }
  void SetValue(double value) { mValue = value; }
  double GetValue() const { return mValue; }

private:
  double mValue = 0.0;
};

/// f(x, y) = value for every x and y.
class CConstantBinaryFunction : public IBinaryFunction {
public:
  static const char* GetClassId() { return "{D21815E0-885C-4996-B493-90E08E953055}"; }
  CConstantBinaryFunction() = default;
  explicit CConstantBinaryFunction(double value) : mValue(value) {}
  double Evaluate(double, double) const override { return mValue; }
  IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(*this); }
  void SetValue(double value) { mValue = value; }
  double GetValue() const { return mValue; }

private:
  double mValue = 0.0;
};

/// A constant.
class CConstant : public IConstant {
public:
  static const char* GetClassId() { return "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}"; }
  CConstant() = default;
  explicit CConstant(double value) : mValue(value) {}
  double GetValue() const override { return mValue; }
  IConstant* Clone() const override { return new CConstant(*this); }
  void SetValue(double value) { mValue = value; }
  const char* GetTypeId() const override { return GetClassId(); }
  /// Writes "value".
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    return stream != nullptr && stream->WriteDouble("value", mValue);
  }
  /// Reads "value". Without one, a full stream resets the value to 0 and
  /// fails; a partial stream keeps it and succeeds.
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    if (stream->ReadDouble("value", mValue))
      return true;
    if (stream->IsPartial())
      return true;
    mValue = 0.0;
    return false;
  }

private:
  double mValue = 0.0;
};

} // namespace Wicker::Math
