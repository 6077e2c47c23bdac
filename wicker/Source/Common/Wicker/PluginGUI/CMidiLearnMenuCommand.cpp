/*
 * Shows a control's MIDI menu and carries out the chosen entry on its live assignment. Execute
 * wraps the menu and the choice in one capture gesture, and Choose does the work, so it can also
 * be called directly with an item. Learning lasts as long as the learner object exists, beyond the
 * menu that started it. Changes to the assignment or to the use-global flag, wherever they come
 * from, run the target's refresh command.
 */
#include "Wicker/PluginGUI/CMidiLearnMenuCommand.h"

#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/PluginGUI/CControlSettingsDialog.h"

namespace Wicker::Audio::Plugin {

CMIDIAutomSetupCommand::CMIDIAutomSetupCommand(SMIDIControlMenuTarget target) : mTarget(std::move(target)) {
  if (mTarget.setting != nullptr)
    mTarget.setting->GetChangedEvent()->AddListener(&mRefresh);
  if (mTarget.useGlobal != nullptr)
    mTarget.useGlobal->GetValueChangedEvent()->AddListener(&mRefresh);
}

CMIDIAutomSetupCommand::~CMIDIAutomSetupCommand() {
  // The listener comes off while the dialog still exists, since its event is reached through it.
  if (mSetup != nullptr)
    mSetup->GetChangedEvent()->RemoveListener(&mSettingChanged);
  mLearner.reset();
  mSetup.reset();
  if (mTarget.useGlobal != nullptr)
    mTarget.useGlobal->GetValueChangedEvent()->RemoveListener(&mRefresh);
  if (mTarget.setting != nullptr)
    mTarget.setting->GetChangedEvent()->RemoveListener(&mRefresh);
}

void CMIDIAutomSetupCommand::Refresh() {
  if (mTarget.refresh != nullptr)
    mTarget.refresh->Execute();
}

void CMIDIAutomSetupCommand::LeaveGlobalSettings() {
  if (mTarget.useGlobal != nullptr)
    mTarget.useGlobal->SetValue(false);
}

// Edits in the set-up dialog come after the menu's gesture has ended, so clearing the use-global
// flag gets a gesture of its own.
void CMIDIAutomSetupCommand::OnSettingChanged() {
  if (mTarget.useGlobal == nullptr)
    return;
  if (mTarget.capture != nullptr)
    mTarget.capture->BeginCapture();
  mTarget.useGlobal->SetValue(false);
  if (mTarget.capture != nullptr)
    mTarget.capture->EndCapture();
}

void CMIDIAutomSetupCommand::Execute() {
  if (mTarget.setting == nullptr)
    return;
  // One gesture for whatever the chosen entry changes.
  if (mTarget.capture != nullptr)
    mTarget.capture->BeginCapture();
  // The menu lives only in the inner block, so it is gone before the choice opens a dialog or runs
  // another command.
  int chosen = -1;
  {
    GUI::CPopupMenu menu;
    for (const char* text : kItemTexts)
      menu.AddItem(text, nullptr);
    menu.SetItemChecked(kLearn, mLearner != nullptr);
    menu.SetItemChecked(kAutomation, mTarget.setting->IsAutomationEnabled());
    menu.SetItemEnabled(kAutomation, mTarget.output);
    const Core::C2DPoint at = mTarget.position ? mTarget.position() : Core::C2DPoint(0, 0);
    chosen = menu.Track(mTarget.owner, static_cast<std::int32_t>(at.GetX()), static_cast<std::int32_t>(at.GetY()));
  }
  // A result that matches no entry, such as the initial -1, falls to the default case, and the
  // gesture is still ended below.
  Choose(chosen);
  if (mTarget.capture != nullptr)
    mTarget.capture->EndCapture();
}

void CMIDIAutomSetupCommand::Choose(int item) {
  CMIDICCSetting* setting = mTarget.setting;
  if (setting == nullptr)
    return;
  switch (item) {
  case kLearn:
    if (mLearner != nullptr) {
      // Learning stops; what was learned stays.
      mLearner.reset();
      break;
    }
    // The learner does not read the source when made, so the assignment keeps its number and
    // channel until the next message is announced.
    mLearner = std::make_unique<CMIDILearner>(mTarget.source, setting, true, mTarget.guard);
    LeaveGlobalSettings();
    {
      CMIDICCSettingsLock lock(mTarget.guard);
      setting->SetMidiEnabled(true);
    }
    break;
  case kUnlearn: {
    mLearner.reset();
    CMIDICCSettingsLock lock(mTarget.guard);
    // Number and channel are left as they are; only MIDI control goes off.
    setting->SetMidiEnabled(false);
    break;
  }
  case kAutomation:
    // The menu greys the entry for inputs; a direct call does nothing then.
    if (!mTarget.output)
      break;
    LeaveGlobalSettings();
    {
      CMIDICCSettingsLock lock(mTarget.guard);
      setting->SetAutomationEnabled(!setting->IsAutomationEnabled());
    }
    break;
  case kControlSettings:
    ShowSetupDialog();
    break;
  case kAllControlsSettings:
    if (mTarget.settings != nullptr)
      mTarget.settings->Execute();
    break;
  default:
    break;
  }
}

void CMIDIAutomSetupCommand::ShowSetupDialog() {
  // The dialog object is made once and kept, so its listener is added once; only its window is
  // created again after being closed.
  if (mSetup == nullptr) {
    mSetup = std::make_unique<CGUIControlSetupDialog>(mTarget.setting, mTarget.source, mTarget.control, mTarget.capture,
                                                      mTarget.output, mTarget.guard);
    mSetup->GetChangedEvent()->AddListener(&mSettingChanged);
  }
  if (!mSetup->HasHandle()) {
    // Hidden until it has been placed, so that it does not first appear elsewhere.
    mSetup->SetVisible(false);
    const GUI::HWND owner = mTarget.owner != nullptr ? mTarget.owner->GetHandle() : GUI::kNoWindow;
    // After a failed creation the dialog object remains, and the next call tries again.
    if (!mSetup->Create(owner))
      return;
  }
  mSetup->MakeTopMost();
  if (mTarget.position)
    mSetup->SetPosition(mTarget.position());
  mSetup->SetVisible(true);
}

} // namespace Wicker::Audio::Plugin
