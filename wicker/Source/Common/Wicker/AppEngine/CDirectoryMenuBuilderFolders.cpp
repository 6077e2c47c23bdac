// The builder's folder side: its attributes, the cache key they make, and
// the menu filled from the folders (sub-folders first, as sub-menus, then
// the files of accepted types, each sorted by the name before its last
// "."), every file an item whose action selects it.
#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"

#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/System/CDirectoryWalker.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine {

namespace {

template <class F> void ForEachPiece(const char* text, F&& each) {
  if (text == nullptr)
    return;
  const std::string all(text);
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find(';', start), all.size());
    if (end > start && !each(all.substr(start, end - start)))
      return;
    start = end + 1;
  }
}

std::string Normalized(const std::string& path) {
  Core::CCharString text(path.c_str());
  System::NormalizePath(text);
  return text.CStr();
}

} // namespace

std::string CDirectoryMenuBuilder::BuildCacheKey(const Containers::IConstNamedAttributes& attributes) {
  std::string key = "directories=[";
  ForEachPiece(attributes.GetValue("directories"), [&key](const std::string& folder) {
    key += Normalized(folder);
    return true;
  });
  key += "]-filetypes=[";
  std::string types;
  ForEachPiece(attributes.GetValue("file_types"), [&types](std::string type) {
    for (std::size_t at = type.find("*."); at != std::string::npos; at = type.find("*.", at))
      type.erase(at, 1);
    if (type == ".*") {
      // Every file, as Configure reads it: what came before no longer counts.
      types.clear();
      return false;
    }
    types += type;
    return true;
  });
  key += types;
  key += "]-root_path=[";
  ForEachPiece(attributes.GetValue("root_path"), [&key](const std::string& root) {
    key += Normalized(root);
    return true;
  });
  key += "]";
  return key;
}

void CDirectoryMenuBuilder::Configure(const Containers::IConstNamedAttributes& attributes) {
  ForEachPiece(attributes.GetValue("directories"), [this](const std::string& folder) {
    GetDirectories().push_back(Normalized(folder).c_str());
    return true;
  });
  ForEachPiece(attributes.GetValue("file_types"), [this](std::string type) {
    for (std::size_t at = type.find("*."); at != std::string::npos; at = type.find("*.", at))
      type.erase(at, 1);
    if (type == ".*") {
      // Every file: no filter at all.
      GetFileTypes().clear();
      return false;
    }
    GetFileTypes().insert(type.c_str());
    return true;
  });
  ForEachPiece(attributes.GetValue("root_path"), [this](const std::string& root) {
    GetRootPaths().push_back(Normalized(root).c_str());
    return true;
  });
}

std::string CDirectoryMenuBuilder::MakeRelative(const std::string& path, int& rootIndex) const {
  rootIndex = -1;
  int index = 0;
  for (const Core::CCharString& root : const_cast<CDirectoryMenuBuilder*>(this)->GetRootPaths()) {
    std::string prefix = root.CStr();
    if (!prefix.empty() && prefix.back() != '/')
      prefix += '/';
    if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0) {
      rootIndex = index;
      return path.substr(prefix.size());
    }
    ++index;
  }
  return path;
}

void CDirectoryMenuBuilder::MarkCut(GUI::CMenuBase& menu) {
  // One plain entry where the listing stopped: the menu is not complete.
  if (!mCut)
    menu.AddItem(kCutText, nullptr);
  mCut = true;
}

void CDirectoryMenuBuilder::AddFolder(const std::string& folder, GUI::CMenuBase& menu, int depth) {
  if (depth >= kMaxDepth || mFoldersLeft <= 0)
    return;
  --mFoldersLeft;
  System::CSortedDirectoryWalker walker(folder.c_str(), 1);
  // Sub-folders first, each filled depth-first, then this folder's files.
  for (walker.First(); !walker.IsEnd(); walker.Next()) {
    const std::string name = walker.GetValue();
    if (!walker.IsFolder() || name == "." || name == "..")
      continue;
    if (static_cast<int>(GetItems().size()) >= kMaxItems) {
      MarkCut(menu);
      return;
    }
    auto* submenu = new GUI::CMenu(name.c_str());
    if (menu.AddSubMenu(submenu, true) < 0) {
      delete submenu;
      continue;
    }
    AddFolder(folder + "/" + name, *submenu, depth + 1);
  }
  for (walker.First(); !walker.IsEnd(); walker.Next()) {
    if (walker.IsFolder())
      continue;
    if (static_cast<int>(GetItems().size()) >= kMaxItems) {
      MarkCut(menu);
      return;
    }
    const std::string name = walker.GetValue();
    const std::string path = folder + "/" + name;
    // The extension from the full path's last ".": a dotted folder name
    // with a file without extension gives no listed extension.
    const std::size_t dot = path.rfind('.');
    if (!GetFileTypes().empty() && (dot == std::string::npos || GetFileTypes().count(path.substr(dot).c_str()) == 0))
      continue;
    const std::size_t nameDot = name.rfind('.');
    const std::string shown = nameDot == std::string::npos ? name : name.substr(0, nameDot);
    if (shown.empty())
      continue;
    CItem item;
    item.path = EntryPathForm(MakeRelative(path, item.rootIndex).c_str()).c_str();
    item.name = shown.c_str();
    auto* action = new DataModel::Objects::CAction(CreateItemCommand(static_cast<int>(GetItems().size())), true);
    action->GetWritableInfo().SetName(shown.c_str());
    item.menuPosition = menu.AddActionItem(action, true, nullptr);
    item.menu = &menu;
    GetItems().push_back(item);
  }
}

void CDirectoryMenuBuilder::Rebuild() {
  GUI::CMenuBase* menu = GetMenu();
  if (menu == nullptr)
    return;
  // The file to keep: the current entry's, or the connected path's.
  const int selection = GetSelection();
  std::string wanted =
      selection >= 0 && selection < static_cast<int>(GetItems().size()) ? GetItems()[selection].path.CStr() : "";
  if (GetPathString() != nullptr) {
    const char* path = GetPathString()->GetValue();
    wanted = EntryPathForm(path);
  }
  menu->Clear(true);
  GetItems().clear();
  mFoldersLeft = kMaxFolders;
  mCut = false;
  for (const Core::CCharString& folder : GetDirectories())
    AddFolder(folder.CStr(), *menu, 0);
  SetIndexMaximum(double(GetItems().size()) - 1.0);
  const int found = wanted.empty() ? -1 : FindEntry(wanted.c_str(), GetWantedRoot());
  // The items are new: no check mark is on, whatever was current. The same
  // entry found again is marked without writing the connected objects anew.
  ResetSelection();
  if (found != selection)
    SelectItem(found);
  else if (found >= 0)
    MarkCurrent(found);
}

} // namespace Wicker::AppEngine
