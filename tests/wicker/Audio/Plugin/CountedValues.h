#pragma once

// Values that count how many of them are alive, for the factories' release
// rules: a custom-property value compared by content and a curve compared
// by identity.

#include "Wicker/Audio/Plugin/CustomPropertyInit.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Serialization/IDataStream.h"

#include <atomic>
#include <cstring>

namespace PluginTest {

inline std::atomic<int>& AliveValues() {
  static std::atomic<int> n{0};
  return n;
}

/// One int "n"; equal values have the same n. It offers the sample-rate
/// interface and counts how often its rate was set.
class CCountedValue : public virtual Wicker::DataModel::Objects::IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{8F0C6A52-4B1E-4C1B-9E51-2B7C2E0A7D11}"; }
  static constexpr const char* kSampleRateId = "{574C8AD2-6323-4f69-8F26-2E156B5F914C}";
  struct CRate : Wicker::Audio::Plugin::ICustomPropertySampleRate {
    double rate = 0.0;
    int sets = 0;
    void SetSampleRate(double r) override {
      rate = r;
      ++sets;
    }
    double GetSampleRate() const override { return rate; }
  };

  explicit CCountedValue(int value = 0, bool withRate = false) : n(value), offersRate(withRate) { ++AliveValues(); }
  CCountedValue(const CCountedValue& o) : n(o.n), offersRate(o.offersRate), rate(o.rate) { ++AliveValues(); }
  ~CCountedValue() override { --AliveValues(); }
  const void* GetInterface(const char* id) const override {
    return const_cast<CCountedValue*>(this)->GetInterface(id);
  }
  void* GetInterface(const char* id) override {
    if (offersRate && std::strcmp(id, kSampleRateId) == 0)
      return static_cast<Wicker::Audio::Plugin::ICustomPropertySampleRate*>(&rate);
    return nullptr;
  }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Wicker::Serialization::IWriteDataStream* s) const override { return s->WriteInt("n", n); }
  bool DeSerialize(Wicker::Serialization::IReadDataStream* s) override { return s->ReadInt("n", n); }
  IDynamicPropertyValue* Clone() const override { return new CCountedValue(*this); }
  bool Equals(const IDynamicPropertyValue* other) const override {
    const auto* o = dynamic_cast<const CCountedValue*>(other);
    return o != nullptr && o->n == n && o->rate.rate == rate.rate;
  }
  int n;
  bool offersRate;
  CRate rate;
};

/// A constant curve that counts its instances.
class CCountedCurve : public Wicker::Math::CConstantFunction {
public:
  explicit CCountedCurve(double v) : CConstantFunction(v) { ++AliveValues(); }
  CCountedCurve(const CCountedCurve& o) : CConstantFunction(o) { ++AliveValues(); }
  ~CCountedCurve() override { --AliveValues(); }
  Wicker::Math::IFunction* Clone() const override { return new CCountedCurve(*this); }
};

} // namespace PluginTest
