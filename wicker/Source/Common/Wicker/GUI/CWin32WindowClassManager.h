#pragma once

#include <platform/gui/Window.h>

#include <mutex>
#include <string>
#include <unordered_set>

namespace Wicker::GUI {

/// The window classes this module registered, unregistered together when the
/// module unloads. Any thread.
class CWin32WindowClassManager {
public:
  static CWin32WindowClassManager& GetInstance();
  ~CWin32WindowClassManager();

  /// True when the class was new; one already there is not recorded again.
  bool RegisterClass(const platform::gui::WindowClass& windowClass);
  void UnregisterAll();
  bool IsRecorded(const std::string& name) const;

private:
  CWin32WindowClassManager() = default;
  mutable std::mutex mMutex;
  std::unordered_set<std::string> mNames;
};

} // namespace Wicker::GUI
