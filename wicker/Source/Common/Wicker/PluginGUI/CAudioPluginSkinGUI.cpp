#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/AppEngine/SkinPaths.h"

#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/Dialogs/IFileDialogService.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/PluginGUI/CEditorParam.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Wicker::Audio::Plugin {
using DataModel::TConstCaptureValueWrapper;

namespace {

constexpr const char* kContextAttribute = "ApplicativeContext";
constexpr const char* kPresetContext = "Preset";
constexpr const char* kZoomId = "gui.zoom";
constexpr const char* kModifiedId = "current_preset.modified";
constexpr const char* kPresetNameId = "current_preset.name";
/// The one message of the editor's handler on the window's queue.
constexpr std::uint32_t kRunPostedMessage = 0x8002;

bool IsPresetContext(const Containers::IConstNamedAttributes* context) {
  if (context == nullptr)
    return false;
  const char* value = context->GetValue(kContextAttribute);
  return value != nullptr && std::strcmp(value, kPresetContext) == 0;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

/// A string entry, released as the stream asks.
bool ReadText(Serialization::IReadDataStream* stream, const char* name, std::string& text) {
  char* raw = nullptr;
  if (!stream->ReadString(name, raw))
    return false;
  text = raw != nullptr ? raw : "";
  delete[] raw;
  return true;
}

} // namespace

/// Writes the entries of a kept stream as an object of their own (the
/// form the skin widget writes itself in).
class CKeptEntries : public virtual Serialization::ISerialize {
public:
  explicit CKeptEntries(const Serialization::CMemDataObject& kept) : mKept(kept) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    return stream != nullptr && mKept.WriteEntriesTo(*stream);
  }

private:
  const Serialization::CMemDataObject& mKept;
};

/// The skin's own values of a state read on another thread, kept until the
/// window's thread applies them after any reload.
struct CAudioPluginSkinGUI::CTempState {
  bool reloadNeeded = false;
  /// The stream's "skin" element was there; its "state" too.
  bool hasSkinState = false;
  bool skinValuesRead = false;
  /// Read as the values themselves, whatever kind of stream brought them
  /// (a host's chunk is XML): a copy of the stream would need the stream's
  /// own format.
  AppEngine::CModelState skinValues;
};

namespace {

/// The skin widget's state element: its "state" into a model state.
class CSkinValuesReader : public Serialization::IDeSerialize {
public:
  CSkinValuesReader(AppEngine::CModelState& state, bool& read) : mState(state), mRead(read) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    mRead = stream != nullptr && stream->ReadObject("state", mState);
    return true;
  }

private:
  AppEngine::CModelState& mState;
  bool& mRead;
};

} // namespace

CAudioPluginSkinGUI::CAudioPluginSkinGUI(SSkinFolders folders)
    : mFolders(std::move(folders)), mSkinWidget(std::make_unique<AppEngine::CGUISkinWidget>()) {
  // Load errors go through the fallbacks and their messages, not the log box.
  mSkinWidget->SetShowLog(false);
  mSkinWidget->SetModelPublisher([this](AppEngine::CSkinModel& model) { PublishEditorObjects(model); });
  InstallHostedSlots();
  mSkinWidget->GetValueChangedEvent()->AddListener(&mValueCommand);
  mSkinWidget->GetValueChangedEvent()->AddListener(&mDataChangedCommand);
  ListenForEdits(true);
  // A right click beside the skin's widgets opens the main menu, unless the
  // skin names a right-click action of its own.
  mSkinWidget->SetContextMenuCommand(&mOpenMenu, false);
  mSkinFile = GlobalSkinFile();
  NameActions();
  // The preset menus' settings entries open the settings dialogs, after the
  // menu has closed (a dialog's loop inside the menu's would outlive it).
  SetSettingsCommands(
      [this] {
        if (!PostToWidget([this] { ShowPresetSettingsDialog(-1); }))
          ShowPresetSettingsDialog(-1);
      },
      [this] {
        if (!PostToWidget([this] { ShowGlobalSettingsDialog(); }))
          ShowGlobalSettingsDialog();
      });
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
  if (!mReleased)
    ReleaseWindows();
  // The menu action goes before the skin widget.
  mSkinWidget->SetContextMenuCommand(nullptr, false);
  // The services' events lose the editor's listeners before it goes.
  std::lock_guard lock(mLock);
  Detach();
}

