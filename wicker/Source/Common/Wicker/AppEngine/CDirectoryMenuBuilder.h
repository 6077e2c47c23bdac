#pragma once
// The object that fills a menu from folders (subfolders as submenus, files
// of accepted types as items bound to actions) and keeps the chosen file in
// step with strings and parameters of the skin's data model. Reading its
// attributes, walking the folders, selecting, refreshing and connecting are
// the skin engine's; here are its state, the item records and the command
// each file item carries.
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"

#include <set>
#include <vector>

namespace Wicker::GUI {
class CMenuBase;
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

  /// The menu is not owned; nothing is connected, read or added.
  explicit CDirectoryMenuBuilder(GUI::CMenuBase* menu);
  CDirectoryMenuBuilder(const CDirectoryMenuBuilder&) = delete;
  CDirectoryMenuBuilder& operator=(const CDirectoryMenuBuilder&) = delete;
  /// Frees its own state only: neither the menu nor anything connected.
  ~CDirectoryMenuBuilder() override = default;

  /// Unregisters from the connected string and parameter and forgets them.
  void Disconnect() override;

  /// The command a file item's action carries: selects the item of that
  /// index in the records (owned by the caller).
  Core::ICommand* CreateItemCommand(int index);
  /// Selects the item (the skin engine's selection; here the index and the
  /// check mark); an index outside the records selects nothing.
  virtual void SelectItem(int index);

  GUI::CMenuBase* GetMenu() const { return mMenu; }
  std::vector<Core::CCharString>& GetDirectories() { return mDirectories; }
  std::set<Core::CCharString>& GetFileTypes() { return mFileTypes; }
  std::vector<Core::CCharString>& GetRootPaths() { return mRootPaths; }
  std::vector<CItem>& GetItems() { return mItems; }
  int GetSelection() const { return mSelection; }
  bool GetCheckSelection() const { return mCheckSelection; }
  void SetCheckSelection(bool check) { mCheckSelection = check; }

  /// Connections (not owned); the listeners go on the path string and the
  /// index parameter.
  void ConnectFilePath(DataModel::ICaptureString* path);
  void ConnectSelectedIndex(DataModel::ICaptureParam* index);

protected:
  /// No item selected (the menu's items are gone; no check mark is touched).
  void ResetSelection() { mSelection = -1; }
  virtual void OnIndexChanged() {}
  virtual void OnPathChanged() {}

private:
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
  int mSelection = -1;
};

} // namespace Wicker::AppEngine
