#include "platform/gui/Window.h"

#include <mutex>

namespace platform::gui {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, WindowClass> classes;
};

// Process-wide (per module: each module links its own copy), as window
// classes are per process on Windows.
Registry& registry() {
  static Registry r;
  return r;
}

} // namespace

ClassResult ClassRegistry::add(const WindowClass& windowClass) {
  if (windowClass.name.empty()) {
    return ClassResult::Invalid;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.classes.emplace(windowClass.name, windowClass).second ? ClassResult::Added : ClassResult::AlreadyExists;
}

bool ClassRegistry::remove(const std::string& name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.classes.erase(name) != 0;
}

std::optional<WindowClass> ClassRegistry::find(const std::string& name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(name);
  if (it == r.classes.end()) {
    return std::nullopt;
  }
  return it->second;
}

} // namespace platform::gui
