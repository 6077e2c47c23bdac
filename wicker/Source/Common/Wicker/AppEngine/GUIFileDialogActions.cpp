/*
 * Runs the file and folder dialogs and moves their answers in and out of the model. A factory
 * reads the attributes and builds an action, Connect looks up the model objects by id, Execute
 * shows the dialog and Release drops the pointers. The open and save actions share Run and differ
 * in the dialog they pass, in mMustExist and in the default extension. Paths are normalized to "/"
 * form before they are joined to a root or tested, because the folder test looks for "/" only.
 */
#include "Wicker/AppEngine/GUIFileDialogActions.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "Wicker/GUI/Dialogs/CFileDialog.h"
#include "Wicker/GUI/Dialogs/CFolderSelectDialog.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine::GUIActions {

namespace {

// An absent attribute reads as "", since a std::string must not be built from null.
std::string Text(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : "";
}

// Both an unconnected string and a null value read as "".
std::string Value(DataModel::ICaptureString* string) {
  const char* value = string != nullptr ? string->GetValue() : nullptr;
  return value != nullptr ? value : "";
}

// The error_code overload reports failure as false instead of throwing, so an unreadable path
// counts as missing.
bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

/// The folder part of a "/" path, its last "/" included: "" without one.
bool FolderExists(const std::string& path) {
  // For "C:/presets/a.xml" this tests "C:/presets/"; the file itself need not exist. A bare
  // "a.xml" has no folder part and fails.
  const std::size_t slash = path.rfind('/');
  return slash != std::string::npos && Exists(path.substr(0, slash + 1));
}

// Takes over a new[] buffer and frees it once copied, even if the copy throws; null gives "".
std::string Owned(char* text) {
  std::unique_ptr<char[]> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

} // namespace

CLaunchFileDialogAction::CLaunchFileDialogAction(const Containers::IConstNamedAttributes& attributes,
                                                 const char* filePathStringId, const char* fileTypes)
    : mTitle(Text(attributes, "title")),
      mDefaultPath(CRootPathList::NormalizePath(attributes.GetValue("default_path"))),
      mFileNameStringId(Text(attributes, "file_name_string_id")), mResultParamId(Text(attributes, "result_param_id")),
      mRootIndexParamId(Text(attributes, "root_path_index_param_id")),
      mFilePathStringId(filePathStringId != nullptr ? filePathStringId : ""),
      mFileTypes(fileTypes != nullptr ? fileTypes : "*") {
  mRoots.SetFromText(attributes.GetValue("root_path"));
}

// The calls share ok, and a failed lookup does not stop the ones after it.
bool CLaunchFileDialogAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  mFilePath = Find<DataModel::ICaptureString>(model, mFilePathStringId, "writable string", ok);
  mFileName = Find<DataModel::ICaptureString>(model, mFileNameStringId, "writable string", ok);
  mResult = Find<DataModel::ICaptureParam>(model, mResultParamId, "writable parameter", ok);
  mRootIndex = Find<DataModel::ICaptureParam>(model, mRootIndexParamId, "writable parameter", ok);
  return ok;
}

void CLaunchFileDialogAction::Release() {
  mFilePath = nullptr;
  mFileName = nullptr;
  mResult = nullptr;
  mRootIndex = nullptr;
}

