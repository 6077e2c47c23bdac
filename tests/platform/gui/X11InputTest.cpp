// Input through the X11 back end: XTest actions on the test host's display
// arrive as the window tree's messages, in order, in window coordinates; and
// the module's X error handler keeps its own errors and passes on the rest.
#include "GuiTestScene.h"
#include "X11TestSupport.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <clocale>
#include <cstring>
#include <thread>
#include <vector>

namespace platform::gui::test {
namespace {

using platform::vst2::host::EditorHostWindow;

// messageName() knows the left and right buttons; the middle ones are named here.
std::string buttonName(std::uint32_t id) {
  return id == msg::kMButtonDown ? "MButtonDown" : id == msg::kMButtonUp ? "MButtonUp" : messageName(id);
}

// A root of the probe's size whose handler writes the input messages down.
struct LoggedRoot {
  Window* root = nullptr;
  std::uint64_t native = 0;
  std::vector<std::string> log; // UI thread only

  void build(X11Ui& x, std::uint64_t parent) {
    ClassRegistry::add({"LmxX11Input", cs::kDblClks, 0xFF000000u});
    CreateParams p;
    p.className = "LmxX11Input";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, probe::kWidth, probe::kHeight);
    p.nativeParent = parent;
    p.proc = [this](Window& w, const Msg& m) {
      char line[64];
      switch (m.id) {
      case msg::kLButtonDown:
      case msg::kLButtonUp:
      case msg::kLButtonDblClk:
      case msg::kMButtonDown:
      case msg::kMButtonUp:
      case msg::kRButtonDown:
      case msg::kRButtonUp:
        std::snprintf(line, sizeof line, "%s %d,%d", buttonName(m.id).c_str(), lParamX(m.lParam), lParamY(m.lParam));
        log.push_back(line);
        if (m.id == msg::kLButtonDown)
          w.setCapture();
        if (m.id == msg::kLButtonUp)
          w.thread().tree().releaseCapture();
        break;
      case msg::kMouseWheel:
        log.push_back("MouseWheel " + std::to_string(wheelDelta(m.wParam)));
        break;
      case msg::kChar:
        log.push_back("Char " + std::to_string(m.wParam));
        break;
      case msg::kKeyDown:
        log.push_back("KeyDown " + std::to_string(m.wParam));
        break;
      default:
        break;
      }
      return w.defaultProc(m);
    };
    root = Window::create(*x.ui(), p);
    native = root ? x.backend().nativeWindow(root->handle()) : 0;
  }
};

struct Action {
  const char* name;
  std::function<void(EditorHostWindow&, unsigned long)> act;
  std::vector<std::string> expected;
};

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v)
    s += e + "; ";
  return s;
}

