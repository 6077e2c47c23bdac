#pragma once
// The plug-in's editor: one per plug-in instance. It owns the skin widget,
// loads the chosen skin into it (falling back to the global and then the
// factory default skin), tells its holder when the skin's size changed and
// keeps the editor's own state inside the plug-in state.

#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/Audio/Plugin/CAudioPluginDescription.h"
#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/TActionWrapper.h"
#include "Wicker/GUI/IMenu.h"
#include "Wicker/PluginGUI/CGUIConnections.h"
#include "Wicker/PluginGUI/CMidiLearnActions.h"
#include "Wicker/PluginGUI/SkinFileForms.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/CMessageBoxDeferral.h"
#include "Wicker/System/CTimerCommandAdapter.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

#include <platform/os/MessageQueue.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::gui {
class Window;
}

namespace Wicker::Audio::Plugin {

/// States: closed (no native window; a loaded skin may stay loaded) ->
/// open (the skin widget's window inside a parent window) -> closed ...
/// ReleaseWindows ends the window side for good (the editor's teardown); it
/// runs on the window's thread while that thread still runs.
///
/// Threads: Open, Close, the loads, SetZoom, SetScaleFactor and
/// ReleaseWindows on the window's thread (the module's UI thread). The state
/// (Serialize, DeSerialize, BeginStateRead, EndStateRead) on any thread: a
/// state read on another thread while the editor is open applies its plain
/// fields at once and leaves the reload and the skin's own values to the
/// window's thread, in that order.
class CAudioPluginSkinGUI : public virtual IPluginGUI {
public:
  static constexpr const char* kSkinLoadFailedText =
      "Could not load skin. Please choose a valid skin file or cancel to load default.";
  static constexpr const char* kDefaultSkinFailedText =
      "Could not load factory default skin. Please reinstall the software.";
  static constexpr const char* kErrorCaption = "Error";
  /// The failed skin's box of an editor without fallbacks, the file after it.
  static constexpr const char* kNamedSkinFailedText = "Could not load skin:";
  /// The buttons of the box that offers the skin file dialog.
  static constexpr const char* kChooseLabel = "Choose...";
  static constexpr const char* kCancelLabel = "Cancel";
  static constexpr int kStateVersion = 1;
  /// "gui.zoom" in percent.
  static constexpr int kMinZoomPercent = 70;
  static constexpr int kMaxZoomPercent = 200;

  explicit CAudioPluginSkinGUI(SSkinFolders folders);
  /// Releases the window side first when ReleaseWindows did not.
  ~CAudioPluginSkinGUI() override;
  CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
  CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;

  /// Detaches from the services of the previous record (its listeners
  /// removed, the periodic command stopped, the Undo and Redo actions
  /// deleted, the skin unloaded), then attaches to a copy of connections:
  /// null only detaches. Attaching the same record again leaves one set of
  /// listeners. With default settings the skin file becomes the global skin.
  void AttachPlugin(const IPluginGUIConnections* connections);
  const CGUIConnections& GetConnections() const { return mConnections; }
  /// The timer the periodic command and the preset status run on (not
  /// owned; set before AttachPlugin). None: the preset status is updated in
  /// the notifying thread and there is no periodic command.
  void SetTimerProvider(System::ITimerProvider* timers) { mTimers = timers; }

  /// The editor's action of a skin id (also the unpublished ones by their
  /// display name: "Clear User Default", "Legal Information", "Copy",
  /// "Paste"); "Undo" and "Redo" only while a history is connected.
  DataModel::Objects::IConstAction* GetAction(const std::string& id);
  const std::string& GetPresetName() const { return mPresetName; }

