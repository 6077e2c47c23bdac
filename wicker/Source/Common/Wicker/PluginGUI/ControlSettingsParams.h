#pragma once
// One control's MIDI assignment seen as parameters, for the native controls
// of the set-up window and the settings panes: every write goes into the
// assignment (under the guard) and every change of the assignment shows at
// once.

#include "Wicker/PluginGUI/CEditorParam.h"
#include "Wicker/PluginGUI/IMIDIControllerService.h"

#include <memory>

namespace Wicker::Audio::Plugin {

/// Channel range of a direction: inputs 0 (every channel) .. 16, outputs
/// 1 .. 16 (a message needs a channel).
inline int MinMIDIChannel(bool output) {
  return output ? 1 : 0;
}

/// The descriptions, by name: "automationEnabled" (outputs only),
/// "midiEnabled", "channel", "number", "curve", "min", "max". The minimum
/// and maximum take a copy of the control's description (its type, range,
/// unit, texts and mapper) with the default at the control's minimum or
/// maximum. The setting, guard and control outlive the parameters.
class CMIDICCSettingParams {
public:
  CMIDICCSettingParams(CMIDICCSetting* setting, IMIDICCSettingsGuard* guard,
                       const DataModel::Objects::IConstParamInfo* control, bool output);
  CMIDICCSettingParams(const CMIDICCSettingParams&) = delete;
  CMIDICCSettingParams& operator=(const CMIDICCSettingParams&) = delete;

  /// Null for a name it does not have (and "automationEnabled" on inputs).
  CEditorParam* Find(const char* name) const;

  std::unique_ptr<CEditorParam> automation, midi, channel, number, curve, min, max;
};

} // namespace Wicker::Audio::Plugin