// Works in three stages: find where the stored path lies, seed the dialog from it or from a
// fallback folder, then store a confirmed answer. The model is written only after the dialog has
// closed.
void CLaunchFileDialogAction::Run(GUI::Dialogs::CFileDialog& dialog) {
  dialog.SetFileMustExist(mMustExist);
  // The root index the model holds picks the root to try first; -1 means no preference.
  const int preferred = mRootIndex != nullptr ? mRoots.RootIndexOf(mRootIndex->GetValue()) : -1;
  const std::string name = Value(mFileName);
  if (mFilePath != nullptr) {
    std::string path = CRootPathList::NormalizePath(Value(mFilePath).c_str());
    bool found = false;
    if (!path.empty() && System::IsAbsolutePath(path.c_str())) {
      found = FolderExists(path);
    } else if (!path.empty()) {
      // The preferred root first, then every root in order.
      auto tryRoot = [&](int index) {
        // Root "C:/skins" and stored path "a/b.xml" give "C:/skins/a/b.xml", accepted when
        // "C:/skins/a/" exists.
        const std::string candidate =
            CRootPathList::NormalizePath((std::string(mRoots.GetPath(index)) + "/" + path).c_str());
        if (!FolderExists(candidate))
          return false;
        // Replaced only on success, so the next root is still joined to the relative path.
        path = candidate;
        return true;
      };
      // The loop may test the preferred root a second time; that repeats a failed check and
      // changes nothing.
      found = preferred >= 0 && tryRoot(preferred);
      for (int i = 0; !found && i < mRoots.GetCount(); ++i)
        found = tryRoot(i);
    }
    if (found)
      dialog.SetFileName(path.c_str());
    std::string folder;
    if (!found) {
      // The fallback order is the default path, the preferred root, then the first root. With none
      // of them the dialog gets no initial directory.
      folder = mDefaultPath;
      if (folder.empty() && !mRoots.IsEmpty())
        folder = mRoots.GetPath(preferred >= 0 ? preferred : 0);
      if (!folder.empty()) {
        if (!Exists(folder))
          System::CreateFolderRecursive(folder.c_str());
        dialog.SetInitialDirectory(folder.c_str());
      }
    }
    // Only a save proposes a file that was not found. A stored "old/a.xml" with folder "D:/out"
    // proposes "D:/out/a.xml"; with no stored path, the name "a" proposes "D:/out/a".
    if (!mMustExist && !found && (!path.empty() || !name.empty())) {
      const std::string last = Owned(System::GetLastPathComponent(path.c_str()));
      const std::string proposed =
          folder.empty() ? (last.empty() ? name : last) : folder + "/" + (last.empty() ? name : last);
      dialog.SetFileName(CRootPathList::NormalizePath(proposed.c_str()).c_str());
    }
  }
  dialog.AddFilter(mFileTypes.c_str(), mFileTypes.c_str());
  dialog.SetTitle(mTitle.empty() ? nullptr : mTitle.c_str());
  char* chosen = nullptr;
  int result = 0;
  // A cancelled dialog leaves the path, name and root index as they were; only the result is
  // written, as 0.
  if (dialog.Show(nullptr, chosen) && chosen != nullptr) {
    const std::string full = Owned(chosen);
    if (mFilePath != nullptr || mRootIndex != nullptr) {
      // MakeRelative rewrites its argument, so it works on a copy and full stays intact for the
      // file name below.
      std::string stored = full;
      const int root = mRoots.MakeRelative(stored);
      WriteCaptured(mRootIndex, root);
      if (mFilePath != nullptr)
        mFilePath->SetValue(stored.c_str());
    }
    // The name is stored without folder or extension: "D:/out/a.xml" gives "a".
    if (mFileName != nullptr)
      mFileName->SetValue(Owned(System::GetFileNameWithoutExtension(full.c_str())).c_str());
    result = 1;
  }
  // Written last, so the path and name are already in place when the result changes.
  WriteCaptured(mResult, result);
}

void CLaunchFileOpenDialogAction::Execute() {
  GUI::Dialogs::CFileOpenDialog dialog;
  // Must be set before Run, which passes it to the dialog and uses it to skip the save proposal.
  mMustExist = true;
  Run(dialog);
}

bool CLaunchFileSaveDialogAction::Connect(IAppModelConnect& model) {
  const std::string& types = GetFileTypes();
  // With a single type there is no ";", find gives npos and substr takes the whole text: "*.wav"
  // ends as "wav".
  std::string first = types.substr(0, types.find(';'));
  for (std::size_t at = first.find("*."); at != std::string::npos; at = first.find("*."))
    first.erase(at, 2);
  if (!types.empty())
    mDefaultExtension = first;
  return CLaunchFileDialogAction::Connect(model);
}

void CLaunchFileSaveDialogAction::Execute() {
  GUI::Dialogs::CFileSaveDialog dialog;
  // The extension is derived in Connect, so it is empty until that has run.
  if (!mDefaultExtension.empty())
    dialog.SetDefaultExtension(mDefaultExtension.c_str());
  Run(dialog);
}

// The subclass chooses the action through CreateDialogAction. The id may be null here; the
// action's constructor turns that into "".
ICustomAction* CLaunchFileDialogActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  const char* types = attributes.GetValue("file_types");
  return CreateDialogAction(attributes, attributes.GetValue("file_path_string_id"), types != nullptr ? types : "*");
}

CLaunchFolderSelectDialogAction::CLaunchFolderSelectDialogAction(const Containers::IConstNamedAttributes& attributes)
    : mFilePathStringId(Text(attributes, "file_path_string_id")) {
  mRoots.SetFromText(attributes.GetValue("root_path"));
}

bool CLaunchFolderSelectDialogAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  mFolderPath = Find<DataModel::ICaptureString>(model, mFilePathStringId, "writable string", ok);
  return ok;
}

void CLaunchFolderSelectDialogAction::Execute() {
  GUI::Dialogs::CFolderSelectDialog dialog;
  if (mFolderPath != nullptr) {
    std::string folder = CRootPathList::NormalizePath(Value(mFolderPath).c_str());
    // Turns a stored relative folder into one under a root before the dialog sees it.
    mRoots.ResolvePath(folder, true, -1);
    dialog.SetInitialFolder(folder.c_str());
  }
  char* chosen = nullptr;
  if (!dialog.Run(nullptr, &chosen) || chosen == nullptr)
    return;
  // The buffer is taken over even when no string is connected, so it is freed either way.
  std::string folder = Owned(chosen);
  if (mFolderPath != nullptr) {
    mRoots.MakeRelative(folder);
    mFolderPath->SetValue(folder.c_str());
  }
}

} // namespace Wicker::AppEngine::GUIActions
