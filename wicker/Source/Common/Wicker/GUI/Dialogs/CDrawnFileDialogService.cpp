#include "Wicker/GUI/Dialogs/CDrawnFileDialogService.h"
#include "Wicker/System/CMessageBoxDeferral.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Wicker::GUI::Dialogs {

namespace pd = platform::gui::dialogs;

namespace {

/// The pairs of the block up to the empty description that ends it.
std::vector<pd::FileFilter> FiltersOf(const char* block) {
  std::vector<pd::FileFilter> filters;
  if (block == nullptr)
    return filters;
  const char* p = block;
  while (*p != '\0') {
    pd::FileFilter filter;
    filter.label = p;
    p += std::strlen(p) + 1;
    if (*p != '\0')
      filter.patterns.emplace_back(p);
    p += std::strlen(p) + 1;
    filters.push_back(std::move(filter));
  }
  return filters;
}

/// The folder of a name given as "<folder>/." (the root as "/."); none for
/// any other name.
std::optional<std::string> FolderOfDotName(const std::string& name) {
  if (name.size() < 2 || name.compare(name.size() - 2, 2, "/.") != 0)
    return std::nullopt;
  std::string folder = name.substr(0, name.size() - 2);
  return folder.empty() ? std::string("/") : folder;
}

} // namespace

pd::FileRequest CDrawnFileDialogService::RequestOf(const OPENFILENAMEA& record, bool save) {
  pd::FileRequest r;
  r.kind = save ? pd::FileDialogKind::Save : pd::FileDialogKind::Open;
  if (record.lpstrTitle != nullptr)
    r.title = record.lpstrTitle;
  r.filters = FiltersOf(record.lpstrFilter);
  r.filterIndex = record.nFilterIndex > 0 ? static_cast<int>(record.nFilterIndex) - 1 : 0;
  if (record.lpstrInitialDir != nullptr)
    r.initialFolder = record.lpstrInitialDir;
  if (record.lpstrFile != nullptr && record.nMaxFile > 0) {
    // The buffer need not hold a terminator within nMaxFile: read no further.
    const std::string name(record.lpstrFile, strnlen(record.lpstrFile, record.nMaxFile));
    if (std::optional<std::string> folder = FolderOfDotName(name))
      r.initialFolder = *folder;
    else
      r.initialFile = name;
  }
  if (record.lpstrDefExt != nullptr)
    r.defaultExtension = record.lpstrDefExt;
  r.mustExist = !save && (record.Flags & ofn::kFileMustExist) != 0;
  r.overwritePrompt = save && (record.Flags & ofn::kOverwritePrompt) != 0;
  r.owner = record.hwndOwner;
  return r;
}

bool CDrawnFileDialogService::WriteChoice(OPENFILENAMEA& record, const std::string& path, int filterIndex) {
  if (record.lpstrFile == nullptr || path.size() + 1 > record.nMaxFile) {
    if (record.lpstrFile != nullptr && record.nMaxFile > 0)
      record.lpstrFile[0] = '\0';
    return false;
  }
  std::memcpy(record.lpstrFile, path.c_str(), path.size() + 1);
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  record.nFileOffset = static_cast<std::uint16_t>(std::min<std::size_t>(nameAt, 0xFFFF));
  // Past the dot of the name's extension; at the terminator without one.
  const std::size_t extensionAt = dot != std::string::npos && dot >= nameAt ? dot + 1 : path.size();
  record.nFileExtension = static_cast<std::uint16_t>(std::min<std::size_t>(extensionAt, 0xFFFF));
  if (record.lpstrFileTitle != nullptr && record.nMaxFileTitle > 0) {
    const std::size_t n = std::min<std::size_t>(path.size() - nameAt, record.nMaxFileTitle - 1);
    std::memcpy(record.lpstrFileTitle, path.data() + nameAt, n);
    record.lpstrFileTitle[n] = '\0';
  }
  record.nFilterIndex = static_cast<std::uint32_t>(filterIndex + 1);
  return true;
}

int CDrawnFileDialogService::Run(OPENFILENAMEA& record, bool save) {
  mExtendedError = 0;
  // Asked inside a load (a skin's script running an action): no dialog's
  // loop under the locks of the load's caller; it ends as cancelled.
  if (System::CMessageBoxDeferral::IsActive())
    return 0;
  pd::DialogService& service = mService != nullptr ? *mService : pd::dialogService();
  const std::optional<pd::FileChoice> choice = service.chooseFile(RequestOf(record, save));
  mExtendedError = 0;
  if (!choice || choice->paths.empty())
    return 0;
  if (!WriteChoice(record, choice->paths.front(), choice->filterIndex)) {
    mExtendedError = kErrorBufferTooSmall;
    return 0;
  }
  return 1;
}

IFileDialogService& InstallDrawnFileDialogService() {
  static CDrawnFileDialogService drawn;
  static std::once_flag once;
  std::call_once(once, [] { SetFileDialogService(&drawn); });
  return drawn;
}

} // namespace Wicker::GUI::Dialogs
