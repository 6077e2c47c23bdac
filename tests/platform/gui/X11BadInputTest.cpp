// Outside input the X11 back end must survive: parents of other depths and
// visuals, events for roots already gone, server timestamps that wrap,
// forged ConfigureNotify sizes, the answers to a root's own resizes and a
// server without an input method.
#include "GuiTestScene.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <thread>
#include <vector>

namespace platform::gui::test {
namespace {

using platform::vst2::host::EditorHostWindow;

// A root whose handler writes down clicks and keys; everything else goes to
// the default handling.
struct LoggedRoot {
  Window* root = nullptr;
  std::uint64_t native = 0;
  // The handler appends here on the UI thread, so tests copy or clear it inside x.run instead of
  // touching it from the test thread.
  std::vector<std::string> log; // UI thread only

  // Called inside x.run, because it creates the window and stores the handler. The handler keeps
  // the address of this object, so a LoggedRoot must stay where it is for as long as its root can
  // get messages. A refused parent gives false, with root null and native 0.
  bool build(X11Ui& x, std::uint64_t parent) {
    ClassRegistry::add({"LmxX11BadInput", cs::kDblClks, 0xFF102030u});
    CreateParams p;
    p.className = "LmxX11BadInput";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, probe::kWidth, probe::kHeight);
    p.nativeParent = parent;
    p.proc = [this](Window& w, const Msg& m) {
      switch (m.id) {
      case msg::kLButtonDown:
      case msg::kLButtonUp:
      case msg::kLButtonDblClk:
        // The message's time is logged with its name, so a test can match each line to the
        // timestamp it put into the event it sent.
        log.push_back(messageName(m.id) + " " + std::to_string(m.time));
        break;
      case msg::kKeyDown:
        log.push_back("KeyDown " + std::to_string(m.wParam));
        break;
      case msg::kChar:
        log.push_back("Char " + std::to_string(m.wParam));
        break;
      default:
        break;
      }
      // Logging only observes: logged messages go on to the default handling too, so the root
      // behaves like one without a log.
      return w.defaultProc(m);
    };
    root = Window::create(*x.ui(), p);
    native = root ? x.backend().nativeWindow(root->handle()) : 0;
    return root != nullptr;
  }
};

// The server's pixels of a window as ARGB32 (alpha 0xFF), each channel
// widened from the visual's bits the way the test host's capture does.
std::uint32_t widen(unsigned long pixel, unsigned long mask) {
  // Finds the mask's lowest set bit, then scales the channel to 0..255, rounding to nearest. With
  // mask 0xF800 the shift is 11 and max is 31, so a channel value of 16 becomes (16 * 255 + 15) /
  // 31 = 132. Channels of 8 bits pass unchanged.
  int shift = 0;
  while (mask && !((mask >> shift) & 1))
    ++shift;
  const unsigned long max = mask >> shift;
  const unsigned long v = (pixel & mask) >> shift;
  return std::uint32_t(max == 255 ? v : (v * 255 + max / 2) / max);
}

bool captureArgb(Display* d, ::Window w, int width, int height, std::vector<std::uint32_t>& out) {
  // Null means the server gave no picture. The false that follows makes a polling caller try
  // again.
  XImage* image = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image)
    return false;
  // Rows are packed without padding, width pixels each, which is the layout the expected vector
  // uses, so the two compare with a plain ==.
  out.resize(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
          0xFF000000u | widen(p, image->red_mask) << 16 | widen(p, image->green_mask) << 8 | widen(p, image->blue_mask);
    }
  XDestroyImage(image);
  return true;
}

