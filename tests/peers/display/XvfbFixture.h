// A private X server for tests that open windows.
#pragma once

#include "XvfbProcess.h"

#include <string>

namespace lmx::peers {

/// Starts Xvfb on a display number the server picks as free, waits until it
/// accepts clients and points $DISPLAY at it; stop() (or the destructor)
/// ends the server and restores $DISPLAY. One per process at a time, on the
/// test's main thread (it changes the environment); the server dies with the
/// program (XvfbProcess.h).
class XvfbFixture {
 public:
  XvfbFixture() = default;
  ~XvfbFixture() { stop(); }
  XvfbFixture(const XvfbFixture&) = delete;
  XvfbFixture& operator=(const XvfbFixture&) = delete;

  /// False with error set when Xvfb is missing or not ready within 10 s.
  /// The screen is width x height pixels.
  bool start(std::string& error, int width = 1280, int height = 1024);
  void stop();
  bool running() const { return mServer.pid > 0; }
  /// ":N" while running.
  const std::string& display() const { return mServer.display; }

private:
  XvfbProcess mServer;
  bool mHadDisplay = false;
  std::string mPreviousDisplay;
};

}  // namespace lmx::peers
