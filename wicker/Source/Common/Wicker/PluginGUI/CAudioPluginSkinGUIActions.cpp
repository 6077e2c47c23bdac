// The editor's side of the plug-in's services: attaching to a connections
// record and detaching from it, the editor's actions and the current
// preset's status.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

#include <platform/gui/Window.h>

#include <filesystem>
#include <tuple>

namespace Wicker::Audio::Plugin {
namespace {

// In milliseconds, so the connected periodic command is asked for about ten times a second.
constexpr int kPeriodicMs = 100;

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing. A null or empty path is turned away first, and a directory gives false too, as it is
// not a regular file.
bool Exists(const char* path) {
  std::error_code error;
  return path != nullptr && *path != '\0' && std::filesystem::is_regular_file(path, error);
}

} // namespace

// Runs the command inline or refuses; it never waits for another thread. After a refusal the
// command has been neither run nor deleted, even with deleteAfter, so it still belongs to the
// caller.
bool CAudioPluginSkinGUI::CWidgetInvoker::SyncExecute(Core::ICommand* command, bool deleteAfter) {
  // Only ever asked of on the window's thread or with no window.
  if (!IsInvokerThread())
    return false;
  command->Execute();
  if (deleteAfter)
    delete command;
  return true;
}

// With deleteAfter the command is taken over whatever the result, so the caller must not touch it
// afterwards. Without it, the caller has to keep the command alive until the posted call has run,
// which can be after this method returns.
bool CAudioPluginSkinGUI::CWidgetInvoker::AsyncExecute(Core::ICommand* command, bool deleteAfter) {
  // With no window there is no loop to post to; the editor's thread is then
  // whichever thread drives it, so the command runs at once.
  if (!mGui.mWindowExists.load()) {
    command->Execute();
    if (deleteAfter)
      delete command;
    return true;
  }
  const bool posted = mGui.PostToWidget([command, deleteAfter] {
    command->Execute();
    if (deleteAfter)
      delete command;
  });
  // The posted lambda would have done the deleting; when posting failed it has to happen here.
  // False then means the command was not run.
  if (!posted && deleteAfter)
    delete command;
  return posted;
}

// With no window, any thread counts as the invoker's, which is what lets SyncExecute run at once
// in that state.
bool CAudioPluginSkinGUI::CWidgetInvoker::IsInvokerThread() const {
  return !mGui.mWindowExists.load() || mGui.OnWidgetThread();
}

// Undo and Redo are not named here: they do not exist until Attach creates them for a connected
// history, and they get their names there.
void CAudioPluginSkinGUI::NameActions() {
  mPresetsMenu.GetEditableInfo().SetName("Presets");
  mLoadPreset.GetEditableInfo().SetName("Load...");
  mNextPreset.GetEditableInfo().SetName("Next Preset");
  mPreviousPreset.GetEditableInfo().SetName("Previous Preset");
  mAbout.GetEditableInfo().SetName("About");
  mSave.GetEditableInfo().SetName("Save");
  mRevert.GetEditableInfo().SetName("Revert");
  mSaveAs.GetEditableInfo().SetName("Save As...");
  mSaveAsDefault.GetEditableInfo().SetName("Save As User Default");
  mClearDefault.GetEditableInfo().SetName("Clear User Default");
  mManual.GetEditableInfo().SetName("User Manual");
  mWebsite.GetEditableInfo().SetName("Check for Updates");
  mLegal.GetEditableInfo().SetName("Legal Information");
  mCopy.GetEditableInfo().SetName("Copy");
  mPaste.GetEditableInfo().SetName("Paste");
}

// Ids are compared by content and case. Null comes back for an unknown id, and also for "Undo" and
// "Redo" while no history is attached. A pointer to either of those two is good only until the
// next Detach, which destroys them.
DataModel::Objects::IConstAction* CAudioPluginSkinGUI::GetAction(const std::string& id) {
  // Built anew on each call because mUndo and mRedo are replaced when a plug-in is attached; a
  // static table would keep stale pointers.
  const std::pair<const char*, DataModel::Objects::IConstAction*> actions[] = {
      {"OpenMenu", &mOpenMenu},
      {"OpenPresetsMenu", &mPresetsMenu},
      {"DisplayAbout", &mAbout},
      {"OpenManual", &mManual},
      {"OpenWebsite", &mWebsite},
      {"Undo", mUndo.get()},
      {"Redo", mRedo.get()},
      {"LoadPreset", &mLoadPreset},
      {"SavePreset", &mSaveAs},
      {"SaveCurrentPreset", &mSave},
      {"RevertCurrentPreset", &mRevert},
      {"SaveAsDefaultPreset", &mSaveAsDefault},
      {"NextPreset", &mNextPreset},
      {"PreviousPreset", &mPreviousPreset},
      {"ResetPresetMIDISettings", &mResetMIDI},
      {"Clear User Default", &mClearDefault},
      {"Legal Information", &mLegal},
      {"Copy", &mCopy},
      {"Paste", &mPaste},
  };
  for (const auto& [name, action] : actions)
    if (id == name)
      return action;
  return nullptr;
}

// Offers the skin model those actions that it asks for and that have their service connected.
// Since mUndo and mRedo are read here, it has to run after Attach, and the model must not use them
// past the next Detach.
void CAudioPluginSkinGUI::PublishActions(AppEngine::CSkinModel& model) {
  using DataModel::Objects::IConstAction;
  AppEngine::ISkinModelExposure& required = model.GetRequiredObjects();
  const bool history = mConnections.GetHistory() != nullptr;
  const bool presets = mConnections.GetPresetsManager() != nullptr;
  // The published ones, in the order they are published, with what they
  // need connected.
  const std::tuple<const char*, IConstAction*, bool> actions[] = {
      {"OpenMenu", &mOpenMenu, true},
      {"OpenPresetsMenu", &mPresetsMenu, true},
      {"DisplayAbout", &mAbout, true},
      {"OpenManual", &mManual, true},
      {"OpenWebsite", &mWebsite, true},
      {"Undo", mUndo.get(), history},
      {"Redo", mRedo.get(), history},
      {"LoadPreset", &mLoadPreset, presets},
      {"SavePreset", &mSaveAs, presets},
      {"SaveCurrentPreset", &mSave, presets},
      {"RevertCurrentPreset", &mRevert, presets},
      {"SaveAsDefaultPreset", &mSaveAsDefault, presets},
      {"NextPreset", &mNextPreset, presets},
      {"PreviousPreset", &mPreviousPreset, presets},
      {"ResetPresetMIDISettings", &mResetMIDI, true},
  };
  for (const auto& [id, action, connected] : actions) {
    if (!connected || action == nullptr || !required.IsExposed(id))
      continue;
    model.AddAction(id, action, &required, false);
    // For example, "Undo" gives "Undo.enabled". A skin that exposes the action but not this second
    // id still gets the action.
    const std::string enabledId = std::string(id) + ".enabled";
    if (!required.IsExposed(enabledId.c_str()))
      continue;
    // Read-only: 1 while the action is enabled, following its event.
    auto* enabled = new DataModel::TConstCaptureValueWrapper<Core::IConstEnable, DataModel::Objects::IConstParamInfo,
                                                             DataModel::Objects::CParamInfo, bool>(
        action, &Core::IConstEnable::IsEnabled, action->GetEnabledChangedEvent(), nullptr);
    DataModel::Objects::CParamInfo& info = enabled->GetEditableInfo();
    info.SetType(DataModel::Objects::kParamTypeBoolean);
    info.SetMin(0.0);
    info.SetMax(1.0);
    // The state at the time of publishing, either 0 or 1; enabling the action later does not move
    // the default.
    info.SetDefault(action->IsEnabled() ? 1.0 : 0.0);
    info.SetValueToText(new DataModel::Objects::CEnumToText("disabled;enabled", 0), true);
    model.AddConstParam(enabledId.c_str(), enabled, &required, true);
  }
}

// Replaces one plug-in's services with another's, under the lock from start to end. Null
// connections leave the editor detached, with the window and skin gone.
void CAudioPluginSkinGUI::AttachPlugin(const IPluginGUIConnections* connections) {
  std::lock_guard lock(mLock);
  Detach();
  // Another plug-in, another skin model: the skin is built again on the
  // next load.
  if (platform::gui::Window* window = mSkinWidget->GetLiveWindow())
    window->destroy();
  // From here on the invoker runs commands directly on the calling thread, as there is no window
  // left to post to.
  mWindowExists = false;
  mSkinWidget->UnloadSkin();
  mMidiLearn.Clear();
  // Attach takes no argument and reads everything from mConnections, so the copy has to come
  // first.
  mConnections.CopyFrom(connections);
  if (connections != nullptr)
    Attach();
  if (mConnections.GetDefaultSettings() != nullptr)
    UseGlobalSkin();
}

// Undoes Attach while the old record is still filled in. Running it with nothing attached is fine:
// the pointers are tested and the flag is false.
void CAudioPluginSkinGUI::Detach() {
  ListenToPluginModels(false);
  if (IPresetsManager* presets = mConnections.GetPresetsManager())
    presets->GetChangedEvent()->RemoveListener(&mPresetsChanged);
  // Once this is null, OnPresetsChanged takes one of its routes without a timer.
  mPresetStatusAdapter.reset();
  if (mPeriodicRunning && mTimers != nullptr)
    mTimers->StopTimer(mConnections.GetPeriodicCommand(), false);
  mPeriodicRunning = false;
  // Their listeners sit on the history's events.
  mRedo.reset();
  mUndo.reset();
  // Must stay last: the steps above fetch the presets manager and the periodic command from this
  // record to unhook them.
  mConnections.CopyFrom(nullptr);
}

// Expects Detach to have run and mConnections to hold the new record. Each service is optional,
// and what depends on a missing one is left out.
void CAudioPluginSkinGUI::Attach() {
  ListenToPluginModels(true);
  if (mConnections.GetHistory() != nullptr) {
    mUndo = std::make_unique<TAsyncAction>(&mInvoker, this, &CAudioPluginSkinGUI::RunUndo,
                                           &CAudioPluginSkinGUI::CanUndo, &CAudioPluginSkinGUI::GetCanUndoEvent);
    mRedo = std::make_unique<TAsyncAction>(&mInvoker, this, &CAudioPluginSkinGUI::RunRedo,
                                           &CAudioPluginSkinGUI::CanRedo, &CAudioPluginSkinGUI::GetCanRedoEvent);
    mUndo->GetEditableInfo().SetName("Undo");
    mRedo->GetEditableInfo().SetName("Redo");
  }
  if (IPresetsManager* presets = mConnections.GetPresetsManager()) {
    if (mTimers != nullptr)
      mPresetStatusAdapter = std::make_unique<System::CTimerCommandAdapter>(mTimers, &mPresetStatus, false);
    presets->GetChangedEvent()->AddListener(&mPresetsChanged);
    // The listener hears later changes only, so the preset that is already current is read here.
    // This also sets the paths that the enabling of Save and Revert below depends on.
    UpdatePresetStatus();
  }
  const SPluginGUIOptions options = mConnections.GetOptions();
  mSaveAs.SetEnabled(options.savingAllowed);
  mSaveAsDefault.SetEnabled(options.savingAllowed);
  mSave.SetEnabled(options.savingAllowed && !mSavablePresetPath.empty());
  UpdateRevertEnabled();
  // The result of StartTimer is kept so that Detach stops the timer only if it did start.
  if (Core::ICommand* periodic = mConnections.GetPeriodicCommand(); periodic != nullptr && mTimers != nullptr)
    mPeriodicRunning = mTimers->StartTimer(kPeriodicMs, periodic);
  const IAudioPluginDataPath* paths = mConnections.GetDataPaths();
  mManual.SetEnabled(paths != nullptr && Exists(paths->GetManualFile()));
}

void CAudioPluginSkinGUI::OnPresetsChanged() {
  // On the timer when there is one, so that the update does not run in the
  // notifying thread.
  // With no timer, the window's thread takes it when the change came from
  // another (the host's program change, the core's timer).
  if (mPresetStatusAdapter != nullptr)
    mPresetStatusAdapter->Execute();
  else if (mWindowExists.load() && !OnWidgetThread())
    PostToWidget([this] { UpdatePresetStatus(); });
  else
    UpdatePresetStatus();
}

void CAudioPluginSkinGUI::UpdatePresetStatus() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr)
    return;
  mCurrentPresetPath = presets->GetCurrentPresetPath();
  // A user preset fills both paths. For any other preset the current path is set and this one is
  // empty, so Save is off while Revert can still be on.
  mSavablePresetPath = presets->IsUserPreset(mCurrentPresetPath) ? mCurrentPresetPath : std::string();
  mSave.SetEnabled(mConnections.GetOptions().savingAllowed && !mSavablePresetPath.empty());
  UpdateRevertEnabled();
  const std::string name = presets->GetCurrentPresetName();
  // Listeners are told only when the name differs, and it is stored first so that they read the
  // new one.
  if (name != mPresetName) {
    mPresetName = name;
    mPresetNameChanged.Notify();
  }
}

