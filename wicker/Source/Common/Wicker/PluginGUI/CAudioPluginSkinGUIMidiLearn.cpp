// The editor's side of MIDI learn: the control set-up actions of each
// loaded skin over the plug-in's MIDI controller service.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/AppEngine/CGUISkinData.h"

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
  // The platform has no pointer query: the menus and the set-up windows
  // open at the editor's top-left corner.
  AppEngine::CGUISkinWidget* widget = mSkinWidget.get();
  services.position = [widget] {
    return widget->GetHandle() != GUI::kNoWindow ? widget->GetScreenPosition() : Core::C2DPoint(0, 0);
  };
  mMidiLearn.Publish(model, services);
}

void CAudioPluginSkinGUI::OnMidiSettingChanged() {
  if (OnWidgetThread())
    OnSkinDataChanged();
}

} // namespace Wicker::Audio::Plugin
