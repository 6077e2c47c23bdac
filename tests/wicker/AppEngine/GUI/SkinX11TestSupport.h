// What the skin tests under the program's private X server share: a client
// connection and a UI thread on the X11 back end, a host window with a skin
// widget inside, and the window's pixels read back as another client sees
// them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <platform/gui/SharedImage.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/GUI/CWindow.h"

struct _XDisplay;

namespace Wicker::AppEngine::Testing {

/// A connection of the tests' own (`peer`) to an X server, closed at the
/// end.
struct SX11Connection {
  _XDisplay* peer = nullptr;

  /// Connects to the display of that name, or without one to the program's
  /// private X server (started on first use); false when it cannot.
  bool Connect(const char* displayName = nullptr);

  SX11Connection() = default;
  SX11Connection(const SX11Connection&) = delete;
  SX11Connection& operator=(const SX11Connection&) = delete;
  ~SX11Connection();
};

/// A connection to the private X server and a UI thread whose X11 back end
/// talks to the same server. The UI thread stops before the connection
/// closes.
struct SX11Session : SX11Connection {
  platform::gui::X11Backend* backend = nullptr;
  std::unique_ptr<platform::gui::UiThread> ui;
  /// The back end's error when it did not open.
  std::string error;

  /// Opens both; false when the server or the back end cannot start.
  bool Start(const char* threadName);
  /// Runs f on the UI thread and waits for it (up to a minute).
  template <class F> bool On(F f) { return ui->callFromHost(f, std::chrono::milliseconds(60000)); }
  /// The X window of a toolkit window, read on the UI thread (0 without one).
  unsigned long NativeOf(GUI::IWindow* window);

  ~SX11Session();
};

/// A session with a titled host window and a skin widget in it. Both are
/// destroyed on the UI thread, the window first (it knows its content
/// widget), before the session stops.
struct SX11Scene : SX11Session {
  std::unique_ptr<GUI::CGenericWindow> host;
  std::unique_ptr<CGUISkinWidget> widget;

  /// The host window with the skin widget inside, shown. beforeShow runs
  /// on the UI thread once both are made, before the host shows (a skin
  /// loaded there is laid out before the server maps the window).
  bool MakeHost(int width, int height, const char* title = "Skin widget host",
                const std::function<void()>& beforeShow = {});
  /// The host's X window.
  unsigned long Native() { return NativeOf(host.get()); }
  /// Destroys the window and the widget on the UI thread; the session
  /// keeps running. Idempotent.
  void Close();
  ~SX11Scene();
};

/// Polls every 20 ms, up to 10 s (a loaded machine is slow to map and
/// paint), until ready() holds; true once it does.
bool WaitFor(const std::function<bool()>& ready);

/// True once the window is mapped (viewable) and, for sides > 0, has that
/// size, within 10 s.
bool WaitMapped(_XDisplay* peer, unsigned long window, int width = 0, int height = 0);

/// The pixels (opaque 0xFFRRGGBB) of the window's area of width x height
/// at (left, top), read once; an empty image when it cannot be read.
platform::gui::SharedImage GrabArea(_XDisplay* peer, unsigned long window, int left, int top, int width, int height);

/// The window's pixels (opaque 0xFFRRGGBB) at the first grab for which
/// painted() holds, or the last grab after 10 s; an empty image when the
/// window cannot be read.
platform::gui::SharedImage GrabWindow(_XDisplay* peer, unsigned long window, int width, int height,
                                      const std::function<bool(const platform::gui::SharedImage&)>& painted);

/// A pixel's colour without alpha.
inline std::uint32_t RgbAt(const platform::gui::SharedImage& image, int x, int y) {
  return image.row(y)[x] & 0xFFFFFFu;
}

/// Writes the image as <build>/screenshots/<name>.
bool SaveScreenshot(const platform::gui::SharedImage& image, const std::string& name);

} // namespace Wicker::AppEngine::Testing