  /// Shows the editor inside parent: loads the skin (with its fallbacks)
  /// when the skin widget has no window yet, else moves the window into
  /// parent. False only for a null parent; true even when no skin loaded.
  bool Open(platform::gui::Window* parent);
  /// Destroys the skin widget's window (the skin stays loaded) and forgets
  /// the parent; a reload asked for before does nothing.
  void Close();
  /// Close, then the skin unloaded, the listeners removed and nothing more
  /// posted to the window's thread runs: the editor's last act on that
  /// thread, before the object is deleted on another.
  void ReleaseWindows();
  void SetVisible(bool shown);
  /// The holder's after-open notice (the fourth idle call after an open,
  /// and again after each size change). The skin GUI has nothing to do
  /// then: its window paints without idle calls.
  void OnOpened() {}
  /// The skin's size (the skin widget's), (0, 0) with none loaded.
  Core::C2DSize GetSize();
  /// Fired on the window's thread once per load that changed the size, after
  /// the new skin is in place, and never while a load is under way.
  Core::IEventProvider* GetSizeChangedEvent() { return &mSizeChanged; }
  /// Fired on the window's thread after the plug-in's values changed through
  /// the skin (any change, whether it marks the preset modified or not) and
  /// after the editor changed the model on its own (the preset settings
  /// confirmed with "Ok").
  Core::IEventProvider* GetModelChangedEvent() { return &mModelChanged; }
  bool IsOpen() const { return mParent != 0; }
  /// The window the editor was last opened in, while it lives.
  platform::gui::Window* GetParent() const;

  /// The host's display scale: a new one reloads the skin (once however many
  /// calls come before the reload runs). Always true.
  bool SetScaleFactor(double scale);
  double GetScaleFactor() const { return mHostScale; }
  /// "gui.zoom": percent clamped to 70..200; a new value stores the skin
  /// zoom, reloads the skin at zoom x the host scale and, with a history
  /// connected, adds one undo step after the reload.
  void SetZoomPercent(double percent);
  double GetZoomPercent() const;

  /// The one entry that (re)loads the skin, with the fallbacks; false only
  /// when even the default skin did not load. A skin that does not load is
  /// replaced at once by the fallback (the global skin for a preset's own,
  /// else the default), so the host's call that brought the load returns
  /// without waiting on anyone, with the fallback's size. The two messages
  /// and the file dialog (titled for the failed skin's place, proposing its
  /// file) follow on the window's thread once that call has returned: one
  /// sequence, however often the failure repeats before it ran. Called
  /// again while they are up (a host's open arriving in their loop), it
  /// answers false at once.
  bool LoadSkinWithFallback();
  /// One load of the skin file at skin zoom x host scale, and the skin
  /// widget's window made under the parent when it has none.
  bool LoadSkin();
  /// Posts one reload to the window's thread.
  void RequestReload();
  bool IsReloadPending() const { return mReloadPending.load(); }

