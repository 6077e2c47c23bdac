// The table of installed device families and the driver-string sanitizer.
#include "detail/DeviceDriver.h"

#include <array>
#include <mutex>

namespace platform::bass::detail {
namespace {

struct Registry {
  std::mutex lock;
  std::array<std::unique_ptr<DeviceFamily>, 3> families;
  std::array<bool, 3> setByCaller{};  // registered outside installPlatformFamilies()
  bool platformInstalled = false;
  bool installing = false;
};

Registry& registry() {
  // Never destroyed, like the devices opened from it.
  static Registry* r = new Registry;
  return *r;
}

std::size_t slot(DeviceFamilyKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

void registerDeviceFamily(DeviceFamilyKind kind, std::unique_ptr<DeviceFamily> family) {
  Registry& r = registry();
  std::unique_ptr<DeviceFamily> old;
  {
    std::lock_guard<std::mutex> g(r.lock);
    if (r.installing && r.setByCaller[slot(kind)]) {
      // A family a caller (a test's fake) put in before first use stays; the
      // platform's family of that kind is dropped.
      old = std::move(family);
    } else {
      if (!r.installing) r.setByCaller[slot(kind)] = true;
      old = std::move(r.families[slot(kind)]);
      r.families[slot(kind)] = std::move(family);
    }
  }
  // Destroyed outside the table lock: a family's destructor may join threads.
}

DeviceFamily* deviceFamily(DeviceFamilyKind kind) {
  Registry& r = registry();
  bool install = false;
  {
    std::lock_guard<std::mutex> g(r.lock);
    if (!r.platformInstalled) {
      r.platformInstalled = true;
      r.installing = true;
      install = true;
    }
  }
  // Outside the lock, because installPlatformFamilies() calls registerDeviceFamily().
  if (install) {
    installPlatformFamilies();
    std::lock_guard<std::mutex> g(r.lock);
    r.installing = false;
  }
  std::lock_guard<std::mutex> g(r.lock);
  return r.families[slot(kind)].get();
}

std::string sanitizeDriverString(std::string raw) {
  for (char& c : raw) {
    if (c == '=' || c == '[' || c == ']') c = '_';
  }
  if (!raw.empty() && raw.front() == ';') raw.front() = '_';
  return raw;
}

}  // namespace platform::bass::detail
