/*
 * Stores how a controller drives one parameter, saves and loads that setting, and converts between
 * controller travel and parameter value. The setters, CopyFields and DeSerialize raise mChanged
 * only when a field really changed, and the latter two raise it once for the whole set. Serialize
 * writes the curve and the kind by name, and DeSerialize matches those names back to codes. The
 * two free functions at the end are opposite directions of one mapping and read the range and
 * curve from the setting.
 */
#include "Wicker/Audio/Plugin/CMIDICCSetting.h"

#include "Wicker/DataModel/Objects/IParamPositionMapper.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/Serialization/IDataStream.h"

#include <cstring>
#include <memory>

namespace Wicker::Audio::Plugin {

namespace {
const char* const kTypeNames[3] = {"CC", "NoteOnOff", "Note"};

// SetMin and SetMax therefore ignore a NaN without an event, and SameFields counts it as equal to
// any number.
bool Differs(double a, double b) { return a < b || b < a; } // NaN is no change

struct CText {
  char* text = nullptr;
  ~CText() { delete[] text; }
};
} // namespace

CMIDICCSetting::CMIDICCSetting(bool automationDefault)
    : mAutomationEnabled(automationDefault), mDefaultAutomationEnabled(automationDefault) {}

// mChanged is left out, so the copy starts with an event of its own and no listeners. DeSerialize
// can take its snapshot this way without notifying anyone.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable(),
      mChannel(other.mChannel), mNumber(other.mNumber), mMidiEnabled(other.mMidiEnabled),
      mAutomationEnabled(other.mAutomationEnabled), mDefaultAutomationEnabled(other.mDefaultAutomationEnabled),
      mMin(other.mMin), mMax(other.mMax), mCurve(other.mCurve), mType(other.mType) {}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other) {
  CopyFields(other);
  return *this;
}

bool CMIDICCSetting::SameFields(const CMIDICCSetting& o) const {
  return mChannel == o.mChannel && mNumber == o.mNumber && mMidiEnabled == o.mMidiEnabled &&
         mAutomationEnabled == o.mAutomationEnabled && !Differs(mMin, o.mMin) && !Differs(mMax, o.mMax) &&
         mCurve == o.mCurve && mType == o.mType;
}

void CMIDICCSetting::CopyFields(const CMIDICCSetting& o) {
  // Assigning equal fields raises nothing. Otherwise the event waits until the last field is
  // stored, so listeners see the complete new setting.
  if (this == &o || SameFields(o))
    return;
  mChannel = o.mChannel;
  mNumber = o.mNumber;
  mMidiEnabled = o.mMidiEnabled;
  mAutomationEnabled = o.mAutomationEnabled;
  mMin = o.mMin;
  mMax = o.mMax;
  mCurve = o.mCurve;
  mType = o.mType;
  mChanged.Notify();
}

// The generated setters check no range; out-of-range codes show up only later, when Serialize
// cannot name the curve or the kind.
#define WICKER_CC_SETTER(Name, Field, Type)                                                                            \
  void CMIDICCSetting::Name(Type value) {                                                                              \
    if (Field == value)                                                                                                \
      return;                                                                                                          \
    Field = value;                                                                                                     \
    mChanged.Notify();                                                                                                 \
  }
WICKER_CC_SETTER(SetMidiEnabled, mMidiEnabled, bool)
WICKER_CC_SETTER(SetType, mType, int)
WICKER_CC_SETTER(SetChannel, mChannel, int)
WICKER_CC_SETTER(SetNumber, mNumber, int)
WICKER_CC_SETTER(SetAutomationEnabled, mAutomationEnabled, bool)
WICKER_CC_SETTER(SetCurve, mCurve, int)
#undef WICKER_CC_SETTER

void CMIDICCSetting::SetMin(double value) {
  if (!Differs(mMin, value))
    return;
  mMin = value;
  mChanged.Notify();
}

void CMIDICCSetting::SetMax(double value) {
  if (!Differs(mMax, value))
    return;
  mMax = value;
  mChanged.Notify();
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  // In the lines below the write stands before "&& ok", so one failure does not skip the fields
  // after it but still makes the result false.
  bool ok = stream->WriteInt("channel", mChannel);
  ok = stream->WriteInt("version", 3) && ok;
  ok = stream->WriteInt("number", mNumber) && ok;
  ok = stream->WriteBool("midiEnabled", mMidiEnabled) && ok;
  ok = stream->WriteBool("automationEnabled", mAutomationEnabled) && ok;
  const char* curve = DataModel::Objects::GetResponseCurveDisplayName(mCurve);
  ok = (curve != nullptr && stream->WriteString("curve", curve)) && ok;
  ok = stream->WriteDouble("min", mMin) && ok;
  ok = stream->WriteDouble("max", mMax) && ok;
  if (mType < 0 || mType > 2)
    return false; // an out-of-range kind is never written
  return stream->WriteString("type", kTypeNames[mType]) && ok;
}