  /// A skin of the preset's own: when the path, normalised, differs from
  /// the skin file, it becomes the skin file, the use-global-skin flag is
  /// cleared, the preset is marked changed (unless a preset command is
  /// applying one) and, with a history connected, one undo step is added.
  /// The same file changes nothing. No load: the caller reloads.
  void SetPresetSkinFile(const std::string& path);
  /// The global skin: the default settings' (when connected) or else the
  /// folders' global skin, or the default skin when that does not exist.
  std::string GlobalSkinFile() const;
  /// The default skin: the default settings' (when connected and the file
  /// exists), else the folders' default skin.
  std::string DefaultSkinFile() const;
  std::string GetSkinFile() const;
  /// Where a skin outside the factory skins folder finds the files it names
  /// and does not carry: the factory skins folder (the factory default
  /// skin's, without data paths); empty for a factory skin.
  std::string CompanionFolder(const std::string& skin) const;
  /// A file the shown skin names: path when it exists, else the same place
  /// under the skin's companion folder when a file is there, else path (a
  /// copied skin's generic editor skin, named beside the original).
  std::string LocateSkinResource(const std::string& path) const;
  bool UsesGlobalSkin() const;
  double GetSkinZoom() const;
  bool IsChangedSincePresetLoaded() const;
  /// The editor keeps presets (a service it was made for, such as the
  /// core's adapter) alive as long as itself; the record still names them.
  /// The maker's web site address (host and path, no scheme) the web pages
  /// are formed from; none by default.
  void SetMakerWebSite(std::string address) { mWebSite = std::move(address); }
  /// The maker's skins page: "http://" + the web site + "/Skins/?plugin"
  /// with the desktop's handler; true when the handler started (false
  /// while no address is set). No menu entry runs it.
  bool OpenSkinsPage();
  void OwnPresetsManager(std::unique_ptr<IPresetsManager> presets) { mOwnedPresets = std::move(presets); }
  /// Publishes the plug-in core's own objects ("dsp.input0", ...) into each
  /// new skin model before the editor's actions (empty: none); dropped by
  /// DetachServices, so it never outlives the core.
  void SetPluginObjectsPublisher(std::function<void(AppEngine::CSkinModel& model)> publisher) {
    mPluginObjects = std::move(publisher);
  }
  /// The plug-in core's skin definitions (the "PLUGIN_" texts), asked again
  /// before each load (empty: none); dropped with the objects' publisher.
  void SetPluginDefinitions(std::function<void(IPluginDefines& defines)> source) {
    mPluginDefinitions = std::move(source);
  }
  /// The application's ACTION types and named objects, for every later
  /// skin load (the skin widget's registries; owned ones deleted with it).
  void RegisterActionFactory(const char* name, AppEngine::ICustomActionFactory* factory, bool owned) {
    mSkinWidget->RegisterActionFactory(name, factory, owned);
  }
  void RegisterCustomObject(const char* name, Runtime::IDynamicObject* object, bool owned) {
    mSkinWidget->AddCustomObject(name, object, owned);
  }
  /// A definition of the editor's own, seen after the core's (a name of
  /// both takes this value); it takes effect at the next load.
  void SetSkinDefinition(const char* name, const char* value);
  const SSkinFolders& GetFolders() const { return mFolders; }
  AppEngine::CGUISkinWidget& GetSkinWidget() { return *mSkinWidget; }

  // IPluginGUI: the "GUI" element of the plug-in state.
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
  /// Around the plug-in core's state read: the skin model is disabled (its
  /// pausable objects paused) before and enabled again after, when the
  /// skin widget has its window; disabling it switches its proxies'
  /// updates on (EnableProxyUpdates). On the window's thread, or with no
  /// window, at once; from other threads posted to the window's thread, in
  /// order with the state read's own work, the proxies' updates switched
  /// off there first.
  void BeginStateRead() override;
  void EndStateRead() override;
  /// AttachPlugin with none, and the plug-in objects' publisher dropped.
  void DetachServices() override {
    mPluginObjects = nullptr;
    mPluginDefinitions = nullptr;
    AttachPlugin(nullptr);
  }

  // MIDI learn and the MIDI settings.
  /// The control set-up actions of the loaded skin.
  const CMidiLearnActions& GetMidiLearnActions() const { return mMidiLearn; }
  /// The editor keeps a MIDI controller service made for it (the core's
  /// adapter) alive as long as itself; the record still names it.
  void OwnMIDIController(std::unique_ptr<IMIDIControllerService> controller) {
    mOwnedMIDIController = std::move(controller);
  }
  /// The settings dialog of the current preset (page -1 the remembered
  /// tab, 1 "Control Input", 2 "Control Output"): applied on "Ok" into the
  /// live MIDI assignments and the preset's skin choice, marking the
  /// preset modified with one undo step. Nothing without a MIDI controller.
  void ShowPresetSettingsDialog(int page);
  /// The global settings dialog: applied on "Ok" into the default settings,
  /// which are saved (an error box when that fails). Nothing without them.
  void ShowGlobalSettingsDialog();

private:
  struct CTempState;
  class CWidgetInvoker : public virtual System::IThreadInvoker {
  public:
    explicit CWidgetInvoker(CAudioPluginSkinGUI& gui) : mGui(gui) {}
    bool SyncExecute(Core::ICommand* command, bool deleteAfter) override;
    bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override;
    bool IsInvokerThread() const override;

