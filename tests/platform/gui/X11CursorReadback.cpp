/*
 * Reads the cursor image the X server shows through XFixes, either as it stands or after putting
 * the pointer inside a short-lived window that carries a given cursor.
 */
#include "X11CursorReadback.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace platform::gui::test {

bool ShownCursor::anyVisible() const {
  for (unsigned long p : pixels)
    if ((p >> 24) & 0xFF)
      return true;
  return false;
}

ShownCursor shownCursor(_XDisplay* dpy) {
  XSync(dpy, False);
  ShownCursor shown;
  // Without an image the result keeps its zero size and no pixels.
  if (XFixesCursorImage* image = XFixesGetCursorImage(dpy)) {
    shown = {image->width,
             image->height,
             image->xhot,
             image->yhot,
             {image->pixels, image->pixels + std::size_t(image->width) * std::size_t(image->height)}};
    XFree(image);
  }
  return shown;
}

ShownCursor shownOver(_XDisplay* dpy, unsigned long cursor, int x, int y) {
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  const ::Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, 40, 40, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect, &attrs);
  if (cursor != 0)
    XDefineCursor(dpy, w, ::Cursor(cursor));
  XMapRaised(dpy, w);
  XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, x + 20, y + 20);
  // shownCursor syncs first, so the map and the warp have reached the server before the image is
  // read.
  const ShownCursor shown = shownCursor(dpy);
  XDestroyWindow(dpy, w);
  XSync(dpy, False);
  return shown;
}

} // namespace platform::gui::test
