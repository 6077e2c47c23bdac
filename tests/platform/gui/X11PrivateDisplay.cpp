// openTestDisplay() over the program's private Xvfb of X11TestSupport, for
// test programs that run the clipboard's second client beside the X11 back
// end (one server for both).
#include "X11DataTestSupport.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace platform::gui::test {

namespace {

// Requests on windows that went away (a peer gone mid-transfer) are expected
// here. Installed before any module loads, so the module's handler, which
// passes other connections' errors on, chains to it.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}
const auto kPreviousHandler = XSetErrorHandler(&ignoreErrors);

} // namespace

_XDisplay* openTestDisplay() {
  (void)kPreviousHandler;
  lmx::peers::XvfbFixture* server = privateServer();
  if (server == nullptr)
    return nullptr;
  Display* dpy = XOpenDisplay(server->display().c_str());
  if (dpy == nullptr)
    ADD_FAILURE() << "cannot open " << server->display();
  return dpy;
}

} // namespace platform::gui::test
