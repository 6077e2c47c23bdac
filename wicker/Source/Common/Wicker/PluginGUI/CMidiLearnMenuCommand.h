#pragma once
// The MIDI menu of one control of the plug-in (the command behind its
// "Show_<id>_ControlSetup" action): MIDI learn on and off, MIDI control
// off, host automation of an output on and off, the control's set-up
// window and the settings dialog's MIDI page.

#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/PluginGUI/CMIDILearner.h"

#include <functional>
#include <memory>

namespace Wicker::GUI {
class IWidget;
}

namespace Wicker::Audio::Plugin {

class CGUIControlSetupDialog;

/// What the command works on; every pointer outlives the command. setting
/// and source are required; the others may be null (no use-global value,
/// no capture, no settings command, no refresh).
struct SMIDIControlMenuTarget {
  GUI::IWidget* owner = nullptr;
  CMIDICCSetting* setting = nullptr;
  IMIDICCSettingsGuard* guard = nullptr;
  IConstMIDICCMessage* source = nullptr;
  const DataModel::Objects::IConstParamInfo* control = nullptr;
  Core::ICapture* capture = nullptr;
  Core::TIValue<bool>* useGlobal = nullptr;
  /// Output controls: automation can be switched.
  bool output = false;
  /// Opens the settings dialog on this direction's MIDI page.
  Core::ICommand* settings = nullptr;
  /// Run after each change of the setting or of the use-global value.
  Core::ICommand* refresh = nullptr;
  /// Where the menu and the set-up window show (screen coordinates).
  std::function<Core::C2DPoint()> position;
};

/// Window's thread only.
class CMIDIAutomSetupCommand : public virtual Core::ICommand {
public:
  enum EItem { kLearn = 0, kUnlearn = 1, kAutomation = 2, kControlSettings = 3, kAllControlsSettings = 4 };
  static constexpr const char* kItemTexts[5] = {"MIDI Learn", "MIDI Unlearn", "Enable Automation",
                                                "Control Settings...", "All Controls Settings..."};

  explicit CMIDIAutomSetupCommand(SMIDIControlMenuTarget target);
  /// Stops learning, destroys the set-up window and lets go of the events.
  ~CMIDIAutomSetupCommand() override;
  CMIDIAutomSetupCommand(const CMIDIAutomSetupCommand&) = delete;
  CMIDIAutomSetupCommand& operator=(const CMIDIAutomSetupCommand&) = delete;

  /// The menu, tracked at the position inside one capture of the skin,
  /// then the chosen entry (none when dismissed).
  void Execute() override;
  /// One entry as if chosen from the menu.
  void Choose(int item);

  bool IsLearning() const { return mLearner != nullptr; }
  CGUIControlSetupDialog* GetSetupDialog() const { return mSetup.get(); }
  /// The set-up window's first edit of a gesture makes the control leave
  /// the global settings.
  void OnSettingChanged();

private:
  void LeaveGlobalSettings();
  void ShowSetupDialog();
  void Refresh();

  SMIDIControlMenuTarget mTarget;
  std::unique_ptr<CMIDILearner> mLearner;
  std::unique_ptr<CGUIControlSetupDialog> mSetup;
  Core::TCommand<CMIDIAutomSetupCommand> mSettingChanged{this, &CMIDIAutomSetupCommand::OnSettingChanged};
  Core::TCommand<CMIDIAutomSetupCommand> mRefresh{this, &CMIDIAutomSetupCommand::Refresh};
};

} // namespace Wicker::Audio::Plugin