  private:
    CAudioPluginSkinGUI& mGui;
  };
  using TAsyncAction = DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI>;
  using TPlainAction = DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI>;

  void NameActions();
  /// A history step from the present state, unless the history is applying
  /// an undo or redo.
  void AddUndoCheckpoint();
  /// AddUndoCheckpoint posted to the window's thread (with a window and a
  /// history that is not applying a step).
  void PostUndoCheckpoint();
  void Detach();
  void Attach();
  /// The presets manager's current preset: paths, name and the enabled
  /// states of "Save" and "Revert".
  void UpdatePresetStatus();
  void OnPresetsChanged();
  /// "current_preset.modified": an edit gesture in the skin (the skin
  /// capturing) that is not an undo or redo, nor the state a preset command
  /// is applying, marks the preset modified.
  void OnSkinDataChanged();
  /// The flag set or cleared, its event fired on a change, "Revert"
  /// following it.
  void SetChangedSincePresetLoaded(bool changed);
  /// Enabled while there is a current preset file that exists and the
  /// preset was changed since it was loaded.
  void UpdateRevertEnabled();
  /// The preset commands' bracket around applying a preset: tracking
  /// suppressed and the skin seeing one gesture while load runs, the
  /// modified flag cleared after a load that answered true. Load's answer.
  bool ApplyPreset(const std::function<bool()>& load);
  const char* GetPresetNameText() const { return mPresetName.c_str(); }
  /// "Check for Updates": "http://" + the maker's web site + "/?plugin";
  /// nothing while no address is set.
  void OpenWebsite();
  /// The preset's MIDI assignments become the default settings' (inputs and
  /// outputs), both directions use the global assignments again, one undo
  /// step. Nothing without the default settings, a MIDI controller and its
  /// two use-global values.
  void ResetPresetMIDISettings();

  // The menus, the skin choice, the about box and the clipboard presets.
public:
  /// The main menu at the mouse: presets, the preset's skin, Undo and Redo,
  /// the settings, the documents, "About" last; built from the services of
  /// the moment and gone when it closes.
  void ShowMainMenu();
  /// The presets entries alone at the mouse.
  void ShowPresetsMenu();
  /// The presets entries appended to menu; nothing without a presets manager.
  void BuildPresetsMenu(GUI::IMenu& menu);
  /// The about box: "About/about.xml" of the data folder in a modal window
  /// when it loads, else the composed information box.
  void ShowAbout();
  /// "Preset_" + the plug-in's id (or the product's company and name).
  std::string GetPresetClipboardType() const;
  void CopyPreset();
  void PastePreset();
  bool CanPastePreset();
  /// "Preset Skin": a skin for the current preset from the file dialog, one
  /// of the listed ones, back to the global skin, or the shown skin made
  /// the global one.
  void ChooseSkinForPreset();
  void SelectSkinFile(const std::string& path);
  void SwitchToGlobalSkin();
  void SaveAsGlobalSkin();
  /// Where the preset menus' settings entries lead (the settings dialogs);
  /// none: the main menu does not offer that entry.
  void SetSettingsCommands(std::function<void()> presetSettings, std::function<void()> globalSettings) {
    mPresetSettings = std::move(presetSettings);
    mGlobalSettings = std::move(globalSettings);
  }

private:
  int AddPresetFolderMenu(GUI::IMenu& parent, const CPresetFolder& folder,
                          const std::vector<std::shared_ptr<IPreset>>& presets, int bank, int program, int current);
  int AddPresetItems(GUI::IMenu& menu, const CPresetFolder& folder,
                     const std::vector<std::shared_ptr<IPreset>>& presets, int bank, int program, int current,
                     bool newBankPerFolder);
  void AddPresetSkinMenu(GUI::IMenu& menu);
  void AddProgramChangeMenu(GUI::IMenu& menu);
  void SelectPresetFromMenu(const std::shared_ptr<IPreset>& preset);
  /// The skin file dialog of "Preset Skin": true when a chosen file loaded.
  bool ChooseSkinFileForPreset();
  /// The skin file dialog, "Choose global skin" or "Choose skin for current
  /// preset" as global says, proposing the file (when it exists), in a loop
  /// until a chosen file loads (true; it is the skin file) or the user
  /// cancels (false; the skin file is the last one tried).
  bool ChooseSkinFile(const std::string& proposal, bool global);
  /// The preset changed since it was loaded, unless a command is applying one.
  void MarkPresetChanged();
  std::function<void()> mPresetSettings, mGlobalSettings;
  /// The data paths' manual file and legal folder, with the desktop's
  /// handler; nothing without data paths.
  void OpenUserManual();
  void OpenLegalInformation();
  /// The preset file commands: a file dialog owned by the skin widget, the
  /// presets manager's operation, an error box when it fails.
  void LoadPresetFile();
  void SavePresetAs();
  void SaveAsDefaultPreset();
  void ClearDefaultPreset();
  /// The preset modified flag cleared unless a preset command is applying a
  /// preset (which cleared it first).
  void ClearPresetModified();
  void NextPreset();
  void PreviousPreset();
  void SaveCurrentPreset();
  void RevertCurrentPreset();
  void RunUndo();
  void RunRedo();
  bool CanUndo();
  bool CanRedo();
  Core::IEventProvider* GetCanUndoEvent();
  Core::IEventProvider* GetCanRedoEvent();

