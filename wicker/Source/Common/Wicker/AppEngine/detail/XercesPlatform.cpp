#include "XercesPlatform.h"

#include <mutex>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XercesVersion.hpp>

#include "platform/os/SharedLibrary.h"

namespace Wicker::AppEngine::detail {

namespace {
static_assert(XERCES_VERSION_MAJOR == 3 && XERCES_VERSION_MINOR == 2, "the library's names below are of 3.2");
constexpr const char* kLibrary = "libxerces-c-3.2.so";

std::once_flag gStarted;
bool gInitialized = false;
xercesc::MemoryManager* gMemoryManager = nullptr;
xercesc::XMLTransService* gTransService = nullptr;

/// Shuts the library down when the module unloads, after every parser of
/// the module is gone. The library counts its starts, so another user of it
/// in the same process keeps its own.
struct CXercesShutdown {
  ~CXercesShutdown() {
    if (gInitialized)
      xercesc::XMLPlatformUtils::Terminate();
  }
} gShutdown;

template <class T> T* Variable(const char* name) {
  auto* slot = static_cast<T**>(platform::os::loadedLibrarySymbol(kLibrary, name));
  return slot != nullptr ? *slot : nullptr;
}
} // namespace

void EnsureXercesInitialized() {
  std::call_once(gStarted, [] {
    // Any exception, not only the library's XMLException: naming its type
    // would tie the module to the library's type information at load.
    try {
      xercesc::XMLPlatformUtils::Initialize("en_US");
    } catch (...) {
      return;
    }
    gInitialized = true;
    // Both are set by the first start in the process and kept until the
    // last Terminate, which is the module's own at the earliest.
    gMemoryManager = Variable<xercesc::MemoryManager>("_ZN11xercesc_3_216XMLPlatformUtils15fgMemoryManagerE");
    gTransService = Variable<xercesc::XMLTransService>("_ZN11xercesc_3_216XMLPlatformUtils14fgTransServiceE");
  });
}

xercesc::MemoryManager* XercesMemoryManager() {
  return gMemoryManager;
}

xercesc::XMLTransService* XercesTransService() {
  return gTransService;
}

} // namespace Wicker::AppEngine::detail