// What an ARGB pixel becomes on a visual with these masks: each channel cut
// to the mask's bits, then widened again.
std::uint32_t throughVisual(std::uint32_t argb, const Visual* v) {
  // The rounding here must stay the same as in widen, because the test compares for exact
  // equality. For red 0x33 on a 5-bit mask: 51 >> 3 = 6, then (6 * 255 + 15) / 31 = 49, so 0x31 is
  // expected. Masks must have 1 to 8 bits for the shift and the division to hold.
  const unsigned long masks[3] = {v->red_mask, v->green_mask, v->blue_mask};
  std::uint32_t out = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    int bits = 0;
    for (unsigned long m = masks[i]; m; m >>= 1)
      bits += int(m & 1);
    // i = 0, 1, 2 takes the byte at shift 16, 8 and 0, so the masks have to be listed as red,
    // green, blue.
    const std::uint32_t c = (argb >> (16 - 8 * i)) & 0xFF;
    const std::uint32_t cut = c >> (8 - bits);
    const std::uint32_t max = (1u << bits) - 1;
    out |= (bits == 8 ? c : (cut * 255 + max / 2) / max) << (16 - 8 * i);
  }
  return out;
}

// One parent window to embed into. The screen is an index into the list the server was started
// with, and opens says whether building a root in that parent should succeed.
struct ParentCase {
  const char* name;
  int screen;
  int depth;
  int visualClass;
  bool opens;
};

TEST(X11BadInput, ParentsOfOtherDepthsAndVisuals) {
  // The order sets the screen numbers used by the cases: 0 has depth 24, 1 has depth 16, 2 has
  // depth 8. Declared first, the server is also destroyed last, after the objects connected to it.
  ScreensServer server({"640x480x24", "480x360x16", "480x360x8"});
  ASSERT_FALSE(server.display().empty());
  // A connection separate from the back end's, so the parents belong to another client, as a
  // host's window would.
  Display* own = XOpenDisplay(server.display().c_str());
  ASSERT_NE(own, nullptr);
  const ParentCase cases[] = {
      // The parent's own visual, through the generic conversion.
      {"TrueColor 16", 1, 16, TrueColor, true},
      // A TrueColor child of the screen with a colormap of its own.
      {"DirectColor 24", 0, 24, DirectColor, true},
      // Nothing TrueColor on that screen: open answers false.
      {"PseudoColor 8", 2, 8, PseudoColor, false},
  };
  X11Options options;
  options.displayName = server.display();
  X11Ui x(options);
  ASSERT_TRUE(x.ui());
  // Rendered once; each case converts it to the visual its child really got.
  const SharedImage render = memoryRender(1);
  ASSERT_FALSE(render.isEmpty());
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(c.name);
    XVisualInfo info{};
    ASSERT_TRUE(XMatchVisualInfo(own, c.screen, c.depth, c.visualClass, &info));
    XSetWindowAttributes a{};
    // A window whose visual or depth differs from its parent's needs its own colormap and an
    // explicit border pixel. Leaving either at the inherited default makes XCreateWindow fail with
    // BadMatch.
    a.colormap = XCreateColormap(own, RootWindow(own, c.screen), info.visual, AllocNone);
    a.border_pixel = 0;
    a.background_pixel = 0;
    const ::Window parent =
        XCreateWindow(own, RootWindow(own, c.screen), 0, 0, probe::kWidth, probe::kHeight, 0, c.depth, InputOutput,
                      info.visual, CWColormap | CWBorderPixel | CWBackPixel, &a);
    XMapWindow(own, parent);
    // The back end uses another connection, so the parent must exist on the server before its id
    // is handed over.
    XSync(own, False);
    probe::Scene s;
    ASSERT_TRUE(x.run([&] { s = probe::buildScene(*x.ui(), RootKind::Embedded, parent); }));
    EXPECT_EQ(s.root != nullptr, c.opens);
    EXPECT_FALSE(x.ui()->isDead());
    if (s.root) {
      ::Window rootWin = 0, parentWin = 0, *kids = nullptr;
      unsigned int n = 0;
      // The child is looked up through the server, not asked of the back end. The list is
      // allocated by Xlib, hence the XFree once the only id is copied out.
      ASSERT_TRUE(XQueryTree(own, parent, &rootWin, &parentWin, &kids, &n));
      ASSERT_EQ(n, 1u);
      const ::Window child = kids[0];
      XFree(kids);
      XWindowAttributes ca{};
      ASSERT_TRUE(XGetWindowAttributes(own, child, &ca));
      // Holds for the DirectColor parent as well: the child may not simply inherit that visual.
      EXPECT_EQ(ca.visual->c_class, TrueColor);
      // Converted with the child's masks, not the parent's, since the two visuals can differ.
      std::vector<std::uint32_t> expected(std::size_t(render.width()) * std::size_t(render.height()));
      for (int y = 0; y < render.height(); ++y)
        for (int x0 = 0; x0 < render.width(); ++x0)
          expected[std::size_t(y) * std::size_t(render.width()) + std::size_t(x0)] =
              throughVisual(render.pixel(x0, y), ca.visual);
      std::vector<std::uint32_t> seen;
      EXPECT_TRUE(waitUntil([&] {
        return captureArgb(own, child, probe::kWidth, probe::kHeight, seen) && seen == expected;
      })) << "the server's pixels differ from the converted render";
      ASSERT_TRUE(x.run([&] { s.root->destroy(); }));
    }
    XDestroyWindow(own, parent);
    XFreeColormap(own, a.colormap);
    XSync(own, False);
  }
  x.stop();
  XCloseDisplay(own);
}

