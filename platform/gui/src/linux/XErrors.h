// The module's X error handling: one handler per module, installed once and
// chained, and the pin that keeps it mapped. Internal to the X11 back end.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace platform::gui::x11 {

/// What the handler reports about an error on one of our connections.
using ErrorSink = std::function<void(const XErrorEvent&)>;
/// Called (on the thread that saw it) when the connection is gone.
using LostSink = std::function<void()>;

/// Registers a connection of this module: its errors go to onError and are
/// swallowed, its I/O failure calls onLost and does not exit the process.
/// Installs the handler when it is not (or no longer) the process's current
/// one, keeping the previous handler for everybody else's errors. Pins the
/// module on the first call. Any thread; the sinks run on the connection's thread.
void adoptDisplay(Display* display, ErrorSink onError, LostSink onLost);
/// The connection is about to close (or is lost): no more routing to it.
void releaseDisplay(Display* display);
/// Whether the module pinned itself (dlopen RTLD_NODELETE of its own file).
bool modulePinned();

} // namespace platform::gui::x11