TEST(X11Input, XTestActionsArriveAsMessagesInWindowCoordinates) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "x11 input test", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  // Bound before the window connects: no keymap change while keys are typed.
  ASSERT_TRUE(host->bindKey("Multi_key"));
  // Compose sequences come from the locale's table.
  const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  X11Ui x;
  LoggedRoot r;
  ASSERT_TRUE(x.run([&] { r.build(x, host->windowId()); }));
  ASSERT_NE(r.native, 0u);
  const Action actions[] = {
      {"left click",
       [](EditorHostWindow& h, unsigned long w) { h.moveTo(w, 50, 40), h.click(1); },
       {"LButtonDown 50,40", "LButtonUp 50,40"}},
      {"middle click",
       [](EditorHostWindow& h, unsigned long w) { h.moveTo(w, 7, 290), h.click(2); },
       {"MButtonDown 7,290", "MButtonUp 7,290"}},
      {"right click",
       [](EditorHostWindow& h, unsigned long w) { h.moveTo(w, 399, 0), h.click(3); },
       {"RButtonDown 399,0", "RButtonUp 399,0"}},
      {"wheel",
       [](EditorHostWindow& h, unsigned long w) { h.moveTo(w, 100, 100), h.wheel(1), h.wheel(-1); },
       {"MouseWheel 120", "MouseWheel -120"}},
      {"double click",
       [](EditorHostWindow& h, unsigned long w) { h.moveTo(w, 200, 150), h.doubleClick(1); },
       {"LButtonDown 200,150", "LButtonUp 200,150", "LButtonDblClk 200,150", "LButtonUp 200,150"}},
      // Captured while the button is down: the release outside the window
      // comes in its coordinates, past its edge.
      {"drag out and back",
       [](EditorHostWindow& h, unsigned long w) { h.drag(w, 300, 100, 300, 100 + 260); },
       {"LButtonDown 300,100", "LButtonUp 300,360"}},
      {"keys",
       [](EditorHostWindow& h, unsigned long w) { h.moveTo(w, 10, 10), h.click(1), h.key("a"), h.key("Return"); },
       {"LButtonDown 10,10", "LButtonUp 10,10", "KeyDown 65", "Char 97", "KeyDown 13", "Char 13"}},
      // The local input method composes: Multi_key ' e gives one character,
      // é, after the key of the last stroke (as a dead key does on Windows).
      {"compose",
       [](EditorHostWindow& h, unsigned long) { h.key("Multi_key"), h.key("apostrophe"), h.key("e"); },
       {"KeyDown 69", "Char 233"}},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    // Keep clicks of two actions from pairing into a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(kDoubleClickMs + 50));
    ASSERT_TRUE(x.run([&] { r.log.clear(); }));
    a.act(*host, r.native);
    std::vector<std::string> seen;
    waitUntil([&] {
      x.run([&] { seen = r.log; });
      return seen.size() >= a.expected.size();
    });
    EXPECT_EQ(seen, a.expected) << joined(seen);
  }
  x.stop();
  std::setlocale(LC_CTYPE, oldLocale.c_str());
}

// A tool window that follows the pointer while its button is down, as a
// window drag does: the screen point of each move is its client point plus
// the root's place when the move happened. With the root's newest place
// instead, moves queued before the root moved overshoot.
TEST(X11Input, AFastDragOfATopLevelRootEndsWhereThePointerWent) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "x11 drag test", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  const unsigned long screen = DefaultRootWindow(own);
  X11Ui x;
  Window* root = nullptr;
  std::uint64_t native = 0;
  struct {
    bool down = false;
    std::int32_t pointerX = 0, pointerY = 0, left = 0, top = 0;
    int moves = 0;
  } drag;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"LmxX11Drag", 0, 0xFF204060u});
    CreateParams p;
    p.className = "LmxX11Drag";
    p.style = ws::kVisible;
    p.rootKind = RootKind::ToolWindow;
    p.nativeParent = host->windowId();
    p.bounds = Rect::ofSize(200, 150, 100, 60);
    p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
      std::int32_t left = 0, top = 0;
      w.thread().tree().eventOrigin(w, left, top);
      const std::int32_t sx = lParamX(m.lParam) + left, sy = lParamY(m.lParam) + top;
      if (m.id == msg::kLButtonDown) {
        w.setCapture();
        drag = {true, sx, sy, w.bounds().left, w.bounds().top, 0};
      } else if (m.id == msg::kMouseMove && drag.down) {
        ++drag.moves;
        const Rect b = w.bounds();
        w.setBounds(Rect::ofSize(drag.left + sx - drag.pointerX, drag.top + sy - drag.pointerY, b.width(), b.height()));
      } else if (m.id == msg::kLButtonUp) {
        drag.down = false;
        w.thread().tree().releaseCapture();
      }
      return w.defaultProc(m);
    };
    root = Window::create(*x.ui(), p);
    native = root ? x.backend().nativeWindow(root->handle()) : 0;
  }));
  ASSERT_NE(native, 0u);
  const struct {
    const char* name;
    int stepX, stepY, steps;
  } cases[] = {
      {"right and down", 15, 10, 12},
      {"left and up", -9, -7, 20},
      {"one long step", 120, 0, 1},
  };
  int startX = 200, startY = 150;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->moveTo(screen, startX + 10, startY + 10);
    host->press(1);
    ASSERT_TRUE(waitUntil([&] {
      bool down = false;
      x.run([&] { down = drag.down; });
      return down;
    }));
    // Made while the UI thread is busy: every move queues behind the
    // others, placed where the root was before the first of them.
    ASSERT_TRUE(x.run([&] {
      for (int i = 1; i <= c.steps; ++i)
        host->moveTo(screen, startX + 10 + c.stepX * i, startY + 10 + c.stepY * i);
      host->release(1);
    }));
    Rect b;
    ASSERT_TRUE(waitUntil([&] {
      bool down = true;
      x.run([&] { down = drag.down, b = root->bounds(); });
      return !down;
    }));
    startX += c.stepX * c.steps;
    startY += c.stepY * c.steps;
    EXPECT_EQ(b.left, startX);
    EXPECT_EQ(b.top, startY);
    // The X window went there too (no window manager under Xvfb).
    ::Window child = 0;
    int wx = 0, wy = 0;
    ASSERT_TRUE(waitUntil([&] {
      XTranslateCoordinates(own, ::Window(native), screen, 0, 0, &wx, &wy, &child);
      return wx == startX && wy == startY;
    })) << wx
        << "," << wy;
  }
  x.stop();
  XCloseDisplay(own);
}