// Depends on the modified flag and on the file being on disk, so it is called again wherever the
// flag or the current path changes. With the flag clear, the disk is not looked at.
void CAudioPluginSkinGUI::UpdateRevertEnabled() {
  mRevert.SetEnabled(mChangedSincePresetLoaded && Exists(mCurrentPresetPath.c_str()));
}

// Notifies on a change of state only: a drag that alters a value fifty times calls this fifty
// times but raises one event.
void CAudioPluginSkinGUI::SetChangedSincePresetLoaded(bool changed) {
  if (changed == mChangedSincePresetLoaded)
    return;
  mChangedSincePresetLoaded = changed;
  mPresetModified.Notify();
  UpdateRevertEnabled();
}

void CAudioPluginSkinGUI::OnSkinDataChanged() {
  // Only a gesture of the user's marks the preset: values that change
  // without one (a state read, the host's automation, an undo) do not.
  Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory();
  // The capture test alone would not do: ApplyPreset opens a capture of its own, so a loading
  // preset looks like a gesture. mTrackingSuppressed tells the two apart.
  const bool byTheUser =
      mSkinWidget->GetSkinData().IsCapturing() && !mTrackingSuppressed && (history == nullptr || !history->IsBusy());
  if (byTheUser)
    SetChangedSincePresetLoaded(true);
  // The model changed whoever changed it: its listeners hear every change.
  mModelChanged.Notify();
}

