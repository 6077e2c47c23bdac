/*
 * Opens locations with the desktop's handler. On Execute a connected model string first overwrites
 * the text read from the attribute, then a file path is looked up under the roots, and the result
 * goes to ShellOpenLocation. Both actions fall back to the containing folder through IsDirectory
 * and ParentFolder.
 */
#include "Wicker/AppEngine/GUIShellActions.h"

#include <filesystem>
#include <system_error>

#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine::GUIActions {

namespace {

std::string Text(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : "";
}

// Without a connected string the attribute's text is kept; a connected string with a null value
// clears it.
void ReadString(DataModel::IConstCaptureString* string, std::string& into) {
  if (string == nullptr)
    return;
  const char* value = string->GetValue();
  into = value != nullptr ? value : "";
}

// A missing path or a file system error counts as no directory, without an exception.
bool IsDirectory(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

/// The folder holding path ("/" form): its last component cut off.
std::string ParentFolder(const std::string& path) {
  Core::CCharString text(path.c_str());
  System::ToParentFolder(text);
  // Brings the cut path back to the "/" form the callers work with.
  System::ToForwardSlashes(text);
  return text.CStr();
}

} // namespace

COpenURLAction::COpenURLAction(const Containers::IConstNamedAttributes& attributes)
    : mUrl(Text(attributes, "url")), mApplication(Text(attributes, "application")),
      mUrlStringId(Text(attributes, "url_string_id")), mApplicationStringId(Text(attributes, "application_string_id")),
      mRootIndexParamId(Text(attributes, "root_path_index_param_id")) {
  mRoots.SetFromText(attributes.GetValue("root_path"));
}

bool COpenURLAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  mUrlString = Find<DataModel::IConstCaptureString>(model, mUrlStringId, "string", ok);
  mApplicationString = Find<DataModel::IConstCaptureString>(model, mApplicationStringId, "string", ok);
  mRootIndex = Find<DataModel::IConstCaptureParam>(model, mRootIndexParamId, "parameter", ok);
  return true;
}

void COpenURLAction::Release() {
  mUrlString = nullptr;
  mApplicationString = nullptr;
  mRootIndex = nullptr;
}

void COpenURLAction::Execute() {
  // The members themselves are overwritten, so GetUrl answers the text last read from the model.
  ReadString(mUrlString, mUrl);
  ReadString(mApplicationString, mApplication);
  if (mUrl.empty() && mApplication.empty())
    return;
  const std::string application = CRootPathList::NormalizePath(mApplication.c_str());
  // A copy, so resolving under a root does not alter mUrl and the next run starts from the
  // unresolved text.
  std::string target = mUrl;
  // A URL keeps its "//": only file paths are looked for under the roots.
  if (!mRoots.IsEmpty() && target.find("://") == std::string::npos) {
    target = CRootPathList::NormalizePath(target.c_str());
    // The model's root index, when connected, names the root to prefer; otherwise -1 is passed.
    const int preferred = mRootIndex != nullptr ? mRoots.RootIndexOf(mRootIndex->GetValue()) : -1;
    mRoots.ResolvePath(target, true, preferred);
  }
  // The match is exact: "explorer.exe" is accepted, while the same name with a folder in front
  // takes the refusing branch.
  if (application.empty()) {
    ShellOpenLocation(target);
  } else if (application == "explorer.exe") {
    // Shown selected in its folder: the desktop opens the folder.
    ShellOpenLocation(IsDirectory(target) || target.find("://") != std::string::npos ? target : ParentFolder(target));
  } else {
    // The name comes from the skin or the model, so at most 200 characters of it are logged.
    LogShellOpen("refused " + application.substr(0, 200) + ": skins open locations with the desktop's handler only");
  }
}

COpenDirectoryAction::COpenDirectoryAction(const Containers::IConstNamedAttributes& attributes)
    : mUrl(Text(attributes, "url")), mUrlStringId(Text(attributes, "url_string_id")) {
  mRoots.SetFromText(attributes.GetValue("root_path"));
}

// Answers true whatever the lookup gives; while mUrlString is null, Execute uses the "url"
// attribute.
bool COpenDirectoryAction::Connect(IAppModelConnect& model) {
  bool ok = true;
  mUrlString = Find<DataModel::IConstCaptureString>(model, mUrlStringId, "string", ok);
  return true;
}

void COpenDirectoryAction::Execute() {
  ReadString(mUrlString, mUrl);
  std::string path = CRootPathList::NormalizePath(mUrl.c_str());
  if (!mRoots.IsEmpty())
    mRoots.ResolvePath(path, true, -1);
  // Tested after the lookup and before ParentFolder, so an empty location opens nothing.
  if (path.empty())
    return;
  // A path that does not exist is no directory either, so its parent is opened: "D:/docs/a.txt"
  // leads to the docs folder whether or not the file is there.
  if (!IsDirectory(path))
    path = ParentFolder(path);
  ShellOpenLocation(path);
}

} // namespace Wicker::AppEngine::GUIActions
