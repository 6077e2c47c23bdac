/*
 * Brings up the private server, then openbox if wanted, then an X connection, and opens editors
 * there. The constructor leaves openbox and connection failures for ready() to report, so ready()
 * must pass before a managed open() uses the connection.
 */
#include "WrenfoldEditorFixture.h"

#include "EditorTestHost.h"
#include "ManagedEditor.h"

#include <gtest/gtest.h>

#include <chrono>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace lmx::test {

WrenfoldDisplay::WrenfoldDisplay(bool managed) {
  // The server first: it sets $DISPLAY, which openbox and the connection use.
  mServer = privateServer() != nullptr;
  if (!mServer)
    return;
  if (managed)
    mWm = std::make_unique<WindowManager>();
  mPeer = XOpenDisplay(nullptr);
}

WrenfoldDisplay::~WrenfoldDisplay() {
  // This runs before mWm is destroyed, so the connection closes first.
  if (mPeer != nullptr)
    XCloseDisplay(mPeer);
}

bool WrenfoldDisplay::ready() const {
  if (!mServer)
    return false; // privateServer() said why
  if (mWm && !mWm->running()) {
    ADD_FAILURE() << "openbox did not start on the private server";
    return false;
  }
  if (mPeer == nullptr) {
    ADD_FAILURE() << "no connection to the private server";
    return false;
  }
  return true;
}

bool WrenfoldDisplay::open(EditorInHost& e, const EditorOpening& how, int x, int y,
                           const std::function<bool()>& beforeEditor) const {
  using namespace std::chrono_literals;
  // Here x and y have no effect, and a beforeEditor returning false keeps the editor unopened.
  if (!managed())
    return e.makeHost(how) && (!beforeEditor || beforeEditor()) && e.openEditor();
  if (!openManaged(e, how, beforeEditor))
    return false;
  XMoveWindow(mPeer, e.host->windowId(), x, y);
  // Xlib buffers the move; this sends it before polling starts.
  XSync(mPeer, False);
  if (!waitFor(
          [&] {
            e.host->pump();
            ManagedWindow placed;
            // For (240, 180), a window at (241, 200) passes and one at (240, 179) does not.
            return describe(e.host->windowId(), placed) && placed.x >= x && placed.y >= y;
          },
          5s)) {
    ADD_FAILURE() << "the host window stayed near the origin";
    return false;
  }
  return true;
}

} // namespace lmx::test
