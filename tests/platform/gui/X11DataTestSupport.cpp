#include "X11DataTestSupport.h"

#include <XvfbFixture.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace platform::gui::test {

namespace {

// Requests on windows that went away (a peer gone mid-transfer) are expected
// here; the module's own handler does the same for its connections.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

} // namespace

_XDisplay* openTestDisplay() {
  static lmx::peers::XvfbFixture server;
  static const auto previous = XSetErrorHandler(&ignoreErrors);
  (void)previous;
  if (!server.running()) {
    std::string error;
    if (!server.start(error)) {
      ADD_FAILURE() << "Xvfb: " << error;
      return nullptr;
    }
  }
  Display* dpy = XOpenDisplay(server.display().c_str());
  if (dpy == nullptr)
    ADD_FAILURE() << "cannot open " << server.display();
  return dpy;
}

int mappedTopLevels(_XDisplay* display) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return 0;
  int mapped = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
      ++mapped;
  }
  if (children != nullptr)
    XFree(children);
  return mapped;
}

} // namespace platform::gui::test
