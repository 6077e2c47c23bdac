#include "XercesPlatform.h"

#include <mutex>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace Wicker::AppEngine::detail {

namespace {
std::once_flag gStarted;
bool gInitialized = false;

/// Shuts the library down when the module unloads, after every parser of
/// the module is gone. The library counts its starts, so another user of it
/// in the same process keeps its own.
struct CXercesShutdown {
  ~CXercesShutdown() {
    if (gInitialized)
      xercesc::XMLPlatformUtils::Terminate();
  }
} gShutdown;
} // namespace

void EnsureXercesInitialized() {
  std::call_once(gStarted, [] {
    try {
      xercesc::XMLPlatformUtils::Initialize("en_US");
      gInitialized = true;
    } catch (const xercesc::XMLException&) {
    }
  });
}

} // namespace Wicker::AppEngine::detail
