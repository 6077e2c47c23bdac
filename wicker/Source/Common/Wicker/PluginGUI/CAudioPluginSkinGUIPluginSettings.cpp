// The editor's two openings of the plug-in settings dialog: the current
// preset's settings (its live MIDI assignments and skin choice) and the
// global settings (the default settings saved to disk). Both edit working
// copies and apply them only after "Ok".
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/PluginGUI/CPluginSettingsDialog.h"
#include "Wicker/PluginGUI/MIDICCSettingsCopies.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace Wicker::Audio::Plugin {
namespace {

template <class TSetting> std::vector<CMIDICCSetting*> Pointers(std::vector<TSetting>& list) {
  std::vector<CMIDICCSetting*> pointers;
  for (TSetting& s : list)
    pointers.push_back(&s);
  return pointers;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

/// A settings dialog's title: the product's name first, so that a window
/// list tells one plug-in's dialog from another's.
std::string SettingsTitle(const DataModel::Objects::IConstProductInfo* product, const char* own) {
  const char* name = product != nullptr ? product->GetName() : nullptr;
  return name != nullptr ? std::string(name) + " " + own : std::string(own);
}

} // namespace

// From a control's menu: posted, so that the menu's command has returned
// before the dialog's loop runs (a skin reload in that loop, a host's
// preset change say, destroys the command); at once without a window.
void CAudioPluginSkinGUI::ShowInputSettingsPage() {
  if (!PostToWidget([this] { ShowPresetSettingsDialog(1); }))
    ShowPresetSettingsDialog(1);
}

void CAudioPluginSkinGUI::ShowOutputSettingsPage() {
  if (!PostToWidget([this] { ShowPresetSettingsDialog(2); }))
    ShowPresetSettingsDialog(2);
}

void CAudioPluginSkinGUI::ShowPresetSettingsDialog(int page) {
  IMIDIControllerService* controller = mConnections.GetMIDIController();
  if (controller == nullptr)
    return;
  // Working copies: the dialog changes nothing live while it is open.
  std::vector<CMIDICCSetting> inputs, outputs;
  {
    CMIDICCSettingsLock lock(controller);
    inputs = MakeEditableMIDICCSettings(controller->GetInputSettings());
    outputs = MakeEditableMIDICCSettings(controller->GetOutputSettings());
  }
  Core::TIValue<bool>* liveInputsGlobal = controller->GetInputsUseGlobal();
  Core::TIValue<bool>* liveOutputsGlobal = controller->GetOutputsUseGlobal();
  Core::TValue<bool> inputsUseGlobal(liveInputsGlobal != nullptr && liveInputsGlobal->GetValue());
  Core::TValue<bool> outputsUseGlobal(liveOutputsGlobal != nullptr && liveOutputsGlobal->GetValue());
  Core::TValue<bool> useGlobalSkin(UsesGlobalSkin());
  DataModel::CCaptureText skinPath;
  skinPath.SetValue(GetSkinFile().c_str());
  System::ITimerProvider* timer = mTimers != nullptr ? mTimers : mSkinWidget->GetTimerProvider();
  // Without a last-message source the learner has nothing to show; the
  // settings still open.
  std::unique_ptr<CConstMIDICCMessageTimerProxy> lastMessage;
  if (controller->GetLastMessage() != nullptr)
    lastMessage = std::make_unique<CConstMIDICCMessageTimerProxy>(controller->GetLastMessage(), timer);
  bool confirmed = false;
  {
    SPluginSettingsValues values;
    values.lastMessage = lastMessage.get();
    values.skinPath = &skinPath;
    values.inputParams = &controller->GetInputParamInfos();
    values.inputSettings = Pointers(inputs);
    values.outputParams = &controller->GetOutputParamInfos();
    values.outputSettings = Pointers(outputs);
    values.useGlobalSkin = &useGlobalSkin;
    values.inputsUseGlobal = liveInputsGlobal != nullptr ? &inputsUseGlobal : nullptr;
    values.outputsUseGlobal = liveOutputsGlobal != nullptr ? &outputsUseGlobal : nullptr;
    CPluginSettingsDialog dialog(values);
    dialog.SetSkinChoiceAllowed(mConnections.GetOptions().skinFeatures);
    dialog.SetVisible(false);
    if (dialog.Create(mSkinWidget->GetHandle())) {
      dialog.SetTitle(SettingsTitle(mConnections.GetProductInfo(), "Current Preset Settings").c_str());
      GUI::CenterWindow(dialog, mSkinWidget.get());
      dialog.DeSerialize(&mPresetSettingsState);
      if (page >= 0)
        dialog.SelectTab(page);
      dialog.SetVisible(true);
      confirmed = dialog.RunModal();
    }
    // Also after "Cancel" and the close box: the next opening shows the
    // same tab.
    mPresetSettingsState.Clear();
    dialog.Serialize(&mPresetSettingsState);
  }
  if (!confirmed)
    return;
  // A direction that uses the global settings takes the global
  // assignments, whatever its table showed.
  CAudioPluginDefaultSettings* defaults = mConnections.GetDefaultSettings();
  if (defaults != nullptr && inputsUseGlobal.GetValue()) {
    std::vector<CInputMIDICCSetting> global(inputs.size());
    defaults->GetInputCCSettings(global);
    CopyMIDICCSettings(global, inputs);
  }
  if (defaults != nullptr && outputsUseGlobal.GetValue()) {
    std::vector<CMIDICCSetting> global(outputs.size());
    defaults->GetOutputCCSettings(global);
    CopyMIDICCSettings(global, outputs);
  }
  {
    CMIDICCSettingsLock lock(controller);
    CopyMIDICCSettings(inputs, controller->GetInputSettings());
    CopyMIDICCSettings(outputs, controller->GetOutputSettings());
  }
  if (liveInputsGlobal != nullptr)
    liveInputsGlobal->SetValue(inputsUseGlobal.GetValue());
  if (liveOutputsGlobal != nullptr)
    liveOutputsGlobal->SetValue(outputsUseGlobal.GetValue());
  const std::string before = GetSkinFile();
  {
    std::lock_guard lock(mLock);
    mUseGlobalSkin = useGlobalSkin.GetValue();
    mSkinFile = mUseGlobalSkin ? GlobalSkinFile() : NormaliseSkinPath(skinPath.GetValue());
  }
  // Posted, not at once: the dialog may have been opened from a control's
  // MIDI menu, which the reload destroys with the skin.
  if (GetSkinFile() != before && HasNativeWindow())
    RequestReload();
  // "Ok" is a change of the preset even when nothing differs.
  if (!mTrackingSuppressed)
    SetChangedSincePresetLoaded(true);
  AddUndoCheckpoint();
  mModelChanged.Notify();
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings() {
  CAudioPluginDefaultSettings* defaults = mConnections.GetDefaultSettings();
  IMIDIControllerService* controller = mConnections.GetMIDIController();
  Core::TIValue<bool>* inputsGlobal = controller != nullptr ? controller->GetInputsUseGlobal() : nullptr;
  Core::TIValue<bool>* outputsGlobal = controller != nullptr ? controller->GetOutputsUseGlobal() : nullptr;
  // The plug-in core offers the four together; without one of them the
  // preset has nothing of its own to reset.
  if (defaults == nullptr || inputsGlobal == nullptr || outputsGlobal == nullptr)
    return;
  {
    CMIDICCSettingsLock lock(controller);
    defaults->GetInputCCSettings(controller->GetInputSettings());
    defaults->GetOutputCCSettings(controller->GetOutputSettings());
  }
  inputsGlobal->SetValue(true);
  outputsGlobal->SetValue(true);
  AddUndoCheckpoint();
}

void CAudioPluginSkinGUI::ShowGlobalSettingsDialog() {
  CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  if (settings == nullptr)
    return;
  IMIDIControllerService* controller = mConnections.GetMIDIController();
  static const CNoParamInfos kNone;
  const auto& inputInfos = controller != nullptr ? controller->GetInputParamInfos() : kNone;
  const auto& outputInfos = controller != nullptr ? controller->GetOutputParamInfos() : kNone;
  std::vector<CInputMIDICCSetting> inputs(static_cast<std::size_t>(inputInfos.GetCount()));
  std::vector<CMIDICCSetting> outputs(static_cast<std::size_t>(outputInfos.GetCount()));
  settings->GetInputCCSettings(inputs);
  settings->GetOutputCCSettings(outputs);
  // A stored rate outside 1 .. 500 Hz is shown, and kept, held to it.
  const double stored = settings->GetOutputRefreshRate();
  Core::TValue<double> rate(std::isfinite(stored) ? std::clamp(stored, kMinRefreshRate, kMaxRefreshRate) : 20.0);
  std::string global = settings->GetGlobalSkinFile();
  if (!IsFile(global))
    global = settings->GetDefaultSkinFile();
  DataModel::CCaptureText skinPath;
  skinPath.SetValue(global.c_str());
  std::unique_ptr<CConstMIDICCMessageTimerProxy> lastMessage;
  if (controller != nullptr && controller->GetLastMessage() != nullptr)
    lastMessage = std::make_unique<CConstMIDICCMessageTimerProxy>(
        controller->GetLastMessage(), mTimers != nullptr ? mTimers : mSkinWidget->GetTimerProvider());
  bool confirmed = false;
  {
    SPluginSettingsValues values;
    values.lastMessage = lastMessage.get();
    values.skinPath = &skinPath;
    values.inputParams = &inputInfos;
    values.inputSettings = Pointers(inputs);
    values.outputParams = &outputInfos;
    values.outputSettings = Pointers(outputs);
    values.refreshRate = &rate;
    CPluginSettingsDialog dialog(values);
    dialog.SetSkinChoiceAllowed(mConnections.GetOptions().skinFeatures);
    dialog.SetVisible(false);
    if (dialog.Create(mSkinWidget->GetHandle())) {
      dialog.SetTitle(SettingsTitle(mConnections.GetProductInfo(), "Global Settings").c_str());
      GUI::CenterWindow(dialog, mSkinWidget.get());
      dialog.DeSerialize(&mGlobalSettingsState);
      dialog.SetVisible(true);
      confirmed = dialog.RunModal();
    }
    mGlobalSettingsState.Clear();
    dialog.Serialize(&mGlobalSettingsState);
  }
  if (!confirmed)
    return;
  const std::string before = GetSkinFile();
  settings->SetInputCCSettings(inputs);
  settings->SetOutputCCSettings(outputs);
  settings->SetGlobalSkinFile(skinPath.GetValue());
  settings->SetOutputRefreshRate(std::clamp(rate.GetValue(), kMinRefreshRate, kMaxRefreshRate));
  // A file that cannot be written keeps the old one, and says so.
  if (!settings->Save())
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not save the global settings.", kErrorCaption);
  if (!UsesGlobalSkin())
    return;
  {
    std::lock_guard lock(mLock);
    mSkinFile = GlobalSkinFile();
  }
  if (GetSkinFile() == before || !HasNativeWindow())
    return;
  RequestReload();
  if (!mTrackingSuppressed)
    SetChangedSincePresetLoaded(true);
  if (Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory())
    history->RecordStep();
}

} // namespace Wicker::Audio::Plugin
