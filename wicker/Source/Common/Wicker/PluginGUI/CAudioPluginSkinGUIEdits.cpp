// The editor's side of edits made in the skin through the plug-in core's
// objects: every change of such an object is the skin's data changing, and a
// change during an edit gesture in the skin becomes one undo step when the
// gesture ends.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

namespace Wicker::Audio::Plugin {

void CAudioPluginSkinGUI::SetPluginObjectsPublisher(
    std::function<void(AppEngine::CSkinModel& model, Core::ICommand* changed, Core::ICommand* edited)> publisher) {
  if (!publisher) {
    mPluginObjects = nullptr;
    return;
  }
  mPluginObjects = [this, publisher = std::move(publisher)](AppEngine::CSkinModel& model) {
    publisher(model, &mPluginValueChanged, &mPluginValueEdited);
  };
}

void CAudioPluginSkinGUI::ListenForEdits(bool on) {
  if (on == mEditListening)
    return;
  mEditListening = on;
  Core::IEventProvider* gestureEnd = mSkinWidget->GetSkinData().GetEndCaptureEvent();
  if (on) {
    gestureEnd->AddListener(&mGestureEnded);
    mChangeCommitted.AddListener(&mValueEdited);
  } else {
    gestureEnd->RemoveListener(&mGestureEnded);
    mChangeCommitted.RemoveListener(&mValueEdited);
  }
}

void CAudioPluginSkinGUI::OnPluginValueChanged() {
  // The core's objects notify on the skin model's timer, which is the
  // window's thread; a change announced elsewhere goes there first.
  if (OnWidgetThread())
    OnSkinDataChanged();
  else
    PostToWidget([this] { OnSkinDataChanged(); });
}

void CAudioPluginSkinGUI::OnPluginValueEdited() {
  // Only a change inside a gesture in the skin is the user's edit: the
  // host's automation, a state read or an undo change values outside one.
  if (!OnWidgetThread() || !mSkinWidget->GetSkinData().IsCapturing())
    return;
  mEditPending = true;
}

void CAudioPluginSkinGUI::OnGestureEnded() {
  if (!mSkinWidget->GetSkinData().IsCapturing())
    CommitEdit();
}

void CAudioPluginSkinGUI::CommitEdit() {
  if (!mEditPending)
    return;
  mEditPending = false;
  // A preset command applying a preset records its own step.
  if (mTrackingSuppressed)
    return;
  Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory();
  if (history == nullptr || history->IsBusy())
    return;
  mChangeCommitted.Notify();
  AddUndoCheckpoint();
}

void CAudioPluginSkinGUI::OnSkinValueEdited() {
  if (!mTrackingSuppressed)
    SetChangedSincePresetLoaded(true);
}

} // namespace Wicker::Audio::Plugin
