#include "Wicker/PluginGUI/SkinFolderScan.h"

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/System/CDirectoryWalker.h"

#include <cstring>
#include <memory>

namespace Wicker::Audio::Plugin {
namespace {

// Byte for byte: "XML" is not a skin file's extension.
constexpr const char* kSkinExtension = ".xml";

std::string Extension(const std::string& entry) {
  const std::size_t dot = entry.rfind('.');
  return dot == std::string::npos ? std::string() : entry.substr(dot);
}

std::string InFolder(const std::string& folder, const std::string& entry) {
  if (folder.empty() || folder.back() == '/')
    return folder + entry;
  return folder + "/" + entry;
}

/// Runs the menu's choice with the path it stands for.
class CSelectCommand : public Core::ICommand {
public:
  CSelectCommand(std::function<void(const std::string&)> select, std::string path)
      : mSelect(std::move(select)), mPath(std::move(path)) {}
  void Execute() override {
    if (mSelect)
      mSelect(mPath);
  }

private:
  std::function<void(const std::string&)> mSelect;
  std::string mPath;
};

} // namespace

std::string SkinDisplayName(const std::string& entry) {
  const std::size_t dot = entry.rfind('.');
  std::string name = dot == std::string::npos ? entry : entry.substr(0, dot);
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

int ScanSkinFolder(const std::string& folder, SSkinFolder& into, bool withSubFolders) {
  System::CSortedDirectoryWalker walker(folder.c_str(), 1);
  int count = 0;
  for (walker.First(); !walker.IsEnd(); walker.Next()) {
    const std::string entry = walker.GetValue();
    const std::string path = InFolder(folder, entry);
    if (withSubFolders && walker.IsFolder()) {
      if (entry == "." || entry == "..")
        continue;
      SSkinFolder sub;
      sub.name = SkinDisplayName(entry);
      const int found = ScanSkinFolder(path, sub, false);
      if (found >= 2) {
        into.folders.push_back(std::move(sub));
      } else if (found == 1) {
        // One skin in a folder of its own is listed under the folder's name.
        into.files.push_back({sub.name, sub.files.front().path});
      }
      count += found;
      continue;
    }
    if (Extension(entry) == kSkinExtension) {
      into.files.push_back({SkinDisplayName(entry), path});
      ++count;
    }
  }
  return count;
}

int AddSkinMenuItems(GUI::IMenu& menu, const SSkinFolder& folder,
                     const std::function<void(const std::string&)>& select) {
  int count = 0;
  for (const SSkinFolder& sub : folder.folders) {
    auto* submenu = new GUI::CMenu(sub.name.c_str());
    menu.AddSubMenu(submenu, true);
    count += AddSkinMenuItems(*submenu, sub, select);
  }
  for (const SSkinFile& file : folder.files) {
    auto* action = new DataModel::Objects::CAction(new CSelectCommand(select, file.path), true);
    action->GetWritableInfo().SetName(file.name.c_str());
    menu.AddActionItem(action, true, nullptr);
    ++count;
  }
  return count;
}

} // namespace Wicker::Audio::Plugin