  /// Every entry but "skin", applied at once; true when the shown skin must
  /// be reloaded.
  bool ReadGuiFields(Serialization::IReadDataStream* stream);
  void ReadSkinState(Serialization::IReadDataStream* stream);
  void ApplyTempState(CTempState& state);
  void SuspendModelNow();
  void ResumeModelNow();
  bool OnWidgetThread() const;
  bool HasNativeWindow();
  /// Runs fn on the window's thread later, unless the window side was
  /// released by then. False when it could not be posted.
  /// windowNeeded false: posted also while the skin widget has no window
  /// (the thread is known from the first Open on).
  bool PostToWidget(std::function<void()> fn, bool windowNeeded = true);
  /// Open's part under the editor's lock; loaded: the skin was loaded into
  /// a new window (not moved from the hidden one).
  bool OpenWindow(platform::gui::Window* parent, bool& loaded);
  /// Shows the boxes the loads kept and a refused skin's notice, over the
  /// editor, once its window is shown in the host's (not in the hidden
  /// window a size request loads the skin in); editor's thread, no lock.
  void ShowPendingBoxes();
  /// A load's kept boxes (a CMessageBoxDeferral show) from where they are;
  /// closed unanswered because another editor's close ended the thread's
  /// loops, they are pending again: shown after that close, or at this
  /// editor's next opening when the close was its own.
  void ShowKeptBoxes(const std::function<bool(void* owner)>& show);
  /// ShowPendingBoxes once the thread's loops may run again (polled, since
  /// a post could run before the close that ends them).
  void ShowBoxesLater();
  void RunPosted();
  void NoteWindow() { mWindowExists = mSkinWidget->GetLiveWindow() != nullptr; }
  /// The skin widget's state as it would write it now, kept for writers on
  /// other threads (window's thread; after each load and value change).
  void RefreshSkinState();
  /// The editor's objects the new skin names, into its model (the skin
  /// widget's publisher): the actions (with "<id>.enabled"), "gui.zoom",
  /// "current_preset.name" and "current_preset.modified"; last, the objects
  /// of the plug-in's models it names (PublishPluginModels).
  void PublishEditorObjects(AppEngine::CSkinModel& model);
  /// The objects of the plug-in's models (instance, shared, global; on the
  /// model thread) that the skin names, each as a proxy in model under
  /// "<model name>.<id>", with a by-name proxy factory under the model's
  /// name. Nothing without the plug-in's models, nothing of a model without
  /// a name (its ids would take those the skin declares itself).
  void PublishPluginModels(AppEngine::CSkinModel& model);
  /// The editor's two change commands on (or off) the two change events of
  /// the plug-in's models, when they are connected.
  void ListenToPluginModels(bool on);
  /// The actions the skin names whose services are connected, in their
  /// fixed order.
  void PublishActions(AppEngine::CSkinModel& model);
  void UseGlobalSkin();
  void UseDefaultSkin();
  /// The new global skin, saved with the default settings when connected.
  void StoreGlobalSkin(const std::string& path);
  /// The global skin in place of a failed preset skin, else the default
  /// skin; one that took the global place is stored as the global skin.
  bool LoadFallbackSkin();
  /// What failed to load: its file and whether it was the global skin.
  struct SFailedSkin {
    std::string file;
    bool global = true;
  };
  /// Posts the failure's message and file dialog to the window's thread,
  /// unless a sequence is pending or up.
  void NoticeFailedSkin(const SFailedSkin& failed, bool fallbackLoaded);
  /// The message, then the file dialog until a chosen file loads or the user
  /// cancels (the fallback stays; the second message when it did not load).
  void ShowFailedSkinNotice(const SFailedSkin& failed, bool fallbackLoaded);
  void OnSkinSizeChanged();
  void FireSizeChanged();
  void FlushSizeNotification();
  /// What the editor's boxes belong to: the skin's window, else the parent.
  GUI::HWND OwnerHandle() const;
  void* MessageOwner();