// The load function has to change the values before it returns, as tracking is suppressed only for
// that long. Calls may nest: the inner one finds the flag true, restores it to true and leaves the
// modified state alone; the outer one restores false and then clears it.
bool CAudioPluginSkinGUI::ApplyPreset(const std::function<bool()>& load) {
  const bool wasSuppressed = mTrackingSuppressed;
  mTrackingSuppressed = true;
  // One gesture for the skin however many values the preset changes.
  Core::ICapture* capture = mSkinWidget->GetSkinData().GetCapture();
  capture->BeginCapture();
  const bool loaded = load();
  capture->EndCapture();
  mTrackingSuppressed = wasSuppressed;
  // Only a preset that did load replaces the user's edits: after a failed
  // load they are still there, unsaved, and "Revert" and the modified flag
  // keep saying so.
  if (loaded && !mTrackingSuppressed)
    SetChangedSincePresetLoaded(false);
  return loaded;
}

void CAudioPluginSkinGUI::NextPreset() {
  if (IPresetsManager* presets = mConnections.GetPresetsManager())
    ApplyPreset([presets] {
      presets->LoadNextPreset();
      return true;
    });
}

void CAudioPluginSkinGUI::PreviousPreset() {
  if (IPresetsManager* presets = mConnections.GetPresetsManager())
    ApplyPreset([presets] {
      presets->LoadPreviousPreset();
      return true;
    });
}

