// Shared set-up of the X11 back-end tests: one private X server per test
// program, a started UI thread on the X11 back end, and the memory back end's
// render of the same scene for comparison.
#pragma once

#include "probe/ProbeScene.h"

#include <EditorTestHost.h>
#include <XvfbFixture.h>
#include <XvfbProcess.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gui::test {

/// The program's Xvfb, started on first use; nullptr (with a test failure)
/// when it cannot start. The one every test program's editor tests share.
using lmx::test::privateServer;

/// A second private Xvfb with screens of its own (e.g. "640x480x24",
/// "320x240x16"), for parents of other depths and visuals. It leaves $DISPLAY
/// alone: connect to display() by name.
class ScreensServer {
public:
  explicit ScreensServer(std::vector<std::string> screens);
  ~ScreensServer();
  ScreensServer(const ScreensServer&) = delete;
  ScreensServer& operator=(const ScreensServer&) = delete;
  /// Empty when the server did not start (a test failure is added).
  const std::string& display() const { return mServer.display; }

private:
  lmx::peers::XvfbProcess mServer;
};

/// A UI thread of its own on the X11 back end.
class X11Ui {
public:
  explicit X11Ui(X11Options options = {});
  ~X11Ui();
  UiThread* ui() { return mUi.get(); }
  /// The back end; use it on the UI thread only (inside run()).
  X11Backend& backend() { return *mBackend; }
  /// Runs body on the UI thread and waits (10 s).
  bool run(const std::function<void()>& body);
  /// Stops the thread (its windows go).
  void stop();

private:
  X11Backend* mBackend = nullptr;
  std::unique_ptr<UiThread> mUi;
};

/// The memory back end's pixels of the probe scene at a pixel factor, after
/// edit (if any) ran on the built scene.
SharedImage memoryRender(int pixelFactor, const std::function<void(probe::Scene&)>& edit = {});

/// Polls the capture of window until it equals expected byte for byte (or
/// limit passes); the last capture and a description of the first differences.
bool waitForPixels(platform::vst2::host::EditorHostWindow& host, unsigned long window, const SharedImage& expected,
                   std::string& difference, std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

/// Waits until pred() holds (polling), at most limit.
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

} // namespace platform::gui::test
