// What the host window's sources share: its state and a trap for the X
// errors of foreign window ids. Internal to platform/vst2.
#pragma once

#include "platform/vst2/host/EditorHostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>

namespace platform::vst2::host {

struct EditorHostWindow::Impl {
  Display* display = nullptr;
  Window window = 0;
  std::vector<ReceivedKey> keys;
  /// Keysyms this host bound to spare keycodes. The display's own keymap
  /// learns of a change only from its MappingNotify, so a release right after
  /// the press must not look the keysym up there (it would bind a second key).
  std::map<KeySym, KeyCode> bound;

  void pump() {
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        continue;
      }
      if ((event.type == KeyPress || event.type == KeyRelease) && event.xkey.window == window)
        keys.push_back({event.xkey.keycode, event.xkey.state, event.type == KeyPress, event.xkey.send_event != 0});
    }
  }

  ~Impl() {
    if (!display) return;
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

/// Catches X errors on the calling thread's requests until untrapErrors(),
/// which syncs, restores the previous handler and answers whether none came.
/// A window id of another client may be gone; that must not end the host.
void trapErrors();
bool untrapErrors(Display* display);

}  // namespace platform::vst2::host