std::string CAudioPluginSkinGUI::GlobalSkinFile() const {
  if (const CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings()) {
    const std::string global = NormaliseSkinPath(settings->GetGlobalSkinFile());
    return FileExists(global) ? global : DefaultSkinFile();
  }
  return FileExists(mFolders.globalSkin) ? mFolders.globalSkin : mFolders.defaultSkin;
}

void CAudioPluginSkinGUI::StoreGlobalSkin(const std::string& path) {
  if (CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings()) {
    settings->SetGlobalSkinFile(path);
    settings->Save();
    return;
  }
  // Without default settings the choice lasts as long as the editor.
  mFolders.globalSkin = path;
}

std::string CAudioPluginSkinGUI::GetSkinFile() const {
  std::lock_guard lock(mLock);
  return mSkinFile;
}

bool CAudioPluginSkinGUI::UsesGlobalSkin() const {
  std::lock_guard lock(mLock);
  return mUseGlobalSkin;
}

double CAudioPluginSkinGUI::GetSkinZoom() const {
  std::lock_guard lock(mLock);
  return mSkinZoom;
}

bool CAudioPluginSkinGUI::IsChangedSincePresetLoaded() const {
  std::lock_guard lock(mLock);
  return mChangedSincePresetLoaded;
}

void CAudioPluginSkinGUI::SetPresetSkinFile(const std::string& path) {
  const std::string file = NormaliseSkinPath(path);
  {
    std::lock_guard lock(mLock);
    // The same file, however it is written, is no choice at all.
    if (file == mSkinFile)
      return;
    mSkinFile = file;
    mUseGlobalSkin = false;
  }
  // A skin of the preset's own is a change of the preset, and one step the
  // user can undo (the caller reloads).
  MarkPresetChanged();
  AddUndoCheckpoint();
}

void CAudioPluginSkinGUI::UseGlobalSkin() {
  mSkinFile = GlobalSkinFile();
}

void CAudioPluginSkinGUI::UseDefaultSkin() {
  mSkinFile = DefaultSkinFile();
}

std::string CAudioPluginSkinGUI::DefaultSkinFile() const {
  // The default settings' default skin; when that file is not there (a
  // module without its data folder), the folders' own (a copy the module
  // carries).
  if (const CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings()) {
    const std::string file = NormaliseSkinPath(settings->GetDefaultSkinFile());
    if (FileExists(file) || mFolders.defaultSkin.empty())
      return file;
  }
  return mFolders.defaultSkin;
}

std::string CAudioPluginSkinGUI::CompanionFolder(const std::string& skin) const {
  // A copy of a factory skin (the user's skins folder, anywhere) was made
  // beside none of the pictures and files its original finds beside
  // itself: it finds them where the factory skins are.
  std::string factory = mFolders.factorySkins;
  if (factory.empty()) {
    const std::string defaultSkin = DefaultSkinFile();
    const std::size_t slash = defaultSkin.rfind('/');
    factory = slash == std::string::npos ? std::string() : defaultSkin.substr(0, slash);
  }
  factory = NormaliseSkinPath(factory);
  const std::string file = NormaliseSkinPath(skin);
  if (factory.empty() || file.empty() || file.compare(0, factory.size() + 1, factory + "/") == 0)
    return std::string();
  return factory;
}

std::string CAudioPluginSkinGUI::LocateSkinResource(const std::string& path) const {
  if (path.empty() || FileExists(path))
    return path;
  std::string skin;
  {
    std::lock_guard lock(mLock);
    skin = mSkinFile;
  }
  const std::string companion = CompanionFolder(skin);
  const std::size_t slash = skin.rfind('/');
  if (companion.empty() || slash == std::string::npos)
    return path;
  const std::string there =
      AppEngine::SkinPaths::SamePlaceUnder(NormaliseSkinPath(path), skin.substr(0, slash), companion);
  return !there.empty() && FileExists(there) ? there : path;
}