// A warp moves the real pointer to a client point of the window (an
// embedded root's too, whose bounds are its host's coordinates), and the
// server's move reaches the window at that point.
TEST(X11Input, APointerWarpLandsOnTheClientPointAndItsMoveArrives) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "x11 warp test", error);
  ASSERT_TRUE(host) << error;
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  X11Ui x;
  const struct {
    const char* name;
    RootKind kind;
    Rect bounds;
    std::int32_t childLeft, childTop; // the warped window inside the root
    std::int32_t x, y;
  } cases[] = {
      {"tool window", RootKind::ToolWindow, Rect::ofSize(220, 170, 120, 90), 0, 0, 30, 40},
      {"embedded root", RootKind::Embedded, Rect::ofSize(15, 25, 200, 150), 0, 0, 45, 33},
      {"child of a tool window", RootKind::ToolWindow, Rect::ofSize(90, 60, 120, 90), 20, 30, 5, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window* root = nullptr;
    Window* target = nullptr;
    std::uint64_t native = 0;
    std::vector<std::string> moves;
    bool warped = false;
    ASSERT_TRUE(x.run([&] {
      ClassRegistry::add({"LmxX11Warp", 0, 0xFF406020u});
      CreateParams p;
      p.className = "LmxX11Warp";
      p.style = ws::kVisible;
      p.rootKind = c.kind;
      p.nativeParent = host->windowId();
      p.bounds = c.bounds;
      root = Window::create(*x.ui(), p);
      if (!root)
        return;
      native = x.backend().nativeWindow(root->handle());
      p.parent = root;
      p.style = ws::kVisible | ws::kChild;
      p.bounds = Rect::ofSize(c.childLeft, c.childTop, 60, 50);
      p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
        if (m.id == msg::kMouseMove)
          moves.push_back(std::to_string(lParamX(m.lParam)) + "," + std::to_string(lParamY(m.lParam)));
        return w.defaultProc(m);
      };
      target = Window::create(*x.ui(), p);
    }));
    ASSERT_NE(target, nullptr);
    host->pump();
    ASSERT_TRUE(x.run([&] { warped = target->warpPointer(c.x, c.y); }));
    EXPECT_TRUE(warped);
    const std::string expected = std::to_string(c.x) + "," + std::to_string(c.y);
    std::vector<std::string> seen;
    EXPECT_TRUE(waitUntil([&] {
      x.run([&] { seen = moves; });
      return !seen.empty() && seen.back() == expected;
    })) << joined(seen);
    int wx = 0, wy = 0, px = 0, py = 0, ignored = 0;
    unsigned int mask = 0;
    ::Window child = 0, rootWindow = 0;
    const ::Window screen = DefaultRootWindow(own);
    ASSERT_TRUE(XTranslateCoordinates(own, ::Window(native), screen, 0, 0, &wx, &wy, &child));
    ASSERT_TRUE(XQueryPointer(own, screen, &rootWindow, &child, &px, &py, &ignored, &ignored, &mask));
    EXPECT_EQ(px, wx + c.childLeft + c.x);
    EXPECT_EQ(py, wy + c.childTop + c.y);
    ASSERT_TRUE(x.run([&] { root->destroy(); }));
  }
  x.stop();
  XCloseDisplay(own);
}

