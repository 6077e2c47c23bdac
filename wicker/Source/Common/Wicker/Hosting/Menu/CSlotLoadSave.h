#pragma once
// A slot's load/save companions, when its element names
// "load_save_object_id": the element's "load_save_*" attributes (prefix
// removed) make a save-dialog action ("DisplayObjectSaveDialog" on the
// load/save object), a load action ("LoadObject") and a directory menu
// "Select" of the configured folders' files. Directory menus are shared by
// every slot whose folders and file types are the same.

#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"

#include <memory>
#include <string>

namespace Wicker::AppEngine::GUIActions {
class CLaunchObjectDialogAction;
class CLoadObjectAction;
} // namespace Wicker::AppEngine::GUIActions
namespace Wicker::GUI {
class CMenuBase;
class IWidget;
} // namespace Wicker::GUI

namespace Wicker::Audio::PluginHost {

/// GUI thread (the slot's menu).
class CSlotLoadSave {
public:
  static constexpr const char* kPrefix = "load_save_";
  static constexpr const char* kMenuName = "Select";

  /// Null when the element has no "load_save_object_id". Relative folders
  /// of "load_save_directories", "load_save_default_path" and
  /// "load_save_root_path" are read against folder (the skin's; none when
  /// empty).
  static std::unique_ptr<CSlotLoadSave> Create(const Containers::IConstNamedAttributes& element,
                                               const std::string& folder = "");
  /// companions: the attributes without their prefix.
  explicit CSlotLoadSave(const Containers::IConstNamedAttributes& companions);
  /// Releases the shared directory menu (the last slot's release deletes it).
  ~CSlotLoadSave();
  CSlotLoadSave(const CSlotLoadSave&) = delete;
  CSlotLoadSave& operator=(const CSlotLoadSave&) = delete;

  /// Both actions connected; false when either could not find its objects.
  bool Connect(AppEngine::IAppModelConnect& model);
  void Release();

  /// "Save As...": the save dialog over owner (may be null), then the
  /// object saved to the chosen file (an error box when that fails).
  void RunSaveDialog(GUI::IWidget* owner);
  /// The chosen file loaded into the object; an error box owned by owner
  /// (may be null) and false when it could not be.
  bool Load(const std::string& path, GUI::IWidget* owner);
  /// The directory menu, refreshed from its folders and bound to the
  /// current-file string; the string receives the path of a file chosen in
  /// it. Not owned.
  GUI::CMenuBase& RefreshedMenu();
  /// The directory menu no longer writes into the current-file string.
  void UnbindMenu();
  DataModel::Objects::CCaptureString& GetCurrentFile() { return mCurrentFile; }
  /// The key its directory menu is shared under.
  const std::string& GetMenuKey() const;
  /// How many directory menus are shared now (process-wide).
  static int SharedMenuCount();

  /// A directory menu with its builder, as the table shares it.
  struct SSharedMenu;

private:
  Containers::CNamedAttributes mAttributes;
  std::unique_ptr<AppEngine::GUIActions::CLaunchObjectDialogAction> mSaveDialog;
  std::unique_ptr<AppEngine::GUIActions::CLoadObjectAction> mLoad;
  std::shared_ptr<SSharedMenu> mMenu;
  DataModel::Objects::CCaptureString mCurrentFile;
};

} // namespace Wicker::Audio::PluginHost