bool CAudioPluginSkinGUI::OnWidgetThread() const {
  return mWidgetThread.load() == std::this_thread::get_id();
}

bool CAudioPluginSkinGUI::HasNativeWindow() {
  return OnWidgetThread() ? mSkinWidget->GetLiveWindow() != nullptr : mWindowExists.load();
}

bool CAudioPluginSkinGUI::PostToWidget(std::function<void()> fn, bool windowNeeded) {
  std::lock_guard lock(mPostedMutex);
  if (!mTarget || mReleased || (windowNeeded && !mWindowExists.load()))
    return false;
  mPosted.push_back(std::move(fn));
  if (mTarget.post(kRunPostedMessage))
    return true;
  mPosted.pop_back();
  return false;
}

void CAudioPluginSkinGUI::RunPosted() {
  std::deque<std::function<void()>> due;
  {
    std::lock_guard lock(mPostedMutex);
    due.swap(mPosted);
  }
  for (auto& fn : due)
    fn();
}

GUI::HWND CAudioPluginSkinGUI::OwnerHandle() const {
  // Without a window of the skin's (no skin loaded), the editor's parent.
  return mSkinWidget->GetLiveWindow() != nullptr ? mSkinWidget->GetHandle() : mParent;
}

void* CAudioPluginSkinGUI::MessageOwner() {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(OwnerHandle()));
}

platform::gui::Window* CAudioPluginSkinGUI::GetParent() const {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  return mParent != 0 && thread != nullptr ? thread->tree().find(mParent) : nullptr;
}

bool CAudioPluginSkinGUI::Open(platform::gui::Window* parent) {
  bool loaded = false;
  if (!OpenWindow(parent, loaded))
    return false;
  // The history's current step takes what the load gave the state (the
  // skin's own values), so that the first undo does not undo the opening.
  // Outside this editor's lock: the step reads the plug-in's state under
  // its state lock, which a host's effGetChunk holds while it waits for
  // this editor's lock (each thread held one and waited for the other).
  if (loaded)
    if (Serialization::CIncrementalHistoryManager* history = mConnections.GetHistory())
      history->UpdateCurrentStep();
  // Boxes of a load in the hidden window come now, over the opened editor.
  PostToWidget([this] { ShowPendingBoxes(); }, false);
  return true;
}

void CAudioPluginSkinGUI::ShowKeptBoxes(const std::function<bool(void* owner)>& show) {
  if (show(MessageOwner()))
    return;
  {
    std::lock_guard posted(mPostedMutex);
    if (mReleased)
      return;
    mPendingBoxes.push_back([this, show] { ShowKeptBoxes(show); });
  }
  ShowBoxesLater();
}

void CAudioPluginSkinGUI::ShowBoxesLater() {
  std::lock_guard posted(mPostedMutex);
  if (!mTarget || mReleased || mQueue == nullptr)
    return;
  // Every message to the target runs what is posted: a one-shot tick.
  mPosted.push_back([this] { ShowPendingBoxes(); });
  if (mQueue->startTimer(mTarget, std::chrono::milliseconds(50), false) == 0)
    mPosted.pop_back();
}

void CAudioPluginSkinGUI::ShowPendingBoxes() {
  // A box shown while a close waits for the loops to end would go at once.
  const platform::gui::UiThread* thread = platform::gui::UiThread::current();
  const auto ending = [thread] { return thread != nullptr && thread->endRequested(); };
  if (ending()) {
    ShowBoxesLater();
    return;
  }
  // A box shown while the editor sits in the hidden window would hold that
  // window's input, not the editor's the user clicks.
  platform::gui::Window* parent = GetParent();
  if (parent == nullptr || !parent->isShown())
    return;
  // An editor in a host's window the host withdrew (or maps only after
  // effEditOpen) is not on the screen: a box now would stand at the
  // screen's centre, away from where the editor then shows. It comes once
  // the window is shown.
  if (!parent->thread().backend().rootViewable(parent->root().handle())) {
    ShowBoxesLater();
    return;
  }
  std::vector<std::function<void()>> due;
  {
    std::lock_guard posted(mPostedMutex);
    due.swap(mPendingBoxes);
  }
  for (std::size_t i = 0; i < due.size(); ++i) {
    if (ending()) {
      // A box before ended unanswered: the rest follow it, after the close.
      {
        std::lock_guard posted(mPostedMutex);
        mPendingBoxes.insert(mPendingBoxes.end(), due.begin() + static_cast<std::ptrdiff_t>(i), due.end());
      }
      ShowBoxesLater();
      return;
    }
    due[i]();
  }
}

