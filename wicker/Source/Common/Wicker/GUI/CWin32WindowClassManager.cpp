#include "Wicker/GUI/CWin32WindowClassManager.h"

namespace Wicker::GUI {

CWin32WindowClassManager& CWin32WindowClassManager::GetInstance() {
  // The registry's own table is made first so that it outlives the manager,
  // whose destructor unregisters from it at exit.
  static const bool registryFirst = platform::gui::ClassRegistry::find(std::string()).has_value();
  (void)registryFirst;
  static CWin32WindowClassManager manager;
  return manager;
}

CWin32WindowClassManager::~CWin32WindowClassManager() {
  UnregisterAll();
}

bool CWin32WindowClassManager::RegisterClass(const platform::gui::WindowClass& windowClass) {
  if (platform::gui::ClassRegistry::add(windowClass) != platform::gui::ClassResult::Added)
    return false;
  std::lock_guard<std::mutex> lock(mMutex);
  mNames.insert(windowClass.name);
  return true;
}

void CWin32WindowClassManager::UnregisterAll() {
  std::lock_guard<std::mutex> lock(mMutex);
  for (const auto& name : mNames)
    platform::gui::ClassRegistry::remove(name);
  mNames.clear();
}

bool CWin32WindowClassManager::IsRecorded(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mNames.count(name) != 0;
}

} // namespace Wicker::GUI
