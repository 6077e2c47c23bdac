// One private X server for every editor test of this program, started on
// first use and stopped at exit.
#pragma once

#include <string>

#include "XvfbFixture.h"

namespace platform::vst2::host {

/// Null with error set when Xvfb cannot be started.
inline lmx::peers::XvfbFixture* sharedDisplay(std::string& error) {
  static lmx::peers::XvfbFixture server;
  static std::string startError;
  static const bool started = server.start(startError);
  error = startError;
  return started ? &server : nullptr;
}

}  // namespace platform::vst2::host
