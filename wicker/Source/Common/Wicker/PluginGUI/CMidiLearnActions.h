#pragma once
// The control set-up actions of one loaded skin: "Show_dsp.input<N>_ControlSetup"
// and "Show_dsp.output<N>_ControlSetup", each the MIDI menu of that
// control, over the plug-in's live MIDI assignments, and the timer proxy
// that brings the last control-change message to the editor's thread.

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/PluginGUI/CMidiLearnMenuCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {

/// What the actions of a load share; the pointers outlive the actions.
struct SMidiLearnServices {
  IMIDIControllerService* controller = nullptr;
  GUI::IWidget* owner = nullptr;
  Core::ICapture* capture = nullptr;
  System::ITimerProvider* timer = nullptr;
  /// The settings dialog on "Control Input" and on "Control Output".
  Core::ICommand* inputSettings = nullptr;
  Core::ICommand* outputSettings = nullptr;
  /// Run after each change of a control's assignment.
  Core::ICommand* refresh = nullptr;
  std::function<Core::C2DPoint()> position;
};

/// Window's thread only. Rebuilt on every load (Publish) and dropped when
/// the skin goes (Clear); a skin's model refers to the actions, so Clear
/// runs only once that model is gone.
class CMidiLearnActions {
public:
  /// "Show_" + base + N + "_ControlSetup" (N decimal, no leading zeros).
  static std::string ActionId(bool output, int index);

  CMidiLearnActions() = default;
  CMidiLearnActions(const CMidiLearnActions&) = delete;
  CMidiLearnActions& operator=(const CMidiLearnActions&) = delete;
  ~CMidiLearnActions() { Clear(); }

  /// Clear, then, with a controller, the proxy and the actions the skin
  /// names, inputs first, in increasing N, into model (not owned by it).
  void Publish(AppEngine::CSkinModel& model, const SMidiLearnServices& services);
  /// The actions and their windows destroyed, then the proxy.
  void Clear();
  /// Every open set-up window closed (learning in it stops); the actions
  /// stay.
  void CloseWindows();

  /// The command behind an action id; null when not made.
  CMIDIAutomSetupCommand* FindCommand(const std::string& id) const;
  CConstMIDICCMessageTimerProxy* GetMessageProxy() const { return mProxy.get(); }
  int GetActionCount() const { return static_cast<int>(mActions.size()); }

private:
  struct CEntry {
    std::string id;
    CMIDIAutomSetupCommand* command;
    std::unique_ptr<DataModel::Objects::CAction> action;
  };
  std::unique_ptr<CConstMIDICCMessageTimerProxy> mProxy;
  std::vector<CEntry> mActions;
};

} // namespace Wicker::Audio::Plugin