bool CAudioPluginSkinGUI::OpenWindow(platform::gui::Window* parent, bool& loaded) {
  std::lock_guard lock(mLock);
  if (parent == nullptr || mReleased)
    return false;
  mParent = parent->handle();
  mWidgetThread.store(std::this_thread::get_id());
  if (!mTarget) {
    mQueue = &parent->thread().queue();
    mTarget = mQueue->addHandler([this](const platform::os::Message&) -> std::int64_t {
      RunPosted();
      return 0;
    });
  }
  if (platform::gui::Window* window = mSkinWidget->GetLiveWindow()) {
    // Made before (in the editor's hidden window): moved, not loaded again.
    if (&window->root() != &parent->root() || window->parent() != parent)
      window->setParent(*parent);
    window->show(true);
    NoteWindow();
    return true;
  }
  mSkinWidget->SetPosition(Core::C2DPoint(0, 0));
  if (!mSizeListening) {
    mSkinWidget->GetRootLightWidget().GetSizeChangedEvent()->AddListener(&mSizeCommand);
    mSizeListening = true;
  }
  mSkinWidget->SetVisible(true);
  // The editor opens even when no skin could be loaded.
  LoadSkinWithFallback();
  if (platform::gui::Window* window = mSkinWidget->GetLiveWindow())
    window->raise();
  NoteWindow();
  loaded = true;
  return true;
}

void CAudioPluginSkinGUI::Close() {
  std::lock_guard lock(mLock);
  if (mSizeListening) {
    mSkinWidget->GetRootLightWidget().GetSizeChangedEvent()->RemoveListener(&mSizeCommand);
    mSizeListening = false;
  }
  // The controls' set-up windows go with the editor's window.
  mMidiLearn.CloseWindows();
  if (platform::gui::Window* window = mSkinWidget->GetLiveWindow())
    window->destroy();
  mWindowExists = false;
  mParent = 0;
  mSizeNotificationPending = false;
  mReloadPending = false;
}

void CAudioPluginSkinGUI::ReleaseWindows() {
  std::lock_guard lock(mLock);
  if (mReleased)
    return;
  // Order: nothing posted runs any more, the window goes (closing the skin,
  // which keeps its values), then the skin with its timers and model.
  if (mTarget && mQueue != nullptr)
    mQueue->removeHandler(mTarget);
  {
    std::lock_guard posted(mPostedMutex);
    mTarget = {};
    mPosted.clear();
    mPendingBoxes.clear();
  }
  Close();
  mSkinWidget->GetValueChangedEvent()->RemoveListener(&mValueCommand);
  mSkinWidget->GetValueChangedEvent()->RemoveListener(&mDataChangedCommand);
  ListenForEdits(false);
  mSkinWidget->UnloadSkin();
  mMidiLearn.Clear();
  mReleased = true;
  GUI::CWidgetAdapter::CollectGone();
}

void CAudioPluginSkinGUI::SetVisible(bool shown) {
  if (mSkinWidget->GetVisible() != shown)
    mSkinWidget->SetVisible(shown);
}

Core::C2DSize CAudioPluginSkinGUI::GetSize() {
  if (!mSkinWidget->IsLoaded())
    return Core::C2DSize(0, 0);
  return mSkinWidget->GetSize();
}

bool CAudioPluginSkinGUI::SetScaleFactor(double scale) {
  if (scale > 0.0 && scale != mHostScale) {
    mHostScale = scale;
    RequestReload();
  }
  return true;
}