// The keys of a compose sequence the input method takes (Multi_key and the
// apostrophe) reach no window and, released, not the host either; the key
// that completes it comes with the composed character, and its press and
// release go on to the host as the window leaves them.
TEST(X11Input, KeysTheInputMethodTookAreReleasedNowhere) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "x11 compose test", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  // Bound before the window connects: no keymap change while keys are typed.
  ASSERT_TRUE(host->bindKey("Multi_key"));
  const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  X11Ui x;
  std::uint64_t native = 0;
  std::vector<std::string> log;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"LmxX11Compose", 0, 0xFF000000u});
    CreateParams p;
    p.className = "LmxX11Compose";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, probe::kWidth, probe::kHeight);
    p.nativeParent = host->windowId();
    p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
      if (m.id == msg::kKeyDown || m.id == msg::kKeyUp || m.id == msg::kChar || m.id == msg::kLButtonUp)
        log.push_back((m.id == msg::kKeyDown ? "KeyDown "
                       : m.id == msg::kKeyUp ? "KeyUp "
                       : m.id == msg::kChar  ? "Char "
                                             : "click ") +
                      std::to_string(m.id == msg::kLButtonUp ? 0 : m.wParam));
      return w.defaultProc(m);
    };
    Window* root = Window::create(*x.ui(), p);
    native = root ? x.backend().nativeWindow(root->handle()) : 0;
  }));
  ASSERT_NE(native, 0u);
  host->moveTo(native, 20, 20);
  host->click(1); // the keyboard focus
  ASSERT_TRUE(waitUntil([&] {
    std::vector<std::string> seen;
    x.run([&] { seen = log; });
    return !seen.empty();
  }));
  ASSERT_TRUE(x.run([&] { log.clear(); }));
  host->takeReceivedKeys();
  host->key("Multi_key");
  host->key("apostrophe");
  host->key("e");
  const std::vector<std::string> expected = {"KeyDown 69", "Char 233", "KeyUp 69"};
  std::vector<std::string> seen;
  waitUntil([&] {
    x.run([&] { seen = log; });
    return seen.size() >= expected.size();
  });
  std::vector<platform::vst2::host::ReceivedKey> keys;
  waitUntil([&] {
    for (const auto& k : host->takeReceivedKeys())
      keys.push_back(k);
    return keys.size() >= 2;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50)); // room for a wrong extra one
  for (const auto& k : host->takeReceivedKeys())
    keys.push_back(k);
  x.run([&] { seen = log; });
  EXPECT_EQ(seen, expected) << joined(seen);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys[0].press);
  EXPECT_FALSE(keys[1].press);
  EXPECT_EQ(keys[0].keycode, keys[1].keycode);
  x.stop();
  std::setlocale(LC_CTYPE, oldLocale.c_str());
}