  SSkinFolders mFolders;
  mutable std::recursive_mutex mLock;
  bool mUseGlobalSkin = true;
  std::string mSkinFile;
  double mSkinZoom = 1.0;
  double mHostScale = 1.0;
  bool mChangedSincePresetLoaded = false;
  std::atomic<bool> mSizeNotificationPending{false};
  std::atomic<bool> mNotLoading{true};
  std::atomic<bool> mReloadPending{false};
  /// A handle, not a pointer: the host may destroy the window under us.
  std::uint32_t mParent = 0;
  /// The window's thread, from the first Open on.
  std::atomic<std::thread::id> mWidgetThread{};
  /// Whether the skin widget has its window, for other threads (only the
  /// window's thread can look at the window itself).
  std::atomic<bool> mWindowExists{false};
  /// Work for the window's thread: a handler of its queue from the first Open
  /// until ReleaseWindows, which removes it, so nothing posted runs after.
  platform::os::MessageQueue* mQueue = nullptr;
  platform::os::MessageTarget mTarget;
  std::mutex mPostedMutex;
  std::deque<std::function<void()>> mPosted;
  // The boxes the loads asked for and a refused skin's notice, until the
  // editor is open in the host's window (guarded by mPostedMutex).
  std::vector<std::function<void()>> mPendingBoxes;
  bool mReleased = false;
  bool mInFallback = false;
  /// A failed load's message and dialog are posted or up.
  std::atomic<bool> mFailureNoticePending{false};
  Core::CEventProvider mSizeChanged;
  Core::CEventProvider mModelChanged;
  std::unique_ptr<AppEngine::CGUISkinWidget> mSkinWidget;
  std::function<void(AppEngine::CSkinModel& model)> mPluginObjects;
  std::function<void(IPluginDefines& defines)> mPluginDefinitions;
  Containers::CNamedAttributes mExtraDefinitions;
  Core::TCommand<CAudioPluginSkinGUI> mSizeCommand{this, &CAudioPluginSkinGUI::OnSkinSizeChanged};
  bool mSizeListening = false;
  /// The skin's own state for Serialize off the window's thread while the
  /// window exists: the skin widget reads its running model when it writes,
  /// which only its own thread may touch.
  mutable std::mutex mSkinStateMutex;
  Serialization::CMemDataObject mSkinState;
  Core::TCommand<CAudioPluginSkinGUI> mValueCommand{this, &CAudioPluginSkinGUI::RefreshSkinState};
  Core::TCommand<CAudioPluginSkinGUI> mDataChangedCommand{this, &CAudioPluginSkinGUI::OnSkinDataChanged};
  /// Set by the preset commands while they apply a preset.
  bool mTrackingSuppressed = false;
  Core::C2DSize mLastSize{0, 0};

