#pragma once

#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/Serialization/ISerializable.h"
#include "Wicker/System/CMTEventProvider.h"

#include <cstdint>

namespace Wicker::Audio::Plugin {

/// How one parameter is driven by (input) or reported as (output) a MIDI
/// controller and as host automation: channel (0 every channel), controller
/// number, the two switches, the value range the controller's travel covers,
/// the response curve over that travel and the message kind (0 "CC",
/// 1 "NoteOnOff", 2 "Note"). Setters store unchanged values silently and
/// notify the change event once otherwise. No lock of its own: the owners of
/// the lists guard them; the event is thread-safe.
class CMIDICCSetting : public virtual Serialization::ISerializable {
public:
  explicit CMIDICCSetting(bool automationDefault = false);
  CMIDICCSetting(const CMIDICCSetting& other);
  /// The fields only; the change event and its listeners stay.
  CMIDICCSetting& operator=(const CMIDICCSetting& other);
  ~CMIDICCSetting() override = default;

  void SetMidiEnabled(bool on);
  bool IsMidiEnabled() const { return mMidiEnabled; }
  int GetType() const { return mType; }
  void SetType(int type);
  int GetChannel() const { return mChannel; }
  void SetChannel(int channel);
  int GetNumber() const { return mNumber; }
  void SetNumber(int number);
  void SetAutomationEnabled(bool on);
  bool IsAutomationEnabled() const { return mAutomationEnabled; }
  int GetCurve() const { return mCurve; }
  void SetCurve(int curve);
  double GetMin() const { return mMin; }
  void SetMin(double value);
  double GetMax() const { return mMax; }
  void SetMax(double value);
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }

  /// Copies the eight fields (not the construction default), one event.
  void CopyFields(const CMIDICCSetting& other);

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  bool SameFields(const CMIDICCSetting& other) const;

  std::int32_t mChannel = 0;
  std::int32_t mNumber = 0;
  bool mMidiEnabled = false;
  bool mAutomationEnabled;
  bool mDefaultAutomationEnabled;
  double mMin = 0.0;
  double mMax = 0.0;
  std::int32_t mCurve = 6; // "Linear"
  std::int32_t mType = 0;  // "CC"
  System::CMTEventProvider mChanged;
};

/// The input parameters' setting: automation enabled by default.
class CInputMIDICCSetting : public CMIDICCSetting {
public:
  CInputMIDICCSetting() : CMIDICCSetting(true) {}
};

/// m.PositionToValue(lo + f(x) (hi - lo)) with lo, hi the positions of the
/// setting's min and max and f its curve; not clamped (callers clamp).
double NormalizedToParamValue(const DataModel::Objects::IConstParamInfo& info, const CMIDICCSetting& setting, double x);
/// The inverse law of (position(v) - lo) / (hi - lo) clamped to [0, 1].
double ParamValueToNormalized(const DataModel::Objects::IConstParamInfo& info, const CMIDICCSetting& setting, double v);

} // namespace Wicker::Audio::Plugin
