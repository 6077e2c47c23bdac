/*
 * Provides a minimal property value whose only state is an integer, so tests can copy and compare
 * values without real serialization.
 */
#pragma once

// A custom-property value carrying one number; equal when the numbers are.

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"

namespace Wicker::DataModel::Testing {

class CNumberValue : public virtual Objects::IDynamicPropertyValue {
public:
  explicit CNumberValue(int n) : number(n) {}
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  const char* GetTypeId() const override { return "{00000000-0000-0000-0000-000000000001}"; }
  // Neither serialization call touches its stream, yet both report success, so reading leaves the
  // number as it was.
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
  Objects::IDynamicPropertyValue* Clone() const override { return new CNumberValue(number); }
  bool Equals(const Objects::IDynamicPropertyValue* other) const override {
    // The cast yields null for a null argument and for any other value type, so both compare as
    // unequal.
    auto* o = dynamic_cast<const CNumberValue*>(other);
    return o != nullptr && o->number == number;
  }
  int number;
};

} // namespace Wicker::DataModel::Testing
