// The editor's side of MIDI learn: the control set-up actions of each
// loaded skin over the plug-in's MIDI controller service.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/GUI/WindowFunctions.h"

namespace Wicker::Audio::Plugin {

void CAudioPluginSkinGUI::PublishMidiLearnActions(AppEngine::CSkinModel& model) {
  SMidiLearnServices services;
  services.controller = mConnections.GetMIDIController();
  services.owner = mSkinWidget.get();
  services.capture = mSkinWidget->GetSkinData().GetCapture();
  // The editor's timer when it has one, else its window's.
  services.timer = mTimers != nullptr ? mTimers : mSkinWidget->GetTimerProvider();
  services.inputSettings = &mInputSettingsPage;
  services.outputSettings = &mOutputSettingsPage;
  services.refresh = &mMidiSettingChanged;
  // The menus and the set-up windows open at the pointer.
  services.position = [] { return GUI::GetMousePosition(); };
  mMidiLearn.Publish(model, services);
}

void CAudioPluginSkinGUI::OnMidiSettingChanged() {
  if (OnWidgetThread())
    OnSkinDataChanged();
}

} // namespace Wicker::Audio::Plugin