// Sends a left button event with a timestamp of the caller's choosing, which real input would not
// allow. The position is fixed, so two presses differ in time only. The state field holds the
// buttons before the event, so it is empty for a press and has Button1 for a release.
void sendButton(Display* d, ::Window w, bool press, Time time) {
  XEvent ev{};
  ev.xbutton.type = press ? ButtonPress : ButtonRelease;
  ev.xbutton.display = d;
  ev.xbutton.window = w;
  ev.xbutton.root = DefaultRootWindow(d);
  ev.xbutton.time = time;
  ev.xbutton.x = ev.xbutton.x_root = 30;
  ev.xbutton.y = ev.xbutton.y_root = 20;
  ev.xbutton.state = press ? 0 : Button1Mask;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  XSendEvent(d, w, False, press ? ButtonPressMask : ButtonReleaseMask, &ev);
}

// Only the notification is sent. The window's real size on the server stays as it was, so any
// change of bounds comes from the event alone.
void sendConfigure(Display* d, ::Window w, int width, int height) {
  XEvent ev{};
  ev.xconfigure.type = ConfigureNotify;
  ev.xconfigure.display = d;
  ev.xconfigure.event = w;
  ev.xconfigure.window = w;
  ev.xconfigure.width = width;
  ev.xconfigure.height = height;
  XSendEvent(d, w, False, StructureNotifyMask, &ev);
}

TEST(X11BadInput, EventsForRootsAlreadyGoneAreIgnored) {
  ASSERT_TRUE(privateServer());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "bad input test", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  LoggedRoot gone, kept;
  ASSERT_TRUE(x.run([&] { gone.build(x, host->windowId()), kept.build(x, host->windowId()); }));
  ASSERT_TRUE(gone.root && kept.root);
  // Starts at 1 so that the check for 0 at the end fails if the value was never read.
  std::size_t swallowed = 1;
  // On the UI thread, so nothing is read before the root goes: the server has
  // the events for it queued to our connection when it is destroyed.
  ASSERT_TRUE(x.run([&] {
    sendButton(own, gone.native, true, 1000);
    sendButton(own, gone.native, false, 1010);
    sendConfigure(own, gone.native, 10, 10);
    XSync(own, False);
    gone.root->destroy();
  }));
  // Events still flow to the root that stays.
  sendButton(own, kept.native, true, 2000);
  sendButton(own, kept.native, false, 2010);
  XSync(own, False);
  std::vector<std::string> seen;
  EXPECT_TRUE(waitUntil([&] {
    x.run([&] {
      seen = kept.log;
      swallowed = x.backend().swallowedErrors();
    });
    return seen.size() >= 2;
  }));
  // An exact match: a click meant for the destroyed root, with times 1000 and 1010, would show up
  // here if it were delivered to the wrong window.
  EXPECT_EQ(seen, (std::vector<std::string>{"LButtonDown 2000", "LButtonUp 2010"}));
  EXPECT_TRUE(gone.log.empty());
  EXPECT_EQ(swallowed, 0u);
  EXPECT_FALSE(x.ui()->isDead());
  // Stopped while gone and kept are still alive: they are declared after x, so they would be
  // destroyed before it, and the handlers hold their addresses.
  x.stop();
  XCloseDisplay(own);
}