  CGUIConnections mConnections;
  System::ITimerProvider* mTimers = nullptr;
  CWidgetInvoker mInvoker{*this};
  TAsyncAction mOpenMenu{&mInvoker, this, &CAudioPluginSkinGUI::ShowMainMenu};
  TAsyncAction mPresetsMenu{&mInvoker, this, &CAudioPluginSkinGUI::ShowPresetsMenu};
  TAsyncAction mLoadPreset{&mInvoker, this, &CAudioPluginSkinGUI::LoadPresetFile};
  TAsyncAction mNextPreset{&mInvoker, this, &CAudioPluginSkinGUI::NextPreset};
  TAsyncAction mPreviousPreset{&mInvoker, this, &CAudioPluginSkinGUI::PreviousPreset};
  TAsyncAction mAbout{&mInvoker, this, &CAudioPluginSkinGUI::ShowAbout};
  TPlainAction mSave{this, &CAudioPluginSkinGUI::SaveCurrentPreset};
  TPlainAction mRevert{this, &CAudioPluginSkinGUI::RevertCurrentPreset};
  TPlainAction mSaveAs{this, &CAudioPluginSkinGUI::SavePresetAs};
  TPlainAction mSaveAsDefault{this, &CAudioPluginSkinGUI::SaveAsDefaultPreset};
  TPlainAction mClearDefault{this, &CAudioPluginSkinGUI::ClearDefaultPreset};
  TPlainAction mManual{this, &CAudioPluginSkinGUI::OpenUserManual};
  TPlainAction mWebsite{this, &CAudioPluginSkinGUI::OpenWebsite};
  TPlainAction mResetMIDI{this, &CAudioPluginSkinGUI::ResetPresetMIDISettings};
  TPlainAction mLegal{this, &CAudioPluginSkinGUI::OpenLegalInformation};
  TPlainAction mCopy{this, &CAudioPluginSkinGUI::CopyPreset};
  TPlainAction mPaste{this, &CAudioPluginSkinGUI::PastePreset};
  /// While a history is connected.
  std::unique_ptr<TAsyncAction> mUndo, mRedo;
  Core::TCommand<CAudioPluginSkinGUI> mPresetsChanged{this, &CAudioPluginSkinGUI::OnPresetsChanged};
  Core::TCommand<CAudioPluginSkinGUI> mPresetStatus{this, &CAudioPluginSkinGUI::UpdatePresetStatus};
  /// The preset status on the editor's timer (with a timer provider).
  std::unique_ptr<System::CTimerCommandAdapter> mPresetStatusAdapter;
  bool mPeriodicRunning = false;
  Core::CEventProvider mPresetNameChanged;
  Core::CEventProvider mPresetModified;
  std::string mPresetName;
  std::string mSavablePresetPath;
  std::string mCurrentPresetPath;
  std::unique_ptr<IPresetsManager> mOwnedPresets;
  std::string mWebSite;

