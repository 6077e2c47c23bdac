/*
 * Moves one model object's value between the model and a file or the system clipboard.
 * Constructors only copy ids, paths and options out of the attributes; Connect turns the ids into
 * borrowed model pointers and Release drops them, so Execute belongs between the two. Load and
 * save keep their work in Run, which answers success, and Execute adds the error box; the dialog
 * action embeds one of them and hands it the path the user picked. CreateObjectActionFactory ties
 * the type names to these classes.
 */
#include "Wicker/AppEngine/ObjectActions.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/GUI/Dialogs/CFileDialog.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CScriptedMessageBoxService.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine::GUIActions {

namespace {

// An absent attribute becomes an empty string, since std::string cannot be built from null. The
// lookups below therefore treat "absent" and "empty" alike.
std::string Text(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : "";
}

// Framework paths are normalised with "\"; the file system wants "/".
std::string NormalizedPath(const std::string& path) {
  // The order matters: normalising writes backslashes, so the change to forward slashes has to
  // come last.
  Core::CCharString text(path.c_str());
  System::NormalizePath(text);
  System::ToForwardSlashes(text);
  return text.CStr() != nullptr ? text.CStr() : "";
}

bool Exists(const std::string& path) {
  // With an error code the query does not throw on a file system failure; such a path simply
  // counts as not existing.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// "*" when the attribute is absent or empty. Made in one piece: assigning
// "*" afterwards made GCC's Release build warn of an overlapping copy
// (-Wrestrict) that cannot happen.
std::string FileTypes(const Containers::IConstNamedAttributes& attributes) {
  const char* types = attributes.GetValue("file_types");
  return std::string(types != nullptr && types[0] != 0 ? types : "*");
}

void ShowError(const char* text, const char* caption) {
  System::ShowErrorMessage(nullptr, text, caption);
}

// One factory class serves every action type that can be constructed from the attributes alone.
// The action is created with new and handed to the caller as a raw pointer.
template <class TAction> class TObjectActionFactory : public CBaseCustomActionFactory {
public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new TAction(attributes);
  }
};

// Fixes the save flag at compile time, which gives the dialog action the one-argument constructor
// that TObjectActionFactory needs.
template <bool Save> class TObjectDialogAction : public CLaunchObjectDialogAction {
public:
  explicit TObjectDialogAction(const Containers::IConstNamedAttributes& attributes)
      : CLaunchObjectDialogAction(attributes, Save) {}
};

} // namespace

Core::IMessageLog* CObjectActionBase::SetMessageLog(Core::IMessageLog* log) {
  // The earlier log is handed back so that a caller can restore it. Neither log is owned here.
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

void CObjectActionBase::Log(const std::string& text) {
  // Without a log, messages are dropped. The actions embedded in a dialog action depend on this,
  // as none is set on them.
  if (mLog != nullptr)
    mLog->Log(0, text.c_str(), 0);
}

Runtime::IDynamicObject* CObjectActionBase::FindObject(IAppModelConnect& model, const std::string& id) {
  if (id.empty())
    return nullptr;
  Runtime::IDynamicObject* object = model.FindObject(id.c_str());
  if (object == nullptr)
    Log(id + ": Unknown identifier (object does not exist).");
  return object;
}

// Sets ok to false on failure but never to true, so one flag can pass through several lookups and
// still hold an earlier failure. An empty id leaves it untouched, which is what makes an id
// attribute optional.
template <class I>
I* CObjectActionBase::FindTyped(IAppModelConnect& model, const std::string& id, const char* kind, bool& ok) {
  if (id.empty())
    return nullptr;
  Runtime::IDynamicObject* object = FindObject(model, id);
  if (object == nullptr) {
    // FindObject has already logged the missing object, so only the flag is left to set.
    ok = false;
    return nullptr;
  }
  I* face = Runtime::GetInterface<I>(object);
  if (face == nullptr) {
    Log(id + ": Unknown " + kind + " identifier (wrong object type).");
    ok = false;
  }
  return face;
}

void CObjectRootPaths::SetFromText(const char* text) {
  mRoots.clear();
  const std::string list = text != nullptr ? text : "";
  std::size_t start = 0;
  // A missing ";" gives npos, which min cuts down to the text's length. For "a;b" the pieces start
  // at 0 and 2, then start becomes 4, beyond the size of 3, and the loop ends. Using <= lets "a;"
  // reach its empty last piece, where substr at the very end is still valid.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    const std::string root = NormalizedPath(list.substr(start, end - start));
    if (!root.empty())
      mRoots.push_back(root);
    start = end + 1;
  }
}