TEST(X11BadInput, ServerTimestampsThatWrapStillTimeDoubleClicks) {
  ASSERT_TRUE(privateServer());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "bad input test", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  LoggedRoot r;
  ASSERT_TRUE(x.run([&] { r.build(x, host->windowId()); }));
  ASSERT_TRUE(r.root);
  // Server time is a 32-bit millisecond count, so the gap has to be taken modulo 2^32: 0x64 -
  // 0xFFFFFF00 gives 0x164 = 356, and 0x300 - 0xFFFFFF00 gives 0x400 = 1024. Going back from 0x200
  // to 0x100 gives 0xFFFFFF00, a huge gap, so it makes no pair.
  const struct {
    const char* name;
    std::uint32_t first, second;
    bool pairs;
  } cases[] = {
      {"356 ms across the wrap", 0xFFFFFF00u, 0x00000064u, true},
      {"1024 ms across the wrap", 0xFFFFFF00u, 0x00000300u, false},
      {"back in time", 0x00000200u, 0x00000100u, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(x.run([&] { r.log.clear(); }));
    sendButton(own, r.native, true, c.first);
    sendButton(own, r.native, false, c.first);
    sendButton(own, r.native, true, c.second);
    sendButton(own, r.native, false, c.second);
    XSync(own, False);
    std::vector<std::string> seen;
    // The result is not checked, because after a timeout the comparison below fails and prints
    // what did arrive.
    waitUntil([&] {
      x.run([&] { seen = r.log; });
      return seen.size() >= 4;
    });
    const std::string t1 = std::to_string(c.first), t2 = std::to_string(c.second);
    EXPECT_EQ(seen, (std::vector<std::string>{"LButtonDown " + t1, "LButtonUp " + t1,
                                              (c.pairs ? "LButtonDblClk " : "LButtonDown ") + t2, "LButtonUp " + t2}));
    // Ends any pairing before the next case.
    sendButton(own, r.native, true, c.second + 100000);
    sendButton(own, r.native, false, c.second + 100000);
    XSync(own, False);
    // Waits for these two messages as well, the fifth and sixth of the case. If they came after
    // the next case's clear, they would land in its log.
    waitUntil([&] {
      x.run([&] { seen = r.log; });
      return seen.size() >= 6;
    });
  }
  x.stop();
  XCloseDisplay(own);
}

TEST(X11BadInput, ForgedConfigureSizesAreHeldToTheScreen) {
  ASSERT_TRUE(privateServer());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  // Read from the server, so the expected limits follow whatever screen size it was started with.
  const int screenW = DisplayWidth(own, DefaultScreen(own)), screenH = DisplayHeight(own, DefaultScreen(own));
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "bad input test", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  LoggedRoot r;
  ASSERT_TRUE(x.run([&] { r.build(x, host->windowId()); }));
  ASSERT_TRUE(r.root);
  // Each axis is held to 1..screen size separately: 65535x1 loses width only, 0x0 grows to 1x1,
  // and 300x200 passes unchanged.
  const struct {
    int width, height;
    Rect expected;
  } cases[] = {
      {0, 0, Rect::ofSize(0, 0, 1, 1)},
      {65535, 65535, Rect::ofSize(0, 0, screenW, screenH)},
      {300, 200, Rect::ofSize(0, 0, 300, 200)},
      {65535, 1, Rect::ofSize(0, 0, screenW, 1)},
  };
  // The cases share one root, and neighbouring cases expect different bounds, so the wait cannot
  // be satisfied by what the case before left behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    sendConfigure(own, r.native, c.width, c.height);
    XSync(own, False);
    Rect bounds;
    EXPECT_TRUE(waitUntil([&] {
      x.run([&] { bounds = r.root->bounds(); });
      return bounds == c.expected;
    })) << bounds.width()
        << "x" << bounds.height();
  }
  EXPECT_FALSE(x.ui()->isDead());
  x.stop();
  XCloseDisplay(own);
}

