#include "Wicker/Hosting/Menu/CSlotLoadSave.h"

#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"
#include "Wicker/AppEngine/ObjectActions.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/Containers/CopyPrefixedAttributes.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/WindowFunctions.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Wicker::Audio::PluginHost {

/// One directory menu and its builder; the builder goes first, after
/// emptying the menu it filled.
struct CSlotLoadSave::SSharedMenu {
  explicit SSharedMenu(std::string keyText) : key(std::move(keyText)) {}
  ~SSharedMenu() {
    builder.Disconnect();
    menu.Clear(true);
  }
  const std::string key;
  GUI::CMenu menu{kMenuName};
  AppEngine::CDirectoryMenuBuilder builder{&menu};
};

namespace {

/// Builders with the same folders, file types and roots list the same files.
std::string MenuKey(const Containers::IConstNamedAttributes& attributes) {
  return AppEngine::CDirectoryMenuBuilder::BuildCacheKey(attributes);
}

/// ";"-separated folders, each relative one placed under base.
std::string ResolveFolders(const std::string& text, const std::string& base) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string piece = text.substr(start, end - start);
    if (start > 0)
      out += ';';
    out += piece.empty() || AppEngine::SkinPaths::IsAbsolute(piece) ? piece
                                                                    : AppEngine::SkinPaths::MakeAbsolute(piece, base);
    start = end + 1;
  }
  return out;
}

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::weak_ptr<CSlotLoadSave::SSharedMenu>>& Table() {
  static std::map<std::string, std::weak_ptr<CSlotLoadSave::SSharedMenu>> table;
  return table;
}

} // namespace

std::unique_ptr<CSlotLoadSave> CSlotLoadSave::Create(const Containers::IConstNamedAttributes& element,
                                                     const std::string& folder) {
  if (element.GetValue("load_save_object_id") == nullptr)
    return nullptr;
  Containers::CNamedAttributes companions;
  Containers::CopyPrefixedAttributes(element, companions, kPrefix);
  // A skin names its folders as its pictures: relative to itself, wherever
  // it is installed (and the shared menus' key then tells skins apart).
  if (!folder.empty())
    for (const char* name : {"directories", "default_path", "root_path"})
      if (const char* value = companions.GetValue(name); value != nullptr && *value != 0)
        companions.SetAttribute(name, ResolveFolders(value, folder).c_str());
  return std::make_unique<CSlotLoadSave>(companions);
}

CSlotLoadSave::CSlotLoadSave(const Containers::IConstNamedAttributes& companions)
    : mAttributes(companions),
      mSaveDialog(std::make_unique<AppEngine::GUIActions::CLaunchObjectDialogAction>(mAttributes, true)),
      mLoad(std::make_unique<AppEngine::GUIActions::CLoadObjectAction>(mAttributes, false)) {
  const std::string key = MenuKey(mAttributes);
  std::lock_guard hold(TableLock());
  auto& entry = Table()[key];
  mMenu = entry.lock();
  if (!mMenu) {
    mMenu = std::make_shared<SSharedMenu>(key);
    mMenu->builder.Configure(mAttributes);
    entry = mMenu;
  }
}

CSlotLoadSave::~CSlotLoadSave() {
  UnbindMenu();
  std::lock_guard hold(TableLock());
  const std::string key = mMenu->key;
  mMenu.reset();
  const auto it = Table().find(key);
  if (it != Table().end() && it->second.expired())
    Table().erase(it);
}

bool CSlotLoadSave::Connect(AppEngine::IAppModelConnect& model) {
  const bool saveConnected = mSaveDialog->Connect(model);
  const bool loadConnected = mLoad->Connect(model);
  return saveConnected && loadConnected;
}

void CSlotLoadSave::Release() {
  UnbindMenu();
  mSaveDialog->Release();
  mLoad->Release();
}

void CSlotLoadSave::RunSaveDialog(GUI::IWidget* owner) {
  // The slot's widget: the dialog is the editor's, transient for the host's
  // window and placed over it. Held only while it runs.
  mSaveDialog->SetOwner(owner);
  mSaveDialog->Execute();
  mSaveDialog->SetOwner(nullptr);
}

bool CSlotLoadSave::Load(const std::string& path, GUI::IWidget* owner) {
  mLoad->SetFilePath(path.c_str());
  if (mLoad->Run())
    return true;
  GUI::ShowErrorMessage(owner != nullptr ? owner->GetHandle() : GUI::kNoWindow, AppEngine::GUIActions::kLoadErrorText,
                        AppEngine::GUIActions::kLoadErrorCaption);
  return false;
}

GUI::CMenuBase& CSlotLoadSave::RefreshedMenu() {
  // A path chosen before would select its file again as the string binds.
  mCurrentFile.SetValue("");
  mMenu->builder.Rebuild();
  mMenu->builder.SetPathString(&mCurrentFile);
  return mMenu->menu;
}

void CSlotLoadSave::UnbindMenu() {
  if (mMenu && mMenu->builder.GetPathString() == &mCurrentFile)
    mMenu->builder.SetPathString(nullptr);
}

const std::string& CSlotLoadSave::GetMenuKey() const {
  return mMenu->key;
}

int CSlotLoadSave::SharedMenuCount() {
  std::lock_guard hold(TableLock());
  int count = 0;
  for (const auto& [key, menu] : Table())
    count += menu.expired() ? 0 : 1;
  return count;
}

} // namespace Wicker::Audio::PluginHost
