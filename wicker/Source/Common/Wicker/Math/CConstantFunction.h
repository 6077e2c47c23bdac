/*
 * Supplies a fixed number in three shapes: a function of one variable, a function of two, and a
 * plain constant. The number and its reading and writing come from one shared base, so the three
 * treat a missing entry alike, and each adds only its id, a clone and its way of returning the
 * number. SetValue may change the number later, and the next evaluation gives the new one.
 */
#pragma once

#include "Wicker/Math/IFunction.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Math {

/// The one double of the constant classes, stored as "value".
class CConstantValue {
public:
  CConstantValue() = default;
  explicit CConstantValue(double value) : mValue(value) {}
  /// No notification.
  void SetValue(double value) { mValue = value; }
  double GetValue() const { return mValue; }

protected:
  // A null stream gives false before anything is called on it, because && stops there.
  bool WriteValue(Serialization::IWriteDataStream* stream) const {
    return stream != nullptr && stream->WriteDouble("value", mValue);
  }
  /// Without "value" a complete stream resets the value to 0 and fails; a
  /// partial stream keeps it and succeeds.
  bool ReadValue(Serialization::IReadDataStream* stream) {
    if (stream == nullptr)
      return false;
    // With 3.5 held and no entry stored, a partial stream leaves 3.5 and returns true, while a
    // complete one leaves 0.0 and returns false.
    if (stream->ReadDouble("value", mValue))
      return true;
    if (stream->IsPartial())
      return true;
    mValue = 0.0;
    return false;
  }

  double mValue = 0.0;
};

/// f(x) = value for every x; 0 when default-constructed.
class CConstantFunction : public IFunction, public CConstantValue {
public:
  static const char* GetClassId() { return "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"; }
  CConstantFunction() = default;
  explicit CConstantFunction(double value) : CConstantValue(value) {}
  double Evaluate(double) const override { return mValue; }
  // The copy is a new heap object with its own number, so a later SetValue on one does not reach
  // the other. The caller must delete it or hand it to an owner.
  IFunction* Clone() const override { return new CConstantFunction(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override { return WriteValue(stream); }
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return ReadValue(stream); }
};

/// f(x, y) = value for every x and y.
class CConstantBinaryFunction : public IBinaryFunction, public CConstantValue {
public:
  static const char* GetClassId() { return "{D21815E0-885C-4996-B493-90E08E953055}"; }
  CConstantBinaryFunction() = default;
  explicit CConstantBinaryFunction(double value) : CConstantValue(value) {}
  double Evaluate(double, double) const override { return mValue; }
  IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override { return WriteValue(stream); }
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return ReadValue(stream); }
};

/// A constant.
class CConstant : public IConstant, public CConstantValue {
public:
  static const char* GetClassId() { return "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}"; }
  CConstant() = default;
  explicit CConstant(double value) : CConstantValue(value) {}
  // Both bases declare a GetValue, one virtual and one not. This override hides the two, so a call
  // on a CConstant is not ambiguous and gives the same number as a call through IConstant.
  double GetValue() const override { return mValue; }
  IConstant* Clone() const override { return new CConstant(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override { return WriteValue(stream); }
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return ReadValue(stream); }
};

} // namespace Wicker::Math