TEST(X11BadInput, TwoOwnResizesAnsweredInTurnAreNoResizeFromOutside) {
  ASSERT_TRUE(privateServer());
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "bad input test", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  Window* root = nullptr;
  int sizes = 0; // UI thread only
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"LmxX11Resized", 0, 0xFF102030u});
    CreateParams p;
    p.className = "LmxX11Resized";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, probe::kWidth, probe::kHeight);
    p.nativeParent = host->windowId();
    p.proc = [&](Window& w, const Msg& m) {
      // Counts the size messages, whether they come from the root's own setBounds or from a server
      // notification.
      sizes += m.id == msg::kSize ? 1 : 0;
      return w.defaultProc(m);
    };
    root = Window::create(*x.ui(), p);
  }));
  ASSERT_NE(root, nullptr);
  const std::uint64_t native = x.backend().nativeWindow(root->handle());
  // Both asked before the server's answers are read.
  ASSERT_TRUE(x.run([&] {
    // Drops the sizes counted while the window was created.
    sizes = 0;
    // If the server's answer to this first request were taken for an outside resize, the root
    // would fall back to 120x90 after already being 200x150, and more than two sizes would be
    // counted.
    root->setBounds(Rect::ofSize(0, 0, 120, 90));
    root->setBounds(Rect::ofSize(0, 0, 200, 150));
  }));
  // Asks the server and not the root, whose own bounds say nothing about whether the requests were
  // carried out.
  EXPECT_TRUE(waitUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(own, native, &a) != 0 && a.width == 200 && a.height == 150;
  }));
  // Whatever the UI thread has read by now: the answers change nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Rect bounds;
  int seen = 0;
  ASSERT_TRUE(x.run([&] { bounds = root->bounds(), seen = sizes; }));
  EXPECT_EQ(bounds, Rect::ofSize(0, 0, 200, 150));
  // One size message for each setBounds above, none for the answers.
  EXPECT_EQ(seen, 2) << "the window's own two resizes only";
  x.stop();
  XCloseDisplay(own);
}

TEST(X11BadInput, WithoutAnInputMethodKeysStillArriveUncomposed) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(probe::kWidth, probe::kHeight, "bad input test", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  // Bound before the window connects: no keymap change while keys are typed.
  ASSERT_TRUE(host->bindKey("Multi_key"));
  // Copied into a string, because a later setlocale call may overwrite the storage the returned
  // pointer refers to.
  const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
  // Set before the back end starts. With a UTF-8 locale in place, it is the option below that
  // leaves out the input method.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  X11Options options;
  options.inputMethod = false;
  X11Ui x(options);
  LoggedRoot r;
  ASSERT_TRUE(x.run([&] { r.build(x, host->windowId()); }));
  ASSERT_TRUE(r.root);
  host->moveTo(r.native, 10, 10);
  host->click(1);
  // The click logs a press and a release. Waiting for both before the clear keeps them out of the
  // key log.
  ASSERT_TRUE(waitUntil([&] {
    std::size_t n = 0;
    x.run([&] { n = r.log.size(); });
    return n >= 2;
  }));
  ASSERT_TRUE(x.run([&] { r.log.clear(); }));
  host->key("a");
  // Multi_key names nothing without compose; the apostrophe and the e come as they are.
  host->key("Multi_key"), host->key("apostrophe"), host->key("e");
  // KeyDown carries a key code, 65 for the A key, and Char the character, 97 for a. Composed, the
  // last two keys would give a single é, character 233; here the apostrophe (39) and the e (101)
  // must arrive separately.
  const std::vector<std::string> expected = {"KeyDown 65", "Char 97", "KeyDown 0", "Char 39", "KeyDown 69", "Char 101"};
  std::vector<std::string> seen;
  waitUntil([&] {
    x.run([&] { seen = r.log; });
    return seen.size() >= expected.size();
  });
  EXPECT_EQ(seen, expected);
  x.stop();
  // The locale belongs to the whole process, so tests that run later would otherwise inherit it.
  std::setlocale(LC_CTYPE, oldLocale.c_str());
}

} // namespace
} // namespace platform::gui::test
