// The XDND client message both sides of a drag send: five longs to one
// window, flushed at once. Internal to the X11 back end.
#pragma once

#include <X11/Xlib.h>

namespace platform::gui::x11 {

inline void sendXdndMessage(Display* dpy, ::Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = dpy;
  ev.xclient.window = to;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  XSendEvent(dpy, to, False, NoEventMask, &ev);
  XFlush(dpy);
}

} // namespace platform::gui::x11