  // MIDI learn and the MIDI settings.
  /// The control set-up actions the new skin names, into its model.
  void PublishMidiLearnActions(AppEngine::CSkinModel& model);
  /// The current-preset settings dialog on "Control Input" or "Control
  /// Output" (the control menus' "All Controls Settings...").
  void ShowInputSettingsPage();
  void ShowOutputSettingsPage();
  /// A control's MIDI assignment changed: on the window's thread, as an
  /// edit of the skin's data (so a menu choice marks the preset modified);
  /// changes on other threads (a state read) are not edits.
  void OnMidiSettingChanged();
  std::unique_ptr<IMIDIControllerService> mOwnedMIDIController;
  CMidiLearnActions mMidiLearn;
  /// The settings dialog's remembered tab, one per scope, for the editor's
  /// life (not part of its saved state).
  Serialization::CMemDataObject mPresetSettingsState, mGlobalSettingsState;
  Core::TCommand<CAudioPluginSkinGUI> mInputSettingsPage{this, &CAudioPluginSkinGUI::ShowInputSettingsPage};
  Core::TCommand<CAudioPluginSkinGUI> mOutputSettingsPage{this, &CAudioPluginSkinGUI::ShowOutputSettingsPage};
  Core::TCommand<CAudioPluginSkinGUI> mMidiSettingChanged{this, &CAudioPluginSkinGUI::OnMidiSettingChanged};

  // Edits made in the skin through the plug-in core's objects.
public:
  /// As the plain form, the publisher also given the editor's two listeners
  /// for the core's writable objects: changed (every value change: on the
  /// window's thread, an edit gesture in the skin marks the preset
  /// modified) and edited (a change during a gesture in the skin is an edit:
  /// one undo step when the gesture ends, the preset marked modified first).
  void SetPluginObjectsPublisher(
      std::function<void(AppEngine::CSkinModel& model, Core::ICommand* changed, Core::ICommand* edited)> publisher);
  Core::ICommand* GetPluginValueChangedCommand() { return &mPluginValueChanged; }
  Core::ICommand* GetPluginValueEditedCommand() { return &mPluginValueEdited; }
  /// Fired on the window's thread when an edit's undo step is about to be
  /// added (a history connected and not applying a step).
  Core::IEventProvider* GetChangeCommittedEvent() { return &mChangeCommitted; }

private:
  void OnPluginValueChanged();
  void OnPluginValueEdited();
  void OnGestureEnded();
  /// The pending edit, if any: the committed event, then one undo step.
  void CommitEdit();
  /// The committed event's listener: the preset modified, unless a preset
  /// command is applying one.
  void OnSkinValueEdited();
  /// Window's thread only.
  bool mEditPending = false;
  Core::CEventProvider mChangeCommitted;
  Core::TCommand<CAudioPluginSkinGUI> mPluginValueChanged{this, &CAudioPluginSkinGUI::OnPluginValueChanged};
  Core::TCommand<CAudioPluginSkinGUI> mPluginValueEdited{this, &CAudioPluginSkinGUI::OnPluginValueEdited};
  Core::TCommand<CAudioPluginSkinGUI> mGestureEnded{this, &CAudioPluginSkinGUI::OnGestureEnded};
  Core::TCommand<CAudioPluginSkinGUI> mValueEdited{this, &CAudioPluginSkinGUI::OnSkinValueEdited};
  bool mEditListening = false;
  void ListenForEdits(bool on);

  // Hosted plug-in slots.
public:
  /// Ran by the skins' hosted-plug-in slots ("load_plugin_action") when a
  /// hosted plug-in's state changed, on the window's thread: the preset is
  /// marked modified and, with a history, one undo step is added.
  void OnHostedPluginChanged();

private:
  class CHostedSlots;
  /// The slot factory (the slot's menu on the skin's action, editor windows
  /// owned by the skin widget) offered to every load's model language.
  void InstallHostedSlots();
  /// Declared last, so it goes first: the skin (its slots) is unloaded by
  /// then (ReleaseWindows, in the destructor when not called before).
  std::shared_ptr<CHostedSlots> mHostedSlots;
};

} // namespace Wicker::Audio::Plugin
