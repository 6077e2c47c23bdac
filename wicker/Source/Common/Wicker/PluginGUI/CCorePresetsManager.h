#pragma once
// The plug-in core's presets as its editor's presets manager: the current
// preset, the core's change event and the preset commands, all forwarded to
// the core.

#include "Wicker/PluginGUI/CGUIConnections.h"

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;

/// Holds the core by reference: the core outlives it (the core detaches its
/// editor from every service before it shuts down). Thread-safe as far as
/// the core is (it locks its own preset data).
class CCorePresetsManager : public virtual IPresetsManager {
public:
  explicit CCorePresetsManager(CAudioPluginInternals& core) : mCore(core) {}

  Core::IEventProvider* GetChangedEvent() override;
  std::string GetCurrentPresetName() const override;
  std::string GetCurrentPresetPath() const override;
  /// Any preset file outside the factory presets folder: factory presets
  /// are never overwritten by "Save".
  bool IsUserPreset(const std::string& path) const override;
  /// Factory presets first, then the user's; past either end it wraps.
  void LoadNextPreset() override;
  void LoadPreviousPreset() override;
  /// The current preset's file loaded again; nothing (false) without one.
  bool RevertPreset() override;
  /// The state written over the current preset's file when that is a user
  /// preset; nothing (false) otherwise.
  bool SaveCurrentPreset() override;
  bool LoadPresetFile(const std::string& path) override;
  bool SavePresetFile(const std::string& path) override;
  /// "Default.preset" in the user presets folder.
  bool SaveUserDefault() override;
  void ClearUserDefault() override;
  /// The user presets only: the factory folder is read once, when the core
  /// starts.
  void RescanPresets() override;
  SPresetLists GetPresetLists() const override;
  int GetCurrentPresetIndex() const override;

private:
  CAudioPluginInternals& mCore;
};

} // namespace Wicker::Audio::Plugin