// A root that takes KeyDown of A and nothing else, as Win32-style windows
// that leave KeyUp to the default do.
TEST(X11Input, KeysNoWindowTakesGoToTheHostWindowAndTheirReleasesFollowThePress) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "x11 input test", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  X11Ui x;
  Window* root = nullptr;
  std::uint64_t native = 0;
  int clicks = 0;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"LmxX11Keys", 0, 0xFF000000u});
    CreateParams p;
    p.className = "LmxX11Keys";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, probe::kWidth, probe::kHeight);
    p.nativeParent = host->windowId();
    p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
      if (m.id == msg::kLButtonUp)
        ++clicks;
      if (m.id == msg::kKeyDown && m.wParam == vk::kA)
        return 0;
      return w.defaultProc(m);
    };
    root = Window::create(*x.ui(), p);
    native = root ? x.backend().nativeWindow(root->handle()) : 0;
  }));
  ASSERT_NE(native, 0u);
  host->moveTo(native, 20, 20);
  host->click(1); // the keyboard focus
  ASSERT_TRUE(waitUntil([&] {
    int n = 0;
    x.run([&] { n = clicks; });
    return n == 1;
  }));
  host->takeReceivedKeys();
  host->key("a");
  host->key("b");
  std::vector<platform::vst2::host::ReceivedKey> keys;
  waitUntil([&] {
    for (const auto& k : host->takeReceivedKeys())
      keys.push_back(k);
    return keys.size() >= 2;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50)); // room for a wrong extra one
  for (const auto& k : host->takeReceivedKeys())
    keys.push_back(k);
  // Only B, pressed and released; A's release stays with the window that took its press.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys[0].press && keys[0].synthetic);
  EXPECT_TRUE(!keys[1].press && keys[1].synthetic);
  EXPECT_EQ(keys[0].keycode, keys[1].keycode);
  std::size_t forwarded = 0;
  ASSERT_TRUE(x.run([&] { forwarded = x.backend().forwardedKeys(); }));
  EXPECT_EQ(forwarded, 2u);
  x.stop();
}

// The test's own handler, for its own connection.
int gForeignErrors = 0;
int countForeign(Display*, XErrorEvent*) {
  ++gForeignErrors;
  return 0;
}

TEST(X11Errors, OursAreSwallowedForeignOnesReachThePreviousHandler) {
  ASSERT_TRUE(privateServer());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  // Installed before the back end opens: the module's handler chains behind it.
  XSetErrorHandler(countForeign);
  X11Ui x;
  // A parent that is gone: BadWindow on the module's connection.
  std::size_t swallowed = 0;
  probe::Scene s;
  ASSERT_TRUE(x.run([&] {
    s = probe::buildScene(*x.ui(), RootKind::Embedded, 0x3FFFFFF0);
    swallowed = x.backend().swallowedErrors();
  }));
  EXPECT_EQ(s.root, nullptr);
  EXPECT_GE(swallowed, 1u);
  EXPECT_EQ(gForeignErrors, 0);
  // An error on the test's own connection still reaches its handler.
  XMapWindow(own, 0x3FFFFFF0);
  XSync(own, False);
  EXPECT_EQ(gForeignErrors, 1);
  x.stop();
  XSetErrorHandler(nullptr);
  XCloseDisplay(own);
}

TEST(X11Scale, XftDpiOfTheResourceManagerGivesTheDisplayScale) {
  ASSERT_TRUE(privateServer());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  const struct {
    const char* resources; // nullptr: no RESOURCE_MANAGER at all
    double scale;
  } cases[] = {
      {nullptr, 1.0},
      {"Xft.dpi:\t144\n", 1.5},
      {"Xft.antialias:\t1\nXft.dpi:\t192\n", 2.0},
      {"Xft.dpi:\tnonsense\n", 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "none");
    if (c.resources)
      XChangeProperty(own, DefaultRootWindow(own), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(c.resources), int(std::strlen(c.resources)));
    else
      XDeleteProperty(own, DefaultRootWindow(own), XA_RESOURCE_MANAGER);
    XSync(own, False);
    EXPECT_DOUBLE_EQ(displayScale(), c.scale);
  }
  XDeleteProperty(own, DefaultRootWindow(own), XA_RESOURCE_MANAGER);
  XCloseDisplay(own);
}

} // namespace
} // namespace platform::gui::test
