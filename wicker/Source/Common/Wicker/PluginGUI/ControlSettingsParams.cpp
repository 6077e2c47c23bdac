/*
 * Presents one MIDI assignment as editor parameters whose getters read the assignment and whose
 * setters write into it. A write takes the guard's lock first; channel, number and curve are then
 * cut to an integer and checked against their range before the assignment is touched. Changes
 * travel back through the assignment's changed event, which every parameter created here follows.
 * Callers reach a parameter through its member or by name.
 */
#include "Wicker/PluginGUI/ControlSettingsParams.h"

#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/PluginGUI/MidiLearnCurveNames.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Wicker::Audio::Plugin {
namespace {

using DataModel::Objects::CParamInfo;

CParamInfo Boolean(const char* name) {
  return CParamInfo(DataModel::Objects::kParamTypeBoolean, 0, 1, 0, name, "", "",
                    new DataModel::Objects::CEnumToText("Off;On", 0));
}

CParamInfo Integer(int min, int max, int defaultValue, const char* name) {
  return CParamInfo(DataModel::Objects::kParamTypeInteger, min, max, defaultValue, name, "", "",
                    new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"));
}

/// The stored integer of a parameter value: truncated, NaN refused.
bool ToInt(double v, int& out) {
  // Infinities are refused as well as NaN, and out then keeps its old value.
  if (!std::isfinite(v))
    return false;
  // The fraction is dropped towards zero, so 16.9 gives 16 and -0.5 gives 0; callers test the
  // range on the integer, not on v.
  out = static_cast<int>(v);
  return true;
}

CParamInfo RangeCopy(const DataModel::Objects::IConstParamInfo* control, bool max, const char* prefix) {
  if (control == nullptr)
    return CParamInfo(DataModel::Objects::kParamTypeReal, 0, 1, max ? 1 : 0, prefix);
  CParamInfo info(control);
  info.SetDefault(max ? control->GetMax() : control->GetMin());
  // A control named "Gain" gives "Max Gain"; one without a name gives the prefix alone, because a
  // std::string must not be built from null.
  info.SetName((std::string(prefix) + (control->GetName() != nullptr ? control->GetName() : "")).c_str());
  return info;
}

} // namespace

CMIDICCSettingParams::CMIDICCSettingParams(CMIDICCSetting* s, IMIDICCSettingsGuard* guard,
                                           const DataModel::Objects::IConstParamInfo* control, bool output) {
  // Every setter under the guard: the audio thread reads the live
  // assignments.
  auto locked = [guard](auto set) {
    // Guard and set are captured by value because the returned function outlives this constructor.
    // The lock covers the range check and the write together.
    return [guard, set](double v) {
      CMIDICCSettingsLock lock(guard);
      set(v);
    };
  };
  auto follow = [s](std::unique_ptr<CEditorParam>& p) { p->Follow(s->GetChangedEvent()); };
  // On inputs automation stays null, so it is followed here and kept out of the closing loop,
  // which dereferences each pointer.
  if (output) {
    automation = std::make_unique<CEditorParam>(
        Boolean("Automation"), [s] { return s->IsAutomationEnabled() ? 1.0 : 0.0; },
        locked([s](double v) { s->SetAutomationEnabled(DataModel::ParamToBool(v)); }));
    follow(automation);
  }
  midi = std::make_unique<CEditorParam>(
      Boolean("MIDI"), [s] { return s->IsMidiEnabled() ? 1.0 : 0.0; },
      locked([s](double v) { s->SetMidiEnabled(DataModel::ParamToBool(v)); }));
  const int low = MinMIDIChannel(output);
  channel = std::make_unique<CEditorParam>(
      Integer(low, 16, low, "Channel"), [s] { return double(s->GetChannel()); }, locked([s, low](double v) {
        int c = 0;
        // A refused value leaves the assignment unchanged: 0.9 truncates to 0, which an output
        // (low is 1) drops and an input accepts as channel 0.
        if (ToInt(v, c) && c >= low && c <= 16)
          s->SetChannel(c);
      }));
  number = std::make_unique<CEditorParam>(
      Integer(0, 127, 65, "CC"), [s] { return double(s->GetNumber()); }, locked([s](double v) {
        int n = 0;
        if (ToInt(v, n) && n >= 0 && n <= 127)
          s->SetNumber(n);
      }));
  curve = std::make_unique<CEditorParam>(
      Integer(0, kMIDICurveCount - 1, 6, "Response"), [s] { return double(s->GetCurve()); }, locked([s](double v) {
        int c = 0;
        if (ToInt(v, c) && c >= 0 && c < kMIDICurveCount)
          s->SetCurve(c);
      }));
  min = std::make_unique<CEditorParam>(
      RangeCopy(control, false, "Min "), [s] { return s->GetMin(); }, locked([s](double v) { s->SetMin(v); }));
  max = std::make_unique<CEditorParam>(
      RangeCopy(control, true, "Max "), [s] { return s->GetMax(); }, locked([s](double v) { s->SetMax(v); }));
  for (auto* p : {&midi, &channel, &number, &curve, &min, &max})
    follow(*p);
}

CEditorParam* CMIDICCSettingParams::Find(const char* name) const {
  // The automation entry holds null on inputs, so a match there gives the same answer as an
  // unknown name.
  const std::pair<const char*, CEditorParam*> table[] = {{"automationEnabled", automation.get()},
                                                         {"midiEnabled", midi.get()},
                                                         {"channel", channel.get()},
                                                         {"number", number.get()},
                                                         {"curve", curve.get()},
                                                         {"min", min.get()},
                                                         {"max", max.get()}};
  for (const auto& [n, p] : table)
    if (name != nullptr && std::strcmp(name, n) == 0)
      return p;
  return nullptr;
}

} // namespace Wicker::Audio::Plugin
