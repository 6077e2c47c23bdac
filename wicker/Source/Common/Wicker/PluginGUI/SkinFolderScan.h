#pragma once
// The skin files of a skins folder as the editor's menu lists them: sorted
// by name, each named after its file without the extension and with the
// first letter upper-cased; a sub-folder of one skin file is that file, of
// two or more a sub-menu.

#include "Wicker/GUI/IMenu.h"

#include <functional>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {

/// One skin file offered in a menu.
struct SSkinFile {
  std::string name;
  std::string path;
  bool operator==(const SSkinFile&) const = default;
};

/// A folder of skin files for the menus: sub-folders and files in the order
/// found.
struct SSkinFolder {
  std::string name;
  std::vector<SSkinFolder> folders;
  std::vector<SSkinFile> files;
};

/// The display name of a directory entry: the name without its last
/// extension, the first byte upper-cased (ASCII).
std::string SkinDisplayName(const std::string& entry);

/// Appends folder's skin files (extension ".xml", byte for byte) to into and
/// returns how many were found. With sub-folders, each one is scanned one
/// level deep. Without, any entry with the extension counts, folders too.
/// An unreadable folder adds nothing.
int ScanSkinFolder(const std::string& folder, SSkinFolder& into, bool withSubFolders);

/// The folder's entries into menu: a sub-menu per sub-folder, then an item
/// per file that runs select with the file's path (no item checked).
/// Returns the number of skin items added.
int AddSkinMenuItems(GUI::IMenu& menu, const SSkinFolder& folder,
                     const std::function<void(const std::string&)>& select);

} // namespace Wicker::Audio::Plugin