int CObjectRootPaths::IndexFrom(const DataModel::IConstCaptureParam* param) const {
  if (param == nullptr)
    return -1;
  // The range is tested as a double before the cast, so NaN and values too large for an int give
  // -1 instead of an undefined conversion. With three roots, 2.9 selects index 2, 3.0 gives -1,
  // and -0.5 truncates to zero and selects index 0.
  const double value = std::trunc(param->GetValue());
  return value >= 0.0 && value < double(mRoots.size()) ? int(value) : -1;
}

// Rewrites path only when it returns an index. With three roots and preferred 1, the order tried
// is 1, 0, 2; when mustExist is false, the first one tried wins without touching the disk.
int CObjectRootPaths::Resolve(std::string& path, bool mustExist, int preferred) const {
  if (System::IsAbsolutePath(path.c_str()))
    return -1;
  auto joined = [&](int index) { return NormalizedPath(mRoots[std::size_t(index)] + "/" + path); };
  // IndexFrom answers -1 for no usable choice, which skips this step and leaves the plain list
  // order.
  if (preferred >= 0 && preferred < GetCount()) {
    const std::string candidate = joined(preferred);
    if (!mustExist || Exists(candidate)) {
      path = candidate;
      return preferred;
    }
  }
  for (int i = 0; i < GetCount(); ++i) {
    // This root was already tried above and did not hold the file.
    if (i == preferred)
      continue;
    const std::string candidate = joined(i);
    if (!mustExist || Exists(candidate)) {
      path = candidate;
      return i;
    }
  }
  return -1;
}

CLoadObjectAction::CLoadObjectAction(const Containers::IConstNamedAttributes& attributes)
    : CLoadObjectAction(attributes, true) {}

// When withPathString is false the string's id stays empty, so Connect finds no string object and
// Run uses the path from SetFilePath. Otherwise the model's string would override the file chosen
// in the dialog.
CLoadObjectAction::CLoadObjectAction(const Containers::IConstNamedAttributes& attributes, bool withPathString)
    : mObjectId(Text(attributes, "object_id")), mFilePath(Text(attributes, "file_path")),
      mFilePathStringId(withPathString ? Text(attributes, "file_path_string_id") : ""),
      mRootIndexParamId(Text(attributes, "root_path_index_param_id")) {
  mRoots.SetFromText(attributes.GetValue("root_path"));
  mLoader.SetApplicativeType(attributes.GetValue("applicative_type"));
  mLoader.SetContext(attributes.GetValue("load_context"));
}

bool CLoadObjectAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  Runtime::IDynamicObject* object = FindObject(model, mObjectId);
  // This assignment must precede the typed lookups, because it would overwrite a failure they had
  // recorded. A missing object does not end the method, so later bad ids are logged in the same
  // pass.
  ok = object != nullptr;
  mLoader.SetObject(object);
  mFilePathString = FindTyped<DataModel::IConstCaptureString>(model, mFilePathStringId, "object", ok);
  mRootIndex = FindTyped<DataModel::IConstCaptureParam>(model, mRootIndexParamId, "parameter", ok);
  // The model's alive switch does not count for the result: a skin without
  // one loads all the same.
  bool aliveFound = true;
  mLoader.SetAlive(FindTyped<DataModel::ICaptureParam>(model, "alive", "object", aliveFound));
  return ok;
}

// The loader holds model pointers of its own, so they are cleared along with the members.
void CLoadObjectAction::Release() {
  mLoader.SetObject(nullptr);
  mLoader.SetAlive(nullptr);
  mFilePathString = nullptr;
  mRootIndex = nullptr;
}

