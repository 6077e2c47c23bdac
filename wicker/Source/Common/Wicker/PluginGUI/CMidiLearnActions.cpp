/*
 * Builds one menu command per control that the skin names and wraps each in an action added to the
 * skin's model. Publish drops the previous load's actions, makes the message proxy, then walks
 * inputs and outputs with the same lambda. The commands keep plain pointers to the proxy and to
 * the controller's settings, which decides the order of teardown in Clear.
 */
#include "Wicker/PluginGUI/CMidiLearnActions.h"

#include "Wicker/PluginGUI/CControlSettingsDialog.h"

namespace Wicker::Audio::Plugin {

// ActionId(true, 3) gives "Show_dsp.output3_ControlSetup"; Publish and FindCommand match on this
// exact text.
std::string CMidiLearnActions::ActionId(bool output, int index) {
  return std::string("Show_") + (output ? "dsp.output" : "dsp.input") + std::to_string(index) + "_ControlSetup";
}

void CMidiLearnActions::Publish(AppEngine::CSkinModel& model, const SMidiLearnServices& services) {
  Clear();
  IMIDIControllerService* controller = services.controller;
  if (controller == nullptr || controller->GetLastMessage() == nullptr || services.timer == nullptr)
    return;
  mProxy = std::make_unique<CConstMIDICCMessageTimerProxy>(controller->GetLastMessage(), services.timer);
  AppEngine::ISkinModelExposure& required = model.GetRequiredObjects();
  auto add = [&](bool output, int count, auto& settings, const auto& infos) {
    // The index goes into both lists, so the shorter one limits it: 8 settings with 6 infos give
    // actions 0 to 5.
    const int n = std::min(count, infos.GetCount());
    for (int i = 0; i < n; ++i) {
      std::string id = ActionId(output, i);
      if (!required.IsExposed(id.c_str()))
        continue;
      SMIDIControlMenuTarget target;
      target.owner = services.owner;
      // The element's address is kept, so the settings container must not move its elements while
      // the actions live.
      target.setting = &settings[static_cast<std::size_t>(i)];
      target.guard = controller;
      target.source = mProxy.get();
      target.control = &infos.GetItem(i);
      target.capture = services.capture;
      target.useGlobal = output ? controller->GetOutputsUseGlobal() : controller->GetInputsUseGlobal();
      target.output = output;
      target.settings = output ? services.outputSettings : services.inputSettings;
      target.position = services.position;
      target.refresh = services.refresh;
      auto* command = new CMIDIAutomSetupCommand(std::move(target));
      auto action = std::make_unique<DataModel::Objects::CAction>(command, true);
      action->GetWritableInfo().SetName(id.c_str());
      model.AddAction(id.c_str(), static_cast<DataModel::Objects::IConstAction*>(action.get()), &required, false);
      // The entry keeps the command's plain pointer beside the action, for FindCommand and
      // CloseWindows.
      mActions.push_back(CEntry{std::move(id), command, std::move(action)});
    }
  };
  add(false, static_cast<int>(controller->GetInputSettings().size()), controller->GetInputSettings(),
      controller->GetInputParamInfos());
  add(true, static_cast<int>(controller->GetOutputSettings().size()), controller->GetOutputSettings(),
      controller->GetOutputParamInfos());
}

void CMidiLearnActions::Clear() {
  // Actions go last to first, and the proxy after them: a learner still running in a command
  // removes its listener from the proxy when destroyed.
  while (!mActions.empty())
    mActions.pop_back();
  mProxy.reset();
}

void CMidiLearnActions::CloseWindows() {
  for (CEntry& entry : mActions)
    if (CGUIControlSetupDialog* dialog = entry.command->GetSetupDialog(); dialog != nullptr && dialog->HasHandle())
      dialog->DestroyWindow();
}

CMIDIAutomSetupCommand* CMidiLearnActions::FindCommand(const std::string& id) const {
  for (const CEntry& entry : mActions)
    if (entry.id == id)
      return entry.command;
  return nullptr;
}

} // namespace Wicker::Audio::Plugin