bool CMIDICCSetting::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const CMIDICCSetting before(*this);
  const bool incremental = stream->IsPartial();
  std::int32_t version = 0;
  bool ok = stream->ReadInt("version", version);
  // Stored channels and controller numbers outside what a MIDI message can
  // carry are refused: the setting keeps its value and the read fails.
  auto readBounded = [&](const char* name, std::int32_t& field, std::int32_t high) {
    std::int32_t value = field;
    if (!stream->ReadInt(name, value))
      return false;
    if (value < 0 || value > high)
      return false;
    // Stored only after the range check, so a refused value never reaches the field, not even for
    // a moment.
    field = value;
    return true;
  };
  ok = readBounded("channel", mChannel, 16) && ok;
  ok = readBounded("number", mNumber, 127) && ok;
  // Streams before version 3 have a single "enabled" switch, which is taken as the MIDI switch,
  // and automation falls back to the construction default. A partial stream is read by the current
  // names whatever version it gave.
  if (version >= 3 || incremental) {
    ok = stream->ReadBool("midiEnabled", mMidiEnabled) && ok;
    ok = stream->ReadBool("automationEnabled", mAutomationEnabled) && ok;
  } else {
    ok = stream->ReadBool("enabled", mMidiEnabled) && ok;
    mAutomationEnabled = mDefaultAutomationEnabled;
  }
  // Reset first, so a missing or unknown curve name leaves the linear curve and a failed read. The
  // kind further down is treated differently: it keeps its current value.
  mCurve = DataModel::Objects::kResponseCurveLinear;
  {
    CText curve;
    bool matched = false;
    if (stream->ReadString("curve", curve.text) && curve.text != nullptr) {
      for (int code = 0; code < DataModel::Objects::kResponseCurveCount && !matched; ++code)
        if (std::strcmp(curve.text, DataModel::Objects::GetResponseCurveDisplayName(code)) == 0) {
          mCurve = code;
          matched = true;
        }
    }
    ok = matched && ok;
  }
  ok = stream->ReadDouble("min", mMin) && ok;
  ok = stream->ReadDouble("max", mMax) && ok;
  if (version >= 2 || incremental) {
    CText type;
    bool matched = false;
    if (stream->ReadString("type", type.text) && type.text != nullptr)
      for (int i = 0; i < 3 && !matched; ++i)
        if (std::strcmp(type.text, kTypeNames[i]) == 0) {
          mType = i;
          matched = true;
        }
    ok = matched && ok;
  }
  // Compared with the snapshot and not with ok: a failed read keeps the fields it already took,
  // and listeners have to hear of those.
  if (!SameFields(before))
    mChanged.Notify();
  return ok;
}

// The interpolation runs between positions, not values. If a mapper puts min at 0.2 and max at
// 0.6, a curve result of 0.5 gives position 0.4, which is mapped back to a value. Without a
// mapper, min 20, max 120 and a curve result of 0.25 give 45. A min above max simply reverses the
// travel.
double NormalizedToParamValue(const DataModel::Objects::IConstParamInfo& info, const CMIDICCSetting& setting,
                              double x) {
  const DataModel::Objects::IParamPositionMapper* m = info.GetPositionMapper();
  const auto laws = DataModel::Objects::GetResponseCurveFunctions(setting.GetCurve());
  const double lo = m != nullptr ? m->ValueToPosition(setting.GetMin()) : setting.GetMin();
  const double hi = m != nullptr ? m->ValueToPosition(setting.GetMax()) : setting.GetMax();
  const double f = laws.curve != nullptr ? laws.curve->Evaluate(x) : x;
  const double p = lo + f * (hi - lo);
  return m != nullptr ? m->PositionToValue(p) : p;
}

double ParamValueToNormalized(const DataModel::Objects::IConstParamInfo& info, const CMIDICCSetting& setting,
                              double v) {
  const DataModel::Objects::IParamPositionMapper* m = info.GetPositionMapper();
  const auto laws = DataModel::Objects::GetResponseCurveFunctions(setting.GetCurve());
  const double lo = m != nullptr ? m->ValueToPosition(setting.GetMin()) : setting.GetMin();
  const double hi = m != nullptr ? m->ValueToPosition(setting.GetMax()) : setting.GetMax();
  double e = (m != nullptr ? m->ValueToPosition(v) : v) - lo;
  // Min equal to max would divide by zero, so the plain distance from min is clamped instead. In a
  // reversed range from 10 to 0 without a mapper, 2.5 gives -7.5 / -10 = 0.75. The clamp comes
  // before the inverse curve, which thus gets numbers from 0 to 1.
  if (hi != lo)
    e /= hi - lo;
  e = e < 0.0 ? 0.0 : (e > 1.0 ? 1.0 : e);
  return laws.inverse != nullptr ? laws.inverse->Evaluate(e) : e;
}

} // namespace Wicker::Audio::Plugin