bool CLoadObjectAction::Run() {
  std::string path = mFilePath;
  // A connected string object replaces the fixed path altogether, even when its value is null or
  // empty. It is read at each run, so a change in the model takes effect without reconnecting.
  if (mFilePathString != nullptr)
    path = mFilePathString->GetValue() != nullptr ? mFilePathString->GetValue() : "";
  path = NormalizedPath(path);
  // Resolve's index is not needed: if no root holds the file, path stays as it was and
  // LoadFromFile decides the outcome.
  if (!mRoots.IsEmpty())
    mRoots.Resolve(path, true, mRoots.IndexFrom(mRootIndex));
  return mLoader.LoadFromFile(path.c_str());
}

void CLoadObjectAction::Execute() {
  if (!Run())
    ShowError(kLoadErrorText, kLoadErrorCaption);
}

CSaveObjectAction::CSaveObjectAction(const Containers::IConstNamedAttributes& attributes)
    : CSaveObjectAction(attributes, true) {}

CSaveObjectAction::CSaveObjectAction(const Containers::IConstNamedAttributes& attributes, bool withPathString)
    : mObjectId(Text(attributes, "object_id")), mApplicativeType(Text(attributes, "applicative_type")),
      mContext(Text(attributes, "save_context")), mFilePath(Text(attributes, "file_path")),
      mFilePathStringId(withPathString ? Text(attributes, "file_path_string_id") : ""),
      mRootIndexParamId(Text(attributes, "root_path_index_param_id")) {
  mRoots.SetFromText(attributes.GetValue("root_path"));
}

bool CSaveObjectAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  mObject = FindObject(model, mObjectId);
  // As in the load action, the flag is set from the object first and can then only be lowered by
  // the optional lookups.
  ok = mObject != nullptr;
  mFilePathString = FindTyped<DataModel::IConstCaptureString>(model, mFilePathStringId, "object", ok);
  mRootIndex = FindTyped<DataModel::IConstCaptureParam>(model, mRootIndexParamId, "parameter", ok);
  return ok;
}

void CSaveObjectAction::Release() {
  mObject = nullptr;
  mFilePathString = nullptr;
  mRootIndex = nullptr;
}

bool CSaveObjectAction::Run() {
  std::string path = mFilePath;
  if (mFilePathString != nullptr)
    path = mFilePathString->GetValue() != nullptr ? mFilePathString->GetValue() : "";
  path = NormalizedPath(path);
  // The target need not exist yet, so mustExist is false and a relative path goes to the chosen
  // root, or to the first one when the index parameter gives no valid choice.
  if (!mRoots.IsEmpty())
    mRoots.Resolve(path, false, mRoots.IndexFrom(mRootIndex));
  // The tests run left to right, so SaveObjectToFile is reached only with an object and a
  // non-empty path.
  return mObject != nullptr && !path.empty() &&
         SaveObjectToFile(mObject, path.c_str(), mApplicativeType.c_str(), mContext.c_str());
}

void CSaveObjectAction::Execute() {
  // A save that did not happen is told: the user would otherwise take the
  // preset for saved.
  if (mObject != nullptr && !Run())
    ShowError(kSaveErrorText, kSaveErrorCaption);
}

CCopyObjectAction::CCopyObjectAction(const Containers::IConstNamedAttributes& attributes)
    : mObjectId(Text(attributes, "object_id")) {
  mProvider.SetApplicativeType(attributes.GetValue("applicative_type"));
  mProvider.SetContext(attributes.GetValue("copy_context"));
}

bool CCopyObjectAction::Connect(IAppModelConnect& model) {
  Runtime::IDynamicObject* object = FindObject(model, mObjectId);
  mProvider.SetObject(object);
  bool aliveFound = true;
  mAlive = FindTyped<DataModel::ICaptureParam>(model, "alive", "object", aliveFound);
  return object != nullptr;
}

void CCopyObjectAction::Release() {
  mProvider.SetObject(nullptr);
  mAlive = nullptr;
}

void CCopyObjectAction::Execute() {
  System::IClipboard& clipboard = System::CClipboard::GetInstance();
  // Emptying has to come before GetData, or it would remove the entry just offered.
  clipboard.Empty();
  if (!mProvider.GetData(clipboard, nullptr))
    ShowError(kCopyErrorText, kCopyErrorCaption);
}

