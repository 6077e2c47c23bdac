#include "X11DataTestSupport.h"

#include <XvfbFixture.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace platform::gui::test {

_XDisplay* openTestDisplay() {
  static lmx::peers::XvfbFixture server;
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

} // namespace platform::gui::test
