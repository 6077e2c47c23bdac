#pragma once
// The start every X11 test of an nrv editor window shares: the program's
// private Xvfb (lmx::test::privateServer, EditorTestHost.h), a host's window on it as a VST host would give effEditOpen
// (with XTest where the test drives input), and the nrv UI thread with an X11 back end on a connection of its own. The
// test builds its editor tree on that thread with the host window as parent, finds the editor's window as the host
// window's child, and takes the tree down on the UI thread before the starter goes (which stops the thread, then closes
// the host window).
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include "EditorTestHost.h"

#include <XvfbFixture.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace nrvtest {

/// How a starter opens its host window and UI thread.
struct X11EditorStart {
  X11EditorStart(int width, int height, std::string title, std::string threadName, bool needsXTest = true)
      : width(width), height(height), title(std::move(title)), threadName(std::move(threadName)),
        needsXTest(needsXTest) {}
  int width = 0, height = 0;
  std::string title;      ///< the host window's
  std::string threadName; ///< the UI thread's module name ("<name>-ui")
  bool needsXTest = true; ///< fail the start when the server has no XTEST
  /// Runs on the test's thread once the host window is made and pumped,
  /// before the UI thread's connection opens (keymap changes belong
  /// here); false fails the start.
  std::function<bool(platform::vst2::host::EditorHostWindow&)> beforeUi;
};

class X11EditorHost {
public:
  /// Null with error set when the server, the host window, XTest (if
  /// asked for) or the UI thread cannot be had.
  static std::unique_ptr<X11EditorHost> start(const X11EditorStart& how, std::string& error);
  /// stop(), then the host window goes.
  ~X11EditorHost();
  X11EditorHost(const X11EditorHost&) = delete;
  X11EditorHost& operator=(const X11EditorHost&) = delete;

  lmx::peers::XvfbFixture& server() const { return *mServer; }
  platform::vst2::host::EditorHostWindow& host() const { return *mHost; }
  platform::gui::UiThread& ui() const { return *mUi; }
  /// The UI thread's back end (set on that thread as it opened).
  platform::gui::X11Backend* backend() const { return mBackend; }
  /// The X11 id to parent an editor to.
  unsigned long parent() const { return mHost->windowId(); }

  /// Runs body on the UI thread, waiting at most limit; true when it ran.
  bool onUi(const std::function<void()>& body, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  /// Pumps the host window and polls done every 10 ms until it holds or
  /// limit has passed; done's last answer.
  bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  /// The host window's only child (the editor's window) once there is
  /// one, 0 when none came within limit.
  unsigned long editorWindow(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  /// Stops the UI thread (idempotent); true when it stopped in time.
  bool stop();

private:
  X11EditorHost() = default;
  lmx::peers::XvfbFixture* mServer = nullptr;
  std::unique_ptr<platform::vst2::host::EditorHostWindow> mHost;
  platform::gui::X11Backend* mBackend = nullptr;
  std::unique_ptr<platform::gui::UiThread> mUi;
};

} // namespace nrvtest
