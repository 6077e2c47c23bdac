#pragma once
// The object that fills a menu from folders (subfolders as submenus, files
// of accepted types as items bound to actions) and keeps the chosen file in
// step with strings and parameters of the skin's data model: the state, the
// item records, the command each file item carries, the selection and the
// connections here; its attributes and the walk of the folders in
// CDirectoryMenuBuilderFolders.cpp.
#include <string>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"

#include <set>
#include <vector>

namespace Wicker::GUI {
class CMenuBase;
}
namespace Wicker::DataModel::Objects {
class CParamInfo;
}

namespace Wicker::AppEngine {

/// GUI thread. A builder with anything connected is disconnected before it
/// is destroyed; a menu it filled is cleared or destroyed before it.
class CDirectoryMenuBuilder : public virtual Core::IDisconnect {
public:
  struct CItem {
    Core::CCharString path;
    /// Without its extension: the item's text.
    Core::CCharString name;
    int menuPosition = -1;
    GUI::CMenuBase* menu = nullptr;
    int rootIndex = -1;
  };

  /// Folders below this depth are not listed: a skin's folder tree (or a
  /// link loop) cannot make the menu without end.
  static constexpr int kMaxDepth = 16;
  /// No more items than this in one menu, however full the folders, and
  /// no more folders read for one rebuild (a skin naming "/" ends soon).
  static constexpr int kMaxItems = 4096;
  static constexpr int kMaxFolders = 256;
  /// The entry that ends a menu cut at kMaxItems.
  static constexpr const char* kCutText = "...";

  /// The menu is not owned; nothing is connected, read or added.
  explicit CDirectoryMenuBuilder(GUI::CMenuBase* menu);
  /// What the attributes list, as one text (builders with the same one
  /// list the same files): "directories=[" and the normalised folders run
  /// together, "]-filetypes=[" and the types with "*." as "." ("*.*"
  /// drops those before it and ends them), "]-root_path=[" and the
  /// normalised roots, "]".
  static std::string BuildCacheKey(const Containers::IConstNamedAttributes& attributes);
  /// A path as entries hold it: normalised, with "/" separators.
  static std::string EntryPathForm(const char* path);
  /// "directories", "file_types" ("*.*" lists every file) and "root_path",
  /// each ";"-separated, appended to what is configured.
  void Configure(const Containers::IConstNamedAttributes& attributes);
  /// Empties the menu and fills it again from the folders; the selection
  /// keeps its file when the file is still listed.
  void Rebuild();
  CDirectoryMenuBuilder(const CDirectoryMenuBuilder&) = delete;
  CDirectoryMenuBuilder& operator=(const CDirectoryMenuBuilder&) = delete;
  /// Frees its own state only: neither the menu nor anything connected.
  ~CDirectoryMenuBuilder() override = default;

  /// Unregisters from the connected path string and index parameter and
  /// forgets every connection.
  void Disconnect() override;

  /// The command a file item's action carries: selects the item of that
  /// index in the records (owned by the caller).
  Core::ICommand* CreateItemCommand(int index);
  /// Makes an entry current. A valid index writes, each inside a capture,
  /// the entry's root index, path and name into the connected objects, then
  /// the index into the index parameter (not listened to meanwhile); the
  /// check mark moves to the entry's item. An index outside the records
  /// writes nothing and leaves no entry current.
  virtual void SelectItem(int index);
  /// The first entry with this path (compared byte for byte: callers
  /// normalise what they look for) and root index; with none and root not
  /// -1, the first with this path whatever its root; else -1.
  int FindEntry(const char* path, int root) const;

  GUI::CMenuBase* GetMenu() const { return mMenu; }
  std::vector<Core::CCharString>& GetDirectories() { return mDirectories; }
  std::set<Core::CCharString>& GetFileTypes() { return mFileTypes; }
  std::vector<Core::CCharString>& GetRootPaths() { return mRootPaths; }
  std::vector<CItem>& GetItems() { return mItems; }
  const std::vector<CItem>& GetItems() const { return mItems; }
  int GetSelection() const { return mSelection; }
  bool GetCheckSelection() const { return mCheckSelection; }
  void SetCheckSelection(bool check) { mCheckSelection = check; }

  /// Connections (not owned, null disconnects). The path string is
  /// listened to and read at once: a path it holds selects its entry.
  void SetPathString(DataModel::ICaptureString* path);
  void SetNameString(DataModel::ICaptureString* name) { mFileName = name; }
  /// Listened to, not read now: a value naming an entry selects it and
  /// notifies the menu's item-chosen event.
  void SetIndexParam(DataModel::ICaptureParam* index);
  /// As SetIndexParam, with the description whose maximum follows the entry
  /// count (minus 1) at every rebuild; info may be null.
  void SetIndexParam(DataModel::ICaptureParam* index, DataModel::Objects::CParamInfo* info);
  void SetRootIndexParam(DataModel::ICaptureParam* root) { mRootPathIndex = root; }
  DataModel::ICaptureString* GetPathString() const { return mFilePath; }
  DataModel::ICaptureParam* GetIndexParam() const { return mSelectedIndex; }
  DataModel::ICaptureParam* GetRootIndexParam() const { return mRootPathIndex; }

protected:
  /// No item selected (the menu's items are gone; no check mark is touched).
  void ResetSelection() { mSelection = -1; }
  /// Makes a valid entry current with its check mark (when checking) and
  /// writes nothing.
  void MarkCurrent(int index);
  /// The connected index range's maximum, when its description was given.
  void SetIndexMaximum(double maximum);
  /// The root index parameter's value, truncated; -1 without one.
  int GetWantedRoot() const;
  void OnIndexChanged();
  void OnPathChanged();

private:
  void AddFolder(const std::string& folder, GUI::CMenuBase& menu, int depth);
  /// The entry's path relative to the first root that holds it (its index
  /// in rootIndex), else the full path and -1.
  std::string MakeRelative(const std::string& path, int& rootIndex) const;
  void MarkCut(GUI::CMenuBase& menu);

  std::vector<Core::CCharString> mDirectories;
  std::set<Core::CCharString> mFileTypes;
  std::vector<Core::CCharString> mRootPaths;
  GUI::CMenuBase* mMenu;
  bool mCheckSelection = true;
  Core::TCommand<CDirectoryMenuBuilder> mIndexListener;
  Core::TCommand<CDirectoryMenuBuilder> mPathListener;
  std::vector<CItem> mItems;
  DataModel::ICaptureString* mFilePath = nullptr;
  DataModel::ICaptureString* mFileName = nullptr;
  DataModel::ICaptureParam* mSelectedIndex = nullptr;
  DataModel::ICaptureParam* mRootPathIndex = nullptr;
  DataModel::Objects::CParamInfo* mIndexInfo = nullptr;
  int mSelection = -1;
  // Set while a selection writes the connected objects: their own change
  // events then do not select again.
  bool mWriting = false;
  int mFoldersLeft = 0;
  bool mCut = false;
};

} // namespace Wicker::AppEngine
