#pragma once
// The FILE_SELECT_MENU's builder: reads its folders, file types and roots
// from the element and fills its menu from the folders (sub-folders first,
// as sub-menus, then the files of accepted types, each sorted by the name
// before its last "."), every file an item whose action selects it.

#include <string>

#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"
#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {

class CSkinDirectoryMenuBuilder : public CDirectoryMenuBuilder {
public:
  using CDirectoryMenuBuilder::CDirectoryMenuBuilder;

  /// Folders below this depth are not listed: a skin's folder tree (or a
  /// link loop) cannot make the menu without end.
  static constexpr int kMaxDepth = 16;
  /// No more items than this in one menu, however full the folders, and
  /// no more folders read for one rebuild (a skin naming "/" ends soon).
  static constexpr int kMaxItems = 4096;
  static constexpr int kMaxFolders = 256;
  /// The entry that ends a menu cut at kMaxItems.
  static constexpr const char* kCutText = "...";

  /// "directories", "file_types" ("*.*" lists every file) and "root_path",
  /// each ";"-separated, appended to what is configured.
  void Configure(const Containers::IConstNamedAttributes& attributes);
  /// Empties the menu and fills it again from the folders; the selection
  /// keeps its file when the file is still listed.
  void Rebuild();

private:
  void AddFolder(const std::string& folder, GUI::CMenuBase& menu, int depth);
  /// The entry's path relative to the first root that holds it (its index
  /// in rootIndex), else the full path and -1.
  std::string MakeRelative(const std::string& path, int& rootIndex) const;

  void MarkCut(GUI::CMenuBase& menu);

  int mFoldersLeft = 0;
  bool mCut = false;
};

} // namespace Wicker::AppEngine