// The enabled parameter's name is derived from the action's own id: "paste1" gives
// "paste1.enabled".
CPasteObjectAction::CPasteObjectAction(const Containers::IConstNamedAttributes& attributes)
    : mObjectId(Text(attributes, "object_id")), mEnabledParamName(Text(attributes, "id") + ".enabled") {
  mReceiver.SetApplicativeType(attributes.GetValue("applicative_type"));
  mReceiver.SetContext(attributes.GetValue("paste_context"));
}

// The timer provider was given the address of mUpdate, a member of this object, so a running timer
// has to be stopped before the object goes.
CPasteObjectAction::~CPasteObjectAction() {
  Release();
}

bool CPasteObjectAction::Connect(IAppModelConnect& model) {
  // Connecting again first stops the timer on the old provider; replacing mTimers without that
  // would lose the means to stop it.
  Release();
  Runtime::IDynamicObject* object = FindObject(model, mObjectId);
  mReceiver.SetObject(object);
  bool ok = object != nullptr;
  DataModel::ICaptureParam* alive = FindTyped<DataModel::ICaptureParam>(model, "alive", "object", ok);
  mReceiver.SetAlive(alive);
  mTimers = model.GetTimerProvider();
  // The enabled parameter is optional and looked up without a message.
  mEnabled = Runtime::GetInterface<DataModel::ICaptureParam>(model.FindObject(mEnabledParamName.c_str()));
  if (mEnabled != nullptr) {
    // Forgetting the last sequence number makes the update below test the clipboard even if it has
    // not changed, since the newly connected object may accept different data. Calling the update
    // directly also spares the skin a wait for the first timer tick.
    mLastSequence = -1;
    if (mTimers != nullptr)
      mTimerRunning = mTimers->StartTimer(kPastePollMs, &mUpdate);
    UpdateEnabledState();
  }
  return ok;
}

// The timer is stopped while mTimers is still set, and only then are the pointers cleared.
// Repeated calls do no harm, which Connect and the destructor rely on.
void CPasteObjectAction::Release() {
  if (mTimerRunning && mTimers != nullptr)
    mTimers->StopTimer(&mUpdate, false);
  mTimerRunning = false;
  mTimers = nullptr;
  mEnabled = nullptr;
  mReceiver.SetObject(nullptr);
  mReceiver.SetAlive(nullptr);
}

void CPasteObjectAction::UpdateEnabledState() {
  if (mEnabled == nullptr)
    return;
  System::IClipboard& clipboard = System::CClipboard::GetInstance();
  // The sequence number is a cheap sign of change: while it stays the same, the clipboard's
  // content is not examined and the parameter is not written.
  const std::int64_t sequence = clipboard.GetSequenceNumber();
  if (sequence == mLastSequence)
    return;
  mLastSequence = sequence;
  // If the parameter was already being captured on entry, that capture is left open; EndCapture is
  // called only when none was open before.
  const bool wasCapturing = mEnabled->IsCapturing();
  mEnabled->BeginCapture();
  mEnabled->SetValue(mReceiver.CanReceive(clipboard) ? 1.0 : 0.0);
  if (!wasCapturing)
    mEnabled->EndCapture();
}

void CPasteObjectAction::Execute() {
  // Works from the clipboard as it is now, not from the enabled parameter, which may lag by up to
  // one poll. A refusal is therefore still possible here and is shown.
  if (!mReceiver.Receive(System::CClipboard::GetInstance()))
    ShowError(kPasteErrorText, kPasteErrorCaption);
}

// Exactly one embedded action is created, and it matches mSave. Connect, Release and Execute
// dereference the one mSave names without a null test, so the flag must not change afterwards.
CLaunchObjectDialogAction::CLaunchObjectDialogAction(const Containers::IConstNamedAttributes& attributes, bool save)
    : mSave(save), mTitle(Text(attributes, "title")), mDefaultPath(Text(attributes, "default_path")),
      mResultParamId(Text(attributes, "result_param_id")), mFileTypes(FileTypes(attributes)) {
  if (save)
    mSaveAction = std::make_unique<CSaveObjectAction>(attributes, false);
  else
    mLoad = std::make_unique<CLoadObjectAction>(attributes, false);
}