void CAudioPluginSkinGUI::SaveCurrentPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr || mSavablePresetPath.empty())
    return;
  // Cleared before the save, also when the save then fails.
  ClearPresetModified();
  if (!presets->SaveCurrentPreset())
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not save preset file.", "Save Preset Error");
}

// Tests the current path, not the savable one, so presets that cannot be overwritten can still be
// reverted.
void CAudioPluginSkinGUI::RevertCurrentPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr || mCurrentPresetPath.empty())
    return;
  if (!ApplyPreset([presets] { return presets->RevertPreset(); }))
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not load preset file.", "Load Preset Error");
}

// Nothing is recorded while the history is busy, so that applying a step does not add another.
void CAudioPluginSkinGUI::AddUndoCheckpoint() {
  Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory();
  if (history != nullptr && !history->IsBusy())
    history->RecordStep();
}

// The lock keeps AttachPlugin from swapping the connections during the test. The posted call runs
// later, when the history may have changed or become busy, so AddUndoCheckpoint fetches and tests
// it again.
void CAudioPluginSkinGUI::PostUndoCheckpoint() {
  std::lock_guard lock(mLock);
  Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory();
  if (HasNativeWindow() && history != nullptr && !history->IsBusy())
    PostToWidget([this] { AddUndoCheckpoint(); });
}

void CAudioPluginSkinGUI::RunUndo() {
  if (Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory())
    history->Undo();
}

void CAudioPluginSkinGUI::RunRedo() {
  if (Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory())
    history->Redo();
}

bool CAudioPluginSkinGUI::CanUndo() {
  Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory();
  return history != nullptr && history->CanUndo();
}

bool CAudioPluginSkinGUI::CanRedo() {
  Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory();
  return history != nullptr && history->CanRedo();
}

// Requires a connected history, unlike CanUndo, which answers false without one. Attach hands this
// getter to mUndo only after checking for it; the same holds for GetCanRedoEvent and mRedo.
Core::IEventProvider* CAudioPluginSkinGUI::GetCanUndoEvent() {
  return mConnections.GetHistory()->GetCanUndoChangedEvent();
}

Core::IEventProvider* CAudioPluginSkinGUI::GetCanRedoEvent() {
  return mConnections.GetHistory()->GetCanRedoChangedEvent();
}

} // namespace Wicker::Audio::Plugin
