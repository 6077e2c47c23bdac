/*
 * Prepares the X server, plug-in and window for an editor test; each failure is reported to gtest
 * and comes back as null, so callers must check the pointer before using it.
 */
#include "EditorTestHost.h"

#include <gtest/gtest.h>

#include <thread>

namespace lmx::test {

lmx::peers::XvfbFixture* privateServer(int width, int height) {
  static lmx::peers::XvfbFixture server;
  // The static object outlives a failed start, so the next call tries again.
  if (!server.running()) {
    std::string error;
    if (!server.start(error, width, height)) {
      ADD_FAILURE() << "no private X server: " << error;
      return nullptr;
    }
  }
  return &server;
}

std::unique_ptr<platform::vst2::host::Plugin> loadModule(const char* path, platform::vst2::host::HostHandler& host) {
  std::string error;
  auto plugin = platform::vst2::host::Plugin::load(path, host, error);
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

std::unique_ptr<platform::vst2::host::EditorHostWindow> makeHost(int width, int height, const std::string& title) {
  std::string error;
  auto host = platform::vst2::host::EditorHostWindow::create(width, height, title, error);
  EXPECT_TRUE(host) << error;
  return host;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds step) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(step);
  }
  // The limit can pass during a sleep, and a zero limit skips the loop, so this call catches a
  // condition met since the last poll.
  return done();
}

} // namespace lmx::test