void CAudioPluginSkinGUI::SetZoomPercent(double percent) {
  const double clamped = std::clamp(percent, double(kMinZoomPercent), double(kMaxZoomPercent));
  {
    std::lock_guard lock(mLock);
    const double zoom = clamped * 0.01;
    if (zoom == mSkinZoom)
      return;
    mSkinZoom = zoom;
  }
  RequestReload();
  // Posted after the reload, so the step holds the skin at its new zoom.
  PostUndoCheckpoint();
}

double CAudioPluginSkinGUI::GetZoomPercent() const {
  return GetSkinZoom() * 100.0;
}

void CAudioPluginSkinGUI::PublishEditorObjects(AppEngine::CSkinModel& model) {
  using DataModel::Objects::CParamInfo;
  AppEngine::ISkinModelExposure& required = model.GetRequiredObjects();
  // Only what the skin names: a skin pays for nothing else. The plug-in
  // core's objects come first.
  if (mPluginObjects)
    mPluginObjects(model);
  PublishActions(model);
  PublishMidiLearnActions(model);
  if (required.IsExposed(kPresetNameId)) {
    auto* name = new TConstCaptureValueWrapper<CAudioPluginSkinGUI, DataModel::Objects::IConstStringInfo,
                                               DataModel::Objects::CStringInfo, const char*>(
        this, &CAudioPluginSkinGUI::GetPresetNameText, &mPresetNameChanged, nullptr);
    name->GetEditableInfo().SetName("Preset Name");
    name->GetEditableInfo().SetDefaultValue("No Name");
    model.AddConstString(kPresetNameId, name, &required, true);
  }
  if (required.IsExposed(kModifiedId)) {
    auto* modified =
        new TConstCaptureValueWrapper<CAudioPluginSkinGUI, DataModel::Objects::IConstParamInfo, CParamInfo, bool>(
            this, &CAudioPluginSkinGUI::IsChangedSincePresetLoaded, &mPresetModified, nullptr);
    modified->GetEditableInfo().SetType(DataModel::Objects::kParamTypeBoolean);
    modified->GetEditableInfo().SetName("Preset Modified");
    model.AddConstParam(kModifiedId, modified, &required, true);
  }
  if (required.IsExposed(kZoomId)) {
    CParamInfo info(DataModel::Objects::kParamTypeReal, kMinZoomPercent, kMaxZoomPercent, 100.0, "Zoom", "%", "",
                    new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"));
    auto* zoom = new CEditorParam(
        info, [this] { return GetZoomPercent(); }, [this](double percent) { SetZoomPercent(percent); });
    model.AddParam(kZoomId, static_cast<DataModel::ICaptureParam*>(zoom), &required, true);
  }
  PublishPluginModels(model);
}

void CAudioPluginSkinGUI::RequestReload() {
  if (mReloadPending.load())
    return;
  mReloadPending = true;
  const bool posted = PostToWidget([this] {
    if (mReloadPending.exchange(false))
      LoadSkinWithFallback();
  });
  if (!posted)
    mReloadPending = false;
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback() {
  std::lock_guard lock(mLock);
  if (mInFallback)
    return false;
  mInFallback = true;
  struct SLeave {
    bool& flag;
    ~SLeave() { flag = false; }
  } leave{mInFallback};
  // What was asked for: a preset's own skin that is missing is the one that
  // failed when the global skin does not load in its place either.
  const bool presetSkin = !mSkinFile.empty() && !mUseGlobalSkin;
  const std::string asked = mSkinFile;
  if (mSkinFile.empty() || mUseGlobalSkin || !FileExists(mSkinFile)) {
    UseGlobalSkin();
    mUseGlobalSkin = true;
  }
  if (LoadSkin())
    return true;
  // The host's call (a chunk, a size asked, an open) returns now, on the
  // fallback: a modal box here held it for as long as the user took, and
  // behind the host's own limit gave it an editor of no size.
  const SFailedSkin failed{presetSkin ? asked : mSkinFile, !presetSkin};
  const bool loaded = LoadFallbackSkin();
  NoticeFailedSkin(failed, loaded);
  return loaded;
}

bool CAudioPluginSkinGUI::LoadFallbackSkin() {
  bool loaded = false;
  if (!mUseGlobalSkin) {
    mUseGlobalSkin = true;
    UseGlobalSkin();
    loaded = LoadSkin();
  }
  if (!loaded) {
    UseDefaultSkin();
    loaded = LoadSkin();
  }
  // A fallback that took the global place becomes the global skin, saved
  // with the default settings: one failed load of the global skin replaces
  // it for good (by design; the user picks it again from the skins menu).
  if (loaded && mUseGlobalSkin && mSkinFile != GlobalSkinFile())
    StoreGlobalSkin(mSkinFile);
  return loaded;
}

void CAudioPluginSkinGUI::NoticeFailedSkin(const SFailedSkin& failed, bool fallbackLoaded) {
  // One sequence for one failure: the host asking the size and then opening
  // reloads the same failing file twice.
  if (mFailureNoticePending.exchange(true))
    return;
  {
    std::lock_guard posted(mPostedMutex);
    if (mReleased) {
      mFailureNoticePending = false;
      return;
    }
    mPendingBoxes.push_back([this, failed, fallbackLoaded] { ShowFailedSkinNotice(failed, fallbackLoaded); });
  }
  // Not posted (no handler yet): the next opening shows it.
  PostToWidget([this] { ShowPendingBoxes(); }, false);
}

void CAudioPluginSkinGUI::ShowFailedSkinNotice(const SFailedSkin& failed, bool fallbackLoaded) {
  // The lock is taken only between the boxes: a host writing the state on
  // its own thread meanwhile must not wait for the user.
  std::string shownFile;
  bool shownGlobal = true;
  {
    std::lock_guard lock(mLock);
    if (mInFallback || mReleased) {
      mFailureNoticePending = false;
      return;
    }
    mInFallback = true;
    shownFile = mSkinFile;
    shownGlobal = mUseGlobalSkin;
  }
  struct SLeave {
    CAudioPluginSkinGUI& gui;
    ~SLeave() {
      std::lock_guard lock(gui.mLock);
      gui.mInFallback = false;
      gui.mFailureNoticePending = false;
    }
  } leave{*this};
  // An editor without skins to fall back on or choose from (a slot's
  // generic editor shows the one skin its slot names): the box says which
  // file did not load, and offers nothing else.
  if (DefaultSkinFile().empty() && GlobalSkinFile().empty()) {
    const std::string text = std::string(kNamedSkinFailedText) + "\n\n" + failed.file;
    GUI::ShowErrorMessage(OwnerHandle(), text.c_str(), kErrorCaption);
    return;
  }
  // The box offers what it names: a file to choose, or the default kept.
  GUI::CMessageBox box;
  box.owner = OwnerHandle();
  box.message = kSkinLoadFailedText;
  box.title = kErrorCaption;
  box.style = GUI::CMessageBox::kError;
  box.labels[0] = kChooseLabel;
  box.labels[1] = kCancelLabel;
  box.buttonCount = 2;
  // The dialog is titled for the failed skin's place and proposes its file;
  // a chosen file takes that place. Closed without an answer, the box
  // leads to the dialog as an OK did.
  const bool choose = box.Show() != 1;
  if (choose && ChooseSkinFile(failed.file, failed.global)) {
    std::lock_guard lock(mLock);
    mUseGlobalSkin = failed.global;
    if (mUseGlobalSkin && mSkinFile != GlobalSkinFile())
      StoreGlobalSkin(mSkinFile);
    return;
  }
  {
    std::lock_guard lock(mLock);
    mSkinFile = shownFile;
    mUseGlobalSkin = shownGlobal;
  }
  if (!fallbackLoaded) {
    // Only the factory default skin's own failure: modal over the editor.
    GUI::ShowErrorMessage(OwnerHandle(), kDefaultSkinFailedText, kErrorCaption);
    return;
  }
  // A failed attempt in the dialog unloaded the fallback: it comes back.
  LoadSkin();
}

void CAudioPluginSkinGUI::SetSkinDefinition(const char* name, const char* value) {
  if (name != nullptr && name[0] != 0)
    mExtraDefinitions.SetAttribute(name, value != nullptr ? value : "");
}

bool CAudioPluginSkinGUI::LoadSkin() {
  // Every box the load asks for (its summary, a nested skin's, an item's,
  // a script's) waits for the editor's thread to be back in its loop: the
  // load runs inside this editor's lock, which the host's state calls take,
  // and a box's loop would dispatch clicks on the editor that take the
  // plug-in's state lock the host holds meanwhile.
  System::CMessageBoxDeferral boxes([this](System::CMessageBoxDeferral::TShow show) {
    {
      std::lock_guard posted(mPostedMutex);
      mPendingBoxes.push_back([this, show = std::move(show)] { ShowKeptBoxes(show); });
    }
    // Not posted (no handler yet): the next opening shows them.
    PostToWidget([this] { ShowPendingBoxes(); }, false);
    return true;
  });
  mNotLoading = false;
  const double zoom = mSkinZoom * mHostScale;
  bool ok = true;
  if (!mSkinWidget->IsSameSkin(mSkinFile.c_str(), zoom)) {
    mSkinWidget->UnloadSkin();
    // The skin's definitions: the core's first, then the editor's own.
    mSkinWidget->ClearDefinitions();
    if (mPluginDefinitions) {
      struct CToWidget : IPluginDefines {
        AppEngine::CGUISkinWidget& widget;
        explicit CToWidget(AppEngine::CGUISkinWidget& w) : widget(w) {}
        void Define(const char* name, const char* value) override { widget.SetDefinition(name, value); }
      } defines(*mSkinWidget);
      mPluginDefinitions(defines);
    }
    mExtraDefinitions.ForEach([this](const char* name, const char* value) { mSkinWidget->SetDefinition(name, value); });
    mSkinWidget->SetCompanionFolder(CompanionFolder(mSkinFile));
    ok = mSkinWidget->LoadSkin(mSkinFile.c_str(), zoom);
  }
  platform::gui::Window* parent = GetParent();
  if (ok && !HasNativeWindow() && parent != nullptr)
    ok = mSkinWidget->CreateChildWindow(parent, true, true);
  NoteWindow();
  if (ok)
    RefreshSkinState();
  mNotLoading = true;
  FlushSizeNotification();
  return ok;
}

void CAudioPluginSkinGUI::OnSkinSizeChanged() {
  mSizeNotificationPending = true;
  if (HasNativeWindow() && mNotLoading.load())
    FireSizeChanged();
}

void CAudioPluginSkinGUI::FireSizeChanged() {
  if (!mSizeNotificationPending.exchange(false))
    return;
  const Core::C2DSize size = GetSize();
  // Listeners hear of real changes only.
  if (size == mLastSize)
    return;
  mLastSize = size;
  mSizeChanged.Notify();
}

void CAudioPluginSkinGUI::FlushSizeNotification() {
  if (mSizeNotificationPending.load() && HasNativeWindow() && mNotLoading.load())
    FireSizeChanged();
}

void CAudioPluginSkinGUI::RefreshSkinState() {
  std::lock_guard lock(mSkinStateMutex);
  mSkinState.Clear();
  mSkinWidget->Serialize(&mSkinState);
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream* stream) const {
  std::lock_guard lock(mLock);
  bool ok = stream->WriteInt("version", kStateVersion) && stream->WriteBool("useDefault", mUseGlobalSkin);
  if (!mUseGlobalSkin)
    ok = stream->WriteString("skinFile", StoredSkinFile(mSkinFile, mFolders).c_str()) && ok;
  if (!IsPresetContext(stream->GetContext()))
    ok = stream->WriteDouble("skinZoom", mSkinZoom) && ok;
  ok = stream->WriteBool("changedSincePresetLoaded", mChangedSincePresetLoaded) && ok;
  // While the window exists the skin widget writes from its running model,
  // which only the window's thread may read: other threads write what that
  // thread kept after the last load or change.
  if (mWindowExists.load() && !OnWidgetThread()) {
    std::lock_guard kept(mSkinStateMutex);
    return stream->WriteObject("skin", CKeptEntries(mSkinState)) && ok;
  }
  return stream->WriteObject("skin", *mSkinWidget) && ok;
}

bool CAudioPluginSkinGUI::ReadGuiFields(Serialization::IReadDataStream* stream) {
  const bool wasGlobal = mUseGlobalSkin;
  const std::string wasFile = mSkinFile;
  const double wasZoom = mSkinZoom;
  std::int32_t version = 0;
  if (!stream->ReadInt("version", version))
    version = 0;
  bool useDefault = mUseGlobalSkin;
  const bool readFlag = stream->ReadBool("useDefault", useDefault);
  mUseGlobalSkin = useDefault;
  if ((readFlag || stream->IsPartial()) && !mUseGlobalSkin) {
    std::string stored;
    if (ReadText(stream, "skinFile", stored))
      mSkinFile = SkinFileFromStored(stored, mFolders);
  }
  if (!IsPresetContext(stream->GetContext())) {
    double zoom = mSkinZoom;
    if (stream->ReadDouble("skinZoom", zoom) && zoom > 0.0)
      mSkinZoom = zoom;
  }
  if (mUseGlobalSkin)
    UseGlobalSkin();
  if (version >= 1 || stream->IsPartial()) {
    bool changed = mChangedSincePresetLoaded;
    // A preset being applied by a preset command keeps the flag it cleared.
    if (stream->ReadBool("changedSincePresetLoaded", changed) && !mTrackingSuppressed)
      SetChangedSincePresetLoaded(changed);
  }
  return HasNativeWindow() && (wasGlobal != mUseGlobalSkin || wasFile != mSkinFile || wasZoom != mSkinZoom);
}

void CAudioPluginSkinGUI::ReadSkinState(Serialization::IReadDataStream* stream) {
  if (ReadGuiFields(stream))
    LoadSkinWithFallback();
  stream->ReadObject("skin", *mSkinWidget);
}

bool CAudioPluginSkinGUI::DeSerialize(Serialization::IReadDataStream* stream) {
  std::lock_guard lock(mLock);
  if (!HasNativeWindow() || OnWidgetThread()) {
    ReadSkinState(stream);
    return true;
  }
  // Another thread while the editor is open: the plain fields now, the
  // reload and the skin's values on the window's thread.
  auto state = std::make_shared<CTempState>();
  state->reloadNeeded = ReadGuiFields(stream);
  CSkinValuesReader reader(state->skinValues, state->skinValuesRead);
  state->hasSkinState = stream->ReadObject("skin", reader);
  PostToWidget([this, state] { ApplyTempState(*state); });
  return true;
}

void CAudioPluginSkinGUI::ApplyTempState(CTempState& state) {
  std::lock_guard lock(mLock);
  if (HasNativeWindow() && state.reloadNeeded)
    LoadSkinWithFallback();
  if (state.hasSkinState)
    mSkinWidget->ApplyState(state.skinValues, state.skinValuesRead);
}

void CAudioPluginSkinGUI::SuspendModelNow() {
  std::lock_guard lock(mLock);
  AppEngine::CSkinModel& model = mSkinWidget->GetSkinData().GetModel();
  model.SetEnabled(false);
  // A proxy frozen by the state read's start would hold back what the read
  // changed: its updates go back on, so the refresh that enabling the model
  // again runs delivers them.
  model.EnableProxyUpdates(true);
}

void CAudioPluginSkinGUI::ResumeModelNow() {
  std::lock_guard lock(mLock);
  mSkinWidget->GetSkinData().GetModel().SetEnabled(HasNativeWindow());
}

void CAudioPluginSkinGUI::BeginStateRead() {
  std::lock_guard lock(mLock);
  if (!HasNativeWindow() || OnWidgetThread()) {
    SuspendModelNow();
    return;
  }
  // The proxies are frozen first, then the model rests. Both touch the
  // model's lists and the proxies' locks, which belong to the window's
  // thread: the host's thread posts them and returns without waiting.
  PostToWidget([this] {
    mSkinWidget->GetSkinData().GetModel().EnableProxyUpdates(false);
    SuspendModelNow();
  });
}

void CAudioPluginSkinGUI::EndStateRead() {
  std::lock_guard lock(mLock);
  if (!HasNativeWindow() || OnWidgetThread())
    ResumeModelNow();
  else
    PostToWidget([this] { ResumeModelNow(); });
}

} // namespace Wicker::Audio::Plugin