// Takes the text before the first ";" and strips every "*." from it: "*.json;*.txt" gives "json",
// and "*.tar.gz" gives "tar.gz". Without a ";" the whole text is used.
std::string CLaunchObjectDialogAction::DefaultExtension(const std::string& fileTypes) {
  std::string first = fileTypes.substr(0, fileTypes.find(';'));
  for (std::size_t at = first.find("*."); at != std::string::npos; at = first.find("*."))
    first.erase(at, 2);
  return first;
}

bool CLaunchObjectDialogAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  // The embedded action reports nothing: it has no log of its own.
  ICustomAction& embedded = mSave ? static_cast<ICustomAction&>(*mSaveAction) : *mLoad;
  ok = embedded.Connect(model);
  // The result parameter is optional: an empty id gives null and leaves the embedded action's
  // answer in ok.
  mResult = FindTyped<DataModel::ICaptureParam>(model, mResultParamId, "writable parameter", ok);
  return ok;
}

void CLaunchObjectDialogAction::Release() {
  if (mSave)
    mSaveAction->Release();
  else
    mLoad->Release();
  mResult = nullptr;
}

void CLaunchObjectDialogAction::Execute() {
  std::unique_ptr<GUI::Dialogs::CFileDialog> dialog;
  if (mSave) {
    dialog = std::make_unique<GUI::Dialogs::CFileSaveDialog>();
    const std::string extension = DefaultExtension(mFileTypes);
    if (!extension.empty())
      dialog->SetDefaultExtension(extension.c_str());
  } else {
    dialog = std::make_unique<GUI::Dialogs::CFileOpenDialog>();
  }
  // Opening requires an existing file, while saving may name a new one.
  dialog->SetFileMustExist(!mSave);
  if (!mDefaultPath.empty()) {
    const std::string folder = NormalizedPath(mDefaultPath);
    // The default folder is created on demand so that the dialog has a place to start in.
    if (!Exists(folder))
      System::CreateFolderRecursive(folder.c_str());
    dialog->SetInitialDirectory(folder.c_str());
  }
  if (!mTitle.empty())
    dialog->SetTitle(mTitle.c_str());
  dialog->AddFilter(mFileTypes.c_str(), mFileTypes.c_str());
  // Show hands back the chosen path through this pointer as an array that this method must free.
  char* chosen = nullptr;
  int result = 0;
  if (dialog->Show(mOwner, chosen) && chosen != nullptr) {
    if (mSave) {
      mSaveAction->SetFilePath(chosen);
      // A save that failed is shown and answers 0, so that the skin does not
      // take it for done.
      const bool saved = mSaveAction->Run();
      if (!saved)
        ShowError(kSaveErrorText, kSaveErrorCaption);
      result = saved ? 1 : 0;
    } else {
      mLoad->SetFilePath(chosen);
      mLoad->Execute();
      result = 1;
    }
  }
  // The embedded action has its own copy of the path by now, so the array can go; delete[] accepts
  // null when nothing was chosen.
  delete[] chosen;
  // A cancelled dialog also arrives here, with result still 0, so the parameter is written on
  // every run.
  if (mResult != nullptr)
    mResult->SetValue(double(result));
}

// A null type is treated as an empty name and matches nothing. Names are compared exactly,
// including case, and each match returns a newly allocated factory.
ICustomActionFactory* CreateObjectActionFactory(const char* type) {
  const std::string name = type != nullptr ? type : "";
  if (name == "DisplayObjectLoadDialog")
    return new TObjectActionFactory<TObjectDialogAction<false>>;
  if (name == "DisplayObjectSaveDialog")
    return new TObjectActionFactory<TObjectDialogAction<true>>;
  if (name == "CopyObject")
    return new TObjectActionFactory<CCopyObjectAction>;
  if (name == "PasteObject")
    return new TObjectActionFactory<CPasteObjectAction>;
  if (name == "LoadObject")
    return new TObjectActionFactory<CLoadObjectAction>;
  if (name == "SaveObject")
    return new TObjectActionFactory<CSaveObjectAction>;
  return nullptr;
}

} // namespace Wicker::AppEngine::GUIActions
