#include "Wicker/Hosting/VST2/VSTEntryLock.h"

#include <atomic>

namespace Wicker::Audio::VSTHost {
namespace {

// Atomic: written under the entry mutex, but a plug-in may read it through
// the callback from a thread of its own.
std::atomic<std::int32_t> gShellPluginID{0};

} // namespace

std::recursive_mutex& GetEntryMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

std::int32_t GetShellPluginID() {
  return gShellPluginID.load(std::memory_order_acquire);
}

CShellIDScope::CShellIDScope(std::int32_t shellID) {
  gShellPluginID.store(shellID, std::memory_order_release);
}

CShellIDScope::~CShellIDScope() {
  gShellPluginID.store(0, std::memory_order_release);
}

} // namespace Wicker::Audio::VSTHost
