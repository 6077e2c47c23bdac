// wrenfold.so's factory default skin in the test host as users meet it: on
// the private X server under a real window manager (openbox), the host's
// window moved away from the screen's corner, driven by XTest. The pop-up
// menus (the menu button, the presets button, the name's own menu) and the
// Shape list open at the pointer on the screen; a double click on Delay's
// read-out shows the value box at the pointer, mapped and holding the
// keyboard focus with its text selected, so "12" and Enter give 12.00 ms
// (four times in a row, each one gesture for the host); a click outside the box (the panel, another
// program's window) keeps what was typed, unreadable text changes nothing,
// and a double click on another read-out opens its box at once, each box
// one gesture for the host; a click gives the editor the X focus, so E then
// opens the box at the read-out's corner; the wheel steps the knob under
// the pointer while the focus is elsewhere, also right after the box
// closed; the about box's Close button closes it; the host closing the
// editor (under openbox and without a window manager) ends the gesture of
// an open value box (which goes, writing nothing, and keys typed later
// write nothing), of a drag, of a click held for a double click and of the
// held Bypass button by the time the close returns. Screenshots: screenshots/wrenfold-managed-menu.png,
// -list.png, -value-box.png and -about.png.
#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "PrivateConfigFolder.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Last: its macros would clash with the names above.
#include "XWindowTree.h"

namespace {

using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-managed-config");

// Where the host's window is asked to go: well away from the screen's corner.
constexpr int kHostX = 480, kHostY = 360;

// Host parameter indices.
constexpr int kBypass = 0;
constexpr int kGain = 1;
constexpr int kDelay = 4;

// Where the skin puts things, in units (pixels at 100 %) of the editor.
struct SPoint {
  int x, y;
};
constexpr SPoint kMenuButton{25, 25};
constexpr SPoint kNameButton{80, 25};
constexpr SPoint kPresetsButton{497, 25};
constexpr SPoint kShapeList{560, 265};
constexpr SPoint kGainKnob{54, 128};
constexpr SPoint kDelayKnob{307, 128};
constexpr SPoint kDelayReadout{307, 167};
constexpr SPoint kGainReadout{54, 167};
constexpr SPoint kBypassButton{605, 25};
// The delay section's panel, right of Spread's read-out: nothing to press.
constexpr SPoint kPanel{600, 190};
// The factory about skin's Close button, from the window's bottom centre.
constexpr int kAboutCloseFromBottom = 18 + 13;

/// The factory skin's editor under openbox, its host window moved to
/// (kHostX, kHostY), and a peer connection reading the window tree.
struct SManaged {
  /// Without a window manager when not managed.
  explicit SManaged(bool managed = true) {
    if (managed)
      wm.emplace();
  }
  std::optional<lmx::test::WindowManager> wm;
  lmx::test::EditorInHost e;
  lmx::test::XWindowTree tree;
  int editorX = 0, editorY = 0; // the editor's window on the screen
  std::vector<Window> others;   // the window manager's own popups

  bool open(const char* title) {
    if (wm && !wm->running()) {
      ADD_FAILURE() << "openbox did not start on the private server";
      return false;
    }
    const lmx::test::EditorOpening how{.module = WRENFOLD_MODULE, .title = title, .xtest = true};
    if (!(wm ? lmx::test::openManaged(e, how) : e.open(how)) || !tree.ok())
      return false;
    Display* d = XOpenDisplay(nullptr);
    XMoveWindow(d, e.host->windowId(), kHostX, kHostY);
    XCloseDisplay(d);
    const bool moved = waitFor(
        [&] {
          pump();
          return tree.position(e.child, editorX, editorY) && editorX >= kHostX && editorY >= kHostY;
        },
        5s);
    if (!moved) {
      ADD_FAILURE() << "the host window stayed at " << editorX << ", " << editorY;
      return false;
    }
    // The skin painted: something other than the host's black background.
    Capture c;
    const bool painted = waitFor(
        [&] {
          pump();
          return e.host->capture(e.child, c) && (c.at(245, 49) & 0xFFFFFFu) != 0;
        },
        5s);
    others = popups();
    return painted;
  }
  void pump() { e.host->pump(); }
  void settle(std::chrono::milliseconds time) {
    waitFor(
        [&] {
          pump();
          return false;
        },
        time);
  }
  /// The pointer's place on the screen.
  bool pointer(int& x, int& y) {
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    Display* d = XOpenDisplay(nullptr);
    const bool ok = XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
    XCloseDisplay(d);
    return ok;
  }
  /// Mapped override-redirect windows directly under the screen's root
  /// (menus, lists, the value box), bottom first; not the window manager's.
  std::vector<Window> popups() {
    std::vector<Window> found;
    for (Window w : tree.children(tree.root())) {
      XWindowAttributes a{};
      if (std::find(others.begin(), others.end(), w) == others.end() && tree.attributes(w, a) && a.override_redirect &&
          a.map_state == IsViewable)
        found.push_back(w);
    }
    return found;
  }
  Window focus() {
    Display* d = XOpenDisplay(nullptr);
    Window f = 0;
    int revert = 0;
    XGetInputFocus(d, &f, &revert);
    XCloseDisplay(d);
    return f;
  }
  /// Gives the X keyboard focus to a window outside the editor.
  void focusOn(Window w) {
    Display* d = XOpenDisplay(nullptr);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
  }
  /// The host calls that edit a parameter, in order: "begin", "automate", "end".
  std::vector<std::string> edits(int index) {
    std::vector<std::string> seen;
    for (const auto& call : e.recorder.calls())
      if (call.index == index && call.opcode == audioMasterBeginEdit)
        seen.push_back("begin");
      else if (call.index == index && call.opcode == audioMasterAutomate)
        seen.push_back("automate");
      else if (call.index == index && call.opcode == audioMasterEndEdit)
        seen.push_back("end");
    return seen;
  }
  /// The parameter's edits once an end has reached the host (5 s at most).
  std::vector<std::string> endedEdits(int index) {
    waitFor(
        [&] {
          pump();
          const auto seen = edits(index);
          return std::count(seen.begin(), seen.end(), "end") >= 1;
        },
        5s);
    pump();
    return edits(index);
  }
  /// Waits until no client holds the pointer grabbed (a popup's grab, the
  /// window manager's on a press): a press made now is no part of one.
  bool pointerFree() {
    Display* d = XOpenDisplay(nullptr);
    const bool free = waitFor(
        [&] {
          pump();
          if (XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime) != GrabSuccess)
            return false;
          XUngrabPointer(d, CurrentTime);
          XSync(d, False);
          return true;
        },
        10s);
    XCloseDisplay(d);
    return free;
  }
  /// One double click at a point of the editor, made once no grab holds
  /// the pointer; the value box it opened, 0 when none showed.
  Window doubleClickForBox(SPoint at) {
    if (!e.host->moveTo(e.child, at.x, at.y) || !pointerFree())
      return 0;
    e.host->doubleClick(1);
    std::vector<Window> shown;
    waitFor(
        [&] {
          pump();
          shown = popups();
          return shown.size() == 1;
        },
        20s);
    return shown.size() == 1 ? shown.front() : 0;
  }
  /// Escape until no popup shows (a sub-menu the pointer opened closes
  /// first): the keys reach an open menu; true once none shows.
  bool escapeAll() {
    for (int i = 0; i < 4 && !popups().empty(); ++i) {
      e.host->key("Escape");
      waitFor(
          [&] {
            pump();
            return popups().empty();
          },
          1s);
    }
    return popups().empty();
  }
  /// The screen around the editor and the popup, as a screenshot.
  void shoot(Window popup, const std::string& name) {
    Capture screen;
    if (!e.host->capture(tree.root(), screen))
      return;
    int px = editorX, py = editorY;
    tree.position(popup, px, py);
    XWindowAttributes a{};
    tree.attributes(popup, a);
    const int left = std::max(0, std::min(editorX, px) - 10), top = std::max(0, std::min(editorY, py) - 10);
    const int right = std::min(screen.width, std::max(editorX + 640, px + a.width) + 10);
    const int bottom = std::min(screen.height, std::max(editorY + 342, py + a.height) + 10);
    Capture shot;
    shot.width = right - left;
    shot.height = bottom - top;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        shot.pixels.push_back(screen.at(x, y));
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
  }
};

TEST(WrenfoldManagedEditor, MenusAndTheShapeListOpenAtThePointer) {
  ASSERT_TRUE(lmx::test::privateServer());
  SManaged m;
  ASSERT_TRUE(m.open("wrenfold menus under openbox"));
  struct SCase {
    const char* what;
    SPoint at;
    const char* shot; // nullptr: none
  };
  const SCase cases[] = {{"the main menu", kMenuButton, "wrenfold-managed-menu.png"},
                         {"the presets menu", kPresetsButton, nullptr},
                         {"the name's menu", kNameButton, nullptr},
                         {"the Shape list", kShapeList, "wrenfold-managed-list.png"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(m.popups().empty());
    ASSERT_TRUE(m.e.host->moveTo(m.e.child, c.at.x, c.at.y));
    m.settle(100ms);
    int px = 0, py = 0;
    ASSERT_TRUE(m.pointer(px, py));
    m.e.host->click(1);
    std::vector<Window> shown;
    ASSERT_TRUE(waitFor(
        [&] {
          m.pump();
          shown = m.popups();
          return !shown.empty();
        },
        5s))
        << "nothing opened";
    int x = 0, y = 0;
    ASSERT_TRUE(m.tree.position(shown.front(), x, y));
    EXPECT_LE(std::abs(x - px), 2) << "at " << x << ", " << y << " for the pointer at " << px << ", " << py;
    EXPECT_LE(std::abs(y - py), 2) << "at " << x << ", " << y << " for the pointer at " << px << ", " << py;
    if (c.shot != nullptr) {
      m.settle(300ms);
      m.shoot(shown.front(), c.shot);
    }
    EXPECT_TRUE(m.escapeAll()) << "Escape left it open";
  }
  m.e.plugin->closeEditor();
}

/// One begin first and one end last, whatever the automation between.
void expectOneGesture(const std::vector<std::string>& seen) {
  std::string order;
  for (const std::string& s : seen)
    order += s + " ";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "begin"), 1) << order;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "end"), 1) << order;
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "begin") << order;
  EXPECT_EQ(seen.back(), "end") << order;
}

TEST(WrenfoldManagedEditor, TheValueBoxShowsAtThePointerTakesTheFocusAndATypedValue) {
  ASSERT_TRUE(lmx::test::privateServer());
  SManaged m;
  ASSERT_TRUE(m.open("wrenfold value box under openbox"));
  struct SCase {
    std::vector<std::string> keys;
    const char* shown;
  };
  // Each open selects the whole text: what is typed replaces it.
  const SCase cases[] = {{{"1", "2", "Return"}, "12.00"},
                         {{"7", "Return"}, "7.00"},
                         {{"2", "5", "Return"}, "25.00"},
                         {{"1", "2", "Return"}, "12.00"}};
  bool shot = false;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(m.popups().empty());
    m.e.recorder.clear();
    const Window box = m.doubleClickForBox(kDelayReadout);
    ASSERT_NE(box, 0u) << "no value box shown";
    int px = 0, py = 0;
    ASSERT_TRUE(m.pointer(px, py));
    int x = 0, y = 0;
    ASSERT_TRUE(m.tree.position(box, x, y));
    EXPECT_LE(std::abs(x - px), 2) << "at " << x << ", " << y << " for the pointer at " << px << ", " << py;
    EXPECT_LE(std::abs(y - py), 2) << "at " << x << ", " << y << " for the pointer at " << px << ", " << py;
    // The box takes the focus itself: nobody else gives it.
    EXPECT_TRUE(waitFor(
        [&] {
          m.pump();
          return m.focus() == box;
        },
        3s))
        << "the focus is on " << m.focus() << ", not the box " << box;
    if (!shot) {
      m.settle(200ms);
      m.shoot(box, "wrenfold-managed-value-box.png");
      shot = true;
    }
    for (const std::string& key : c.keys)
      ASSERT_TRUE(m.e.host->key(key));
    EXPECT_TRUE(waitFor([&] { return m.e.plugin->parameterDisplay(kDelay) == c.shown; }, 3s))
        << m.e.plugin->parameterDisplay(kDelay);
    EXPECT_EQ(m.e.plugin->parameterLabel(kDelay), "ms");
    EXPECT_TRUE(waitFor(
        [&] {
          m.pump();
          return m.popups().empty();
        },
        3s))
        << "the box stayed open";
    // The double click and the box are one gesture, also after a box
    // closed by Return: no empty one before it.
    expectOneGesture(m.endedEdits(kDelay));
  }
  m.e.plugin->closeEditor();
}

TEST(WrenfoldManagedEditor, AClickOutsideTheValueBoxKeepsWhatWasTypedAndGoesOnToWhatIsUnderIt) {
  ASSERT_TRUE(lmx::test::privateServer());
  SManaged m;
  ASSERT_TRUE(m.open("wrenfold value box left by a click under openbox"));
  // Another program's window beside the host's, managed by openbox.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 40, 40, 240, 160, 0, 0, 0xFFFFFF);
  XMapWindow(other, elsewhere);
  XSync(other, False);
  ASSERT_TRUE(waitFor(
      [&] {
        m.pump();
        XWindowAttributes a{};
        return m.tree.attributes(elsewhere, a) && a.map_state == IsViewable;
      },
      10s))
      << "the other window was not mapped";
  enum class ELeave { kPanel, kOtherWindow, kNextReadout };
  struct SCase {
    const char* what;
    const char* typed;
    ELeave leave;
    const char* shown; // nullptr: Delay keeps its value
  };
  const SCase cases[] = {{"a click on the panel", "5", ELeave::kPanel, "5.00"},
                         {"a click in another window", "6", ELeave::kOtherWindow, "6.00"},
                         {"unreadable text, a click on the panel", "x", ELeave::kPanel, nullptr},
                         {"a double click on Gain's read-out", "7", ELeave::kNextReadout, "7.00"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(m.popups().empty());
    const std::string before = m.e.plugin->parameterDisplay(kDelay);
    m.e.recorder.clear();
    const Window box = m.doubleClickForBox(kDelayReadout);
    ASSERT_NE(box, 0u) << "no value box shown";
    std::vector<Window> shown;
    ASSERT_TRUE(waitFor(
        [&] {
          m.pump();
          return m.focus() == box;
        },
        5s))
        << "the focus is on " << m.focus() << ", not the box " << box;
    ASSERT_TRUE(m.e.host->key(c.typed));
    Window next = 0;
    switch (c.leave) {
    case ELeave::kPanel:
      ASSERT_TRUE(m.e.host->moveTo(m.e.child, kPanel.x, kPanel.y));
      m.e.host->click(1);
      break;
    case ELeave::kOtherWindow:
      ASSERT_TRUE(m.e.host->moveTo(elsewhere, 120, 80));
      m.e.host->click(1);
      break;
    case ELeave::kNextReadout:
      ASSERT_TRUE(m.e.host->moveTo(m.e.child, kGainReadout.x, kGainReadout.y));
      // One double click: its first press closes Delay's box and counts.
      m.e.host->doubleClick(1);
      EXPECT_TRUE(waitFor(
          [&] {
            m.pump();
            shown = m.popups();
            next = shown.size() == 1 && shown.front() != box ? shown.front() : 0;
            return next != 0;
          },
          10s))
          << "the first double click on Gain's read-out opened no box of its own";
      break;
    }
    if (c.shown != nullptr) {
      EXPECT_TRUE(waitFor([&] { return m.e.plugin->parameterDisplay(kDelay) == c.shown; }, 5s))
          << m.e.plugin->parameterDisplay(kDelay);
    }
    EXPECT_TRUE(waitFor(
        [&] {
          m.pump();
          const std::vector<Window> now = m.popups();
          return std::find(now.begin(), now.end(), box) == now.end();
        },
        5s))
        << "Delay's box stayed open";
    // One gesture for the double click and the box's whole time on the
    // screen: the first press's touch is the box's, no empty one before it.
    const std::vector<std::string> seen = m.endedEdits(kDelay);
    expectOneGesture(seen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "automate") > 0, c.shown != nullptr);
    if (c.shown == nullptr) {
      EXPECT_EQ(m.e.plugin->parameterDisplay(kDelay), before);
    }
    if (next != 0) {
      // Gain's box is left as the user leaves it: a click on the panel,
      // once the box holds the focus (and so the pointer's grab).
      EXPECT_TRUE(waitFor(
          [&] {
            m.pump();
            return m.focus() == next;
          },
          5s))
          << "the focus is on " << m.focus() << ", not Gain's box " << next;
      ASSERT_TRUE(m.e.host->moveTo(m.e.child, kPanel.x, kPanel.y));
      m.e.host->click(1);
      EXPECT_TRUE(waitFor(
          [&] {
            m.pump();
            return m.popups().empty();
          },
          5s))
          << "Gain's box stayed open";
      expectOneGesture(m.endedEdits(kGain));
    }
  }
  XDestroyWindow(other, elsewhere);
  XCloseDisplay(other);
  m.e.plugin->closeEditor();
}

TEST(WrenfoldManagedEditor, TheValueBoxAndEveryGestureEndWithTheEditor) {
  ASSERT_TRUE(lmx::test::privateServer());
  enum class EHeld { kBox, kDrag, kHeldClick, kButton };
  struct SCase {
    const char* what;
    EHeld held;
    int param;
  };
  const SCase cases[] = {{"a value box with a digit typed", EHeld::kBox, kDelay},
                         {"a knob dragged and held", EHeld::kDrag, kDelay},
                         {"a click that changed nothing", EHeld::kHeldClick, kGain},
                         {"the Bypass button held", EHeld::kButton, kBypass}};
  for (const bool managed : {true, false})
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (managed ? ", under openbox" : ", without a window manager"));
      SManaged m(managed);
      ASSERT_TRUE(m.open("wrenfold gestures at the editor's close"));
      m.e.recorder.clear();
      Window box = 0;
      switch (c.held) {
      case EHeld::kBox:
        box = m.doubleClickForBox(kDelayReadout);
        ASSERT_NE(box, 0u) << "no value box shown";
        ASSERT_TRUE(waitFor(
            [&] {
              m.pump();
              return m.focus() == box;
            },
            5s))
            << "the focus is on " << m.focus() << ", not the box " << box;
        ASSERT_TRUE(m.e.host->key("3"));
        m.settle(200ms);
        break;
      case EHeld::kDrag:
        ASSERT_TRUE(m.e.host->moveTo(m.e.child, kDelayKnob.x, kDelayKnob.y));
        ASSERT_TRUE(m.pointerFree());
        m.e.host->press(1);
        for (int dy = 4; dy <= 24; dy += 4)
          ASSERT_TRUE(m.e.host->moveTo(m.e.child, kDelayKnob.x, kDelayKnob.y - dy));
        break;
      case EHeld::kHeldClick:
        ASSERT_TRUE(m.e.host->moveTo(m.e.child, kGainKnob.x, kGainKnob.y));
        ASSERT_TRUE(m.pointerFree());
        m.e.host->click(1);
        break;
      case EHeld::kButton:
        ASSERT_TRUE(m.e.host->moveTo(m.e.child, kBypassButton.x, kBypassButton.y));
        ASSERT_TRUE(m.pointerFree());
        m.e.host->press(1);
        break;
      }
      // The gesture has begun (a drag's has moved the knob too).
      ASSERT_TRUE(waitFor(
          [&] {
            m.pump();
            const auto seen = m.edits(c.param);
            return !seen.empty() && (c.held != EHeld::kDrag || seen.back() == "automate");
          },
          5s))
          << "no gesture began";
      if (c.held == EHeld::kDrag)
        m.settle(300ms); // every step of the drag arrived
      const std::string shown = m.e.plugin->parameterDisplay(c.param);
      m.e.plugin->closeEditor();
      // Ended by the time the close returned, with nothing written by it.
      std::vector<std::string> seen = m.edits(c.param);
      expectOneGesture(seen);
      if (c.held != EHeld::kDrag) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "automate"), 0);
      }
      EXPECT_EQ(m.e.plugin->parameterDisplay(c.param), shown);
      if (box != 0) {
        EXPECT_TRUE(waitFor(
            [&] {
              m.pump();
              const std::vector<Window> now = m.popups();
              return std::find(now.begin(), now.end(), box) == now.end();
            },
            2s))
            << "the box outlived its editor";
      }
      // What the user does afterwards reaches nothing of the closed editor.
      if (c.held == EHeld::kDrag || c.held == EHeld::kButton)
        m.e.host->release(1);
      for (const char* key : {"4", "Return"})
        ASSERT_TRUE(m.e.host->key(key));
      m.settle(800ms);
      EXPECT_EQ(m.edits(c.param), seen);
      EXPECT_EQ(m.e.plugin->parameterDisplay(c.param), shown);
    }
}

TEST(WrenfoldManagedEditor, AClickGivesTheEditorTheKeysAndEOpensTheBoxAtTheReadout) {
  ASSERT_TRUE(lmx::test::privateServer());
  SManaged m;
  ASSERT_TRUE(m.open("wrenfold keys under openbox"));
  ASSERT_TRUE(m.e.host->moveTo(m.e.child, kDelayReadout.x, kDelayReadout.y));
  m.settle(100ms);
  m.e.host->click(1);
  EXPECT_TRUE(waitFor(
      [&] {
        m.pump();
        return m.e.host->focusWithin(m.e.child);
      },
      3s))
      << "the focus is on " << m.focus() << " after a click in the editor " << m.e.child;
  m.settle(100ms);
  ASSERT_TRUE(m.e.host->key("e"));
  std::vector<Window> shown;
  ASSERT_TRUE(waitFor(
      [&] {
        m.pump();
        shown = m.popups();
        return shown.size() == 1;
      },
      5s))
      << "E opened no value box";
  // At the read-out's top left corner on the screen: the read-out is 64 x
  // 18 around its centre.
  int x = 0, y = 0;
  ASSERT_TRUE(m.tree.position(shown.front(), x, y));
  EXPECT_LE(std::abs(x - (m.editorX + kDelayReadout.x - 32)), 2) << x;
  EXPECT_LE(std::abs(y - (m.editorY + kDelayReadout.y - 9)), 2) << y;
  for (const char* key : {"9", "Return"})
    ASSERT_TRUE(m.e.host->key(key));
  EXPECT_TRUE(waitFor([&] { return m.e.plugin->parameterDisplay(kDelay) == "9.00"; }, 3s))
      << m.e.plugin->parameterDisplay(kDelay);
  m.e.plugin->closeEditor();
}

TEST(WrenfoldManagedEditor, TheWheelStepsTheKnobUnderThePointerWhereverTheFocusIs) {
  ASSERT_TRUE(lmx::test::privateServer());
  SManaged m;
  ASSERT_TRUE(m.open("wrenfold wheel under openbox"));
  // The focus on the host's own window, as a window manager leaves it.
  m.focusOn(m.e.host->windowId());
  ASSERT_FALSE(m.e.host->focusWithin(m.e.child));
  struct SCase {
    int param;
    SPoint knob;
  };
  for (const SCase& c : {SCase{kGain, kGainKnob}, SCase{kDelay, kDelayKnob}}) {
    SCOPED_TRACE(c.param);
    ASSERT_TRUE(m.e.host->moveTo(m.e.child, c.knob.x, c.knob.y));
    m.settle(100ms);
    const float before = m.e.plugin->getParameter(c.param);
    m.e.host->wheel(-3);
    EXPECT_TRUE(waitFor(
        [&] {
          m.pump();
          return m.e.plugin->getParameter(c.param) < before;
        },
        3s))
        << "down: " << before << " stayed";
    m.settle(500ms); // every notch arrived
    const float lowered = m.e.plugin->getParameter(c.param);
    m.e.host->wheel(2);
    EXPECT_TRUE(waitFor(
        [&] {
          m.pump();
          return m.e.plugin->getParameter(c.param) > lowered;
        },
        3s))
        << "up: " << lowered << " stayed";
  }
  // Right after the value box closed, without another click.
  const Window box = m.doubleClickForBox(kDelayReadout);
  ASSERT_NE(box, 0u) << "no value box shown";
  ASSERT_TRUE(waitFor(
      [&] {
        m.pump();
        return m.focus() == box;
      },
      5s));
  for (const char* key : {"1", "0", "Return"})
    ASSERT_TRUE(m.e.host->key(key));
  ASSERT_TRUE(waitFor(
      [&] {
        m.pump();
        return m.popups().empty();
      },
      3s));
  ASSERT_TRUE(waitFor([&] { return m.e.plugin->parameterDisplay(kDelay) == "10.00"; }, 3s))
      << m.e.plugin->parameterDisplay(kDelay);
  ASSERT_TRUE(m.e.host->moveTo(m.e.child, kDelayKnob.x, kDelayKnob.y));
  m.settle(100ms);
  const float typed = m.e.plugin->getParameter(kDelay);
  m.e.host->wheel(1);
  EXPECT_TRUE(waitFor(
      [&] {
        m.pump();
        return m.e.plugin->getParameter(kDelay) > typed;
      },
      3s))
      << "after the box: " << typed << " stayed";
  m.e.plugin->closeEditor();
}

TEST(WrenfoldManagedEditor, TheAboutBoxsCloseButtonClosesIt) {
  ASSERT_TRUE(lmx::test::privateServer());
  SManaged m;
  ASSERT_TRUE(m.open("wrenfold about under openbox"));
  const auto before = lmx::test::managedClients();
  // The name's menu: its last entry is "About wrenfold...".
  ASSERT_TRUE(m.e.host->moveTo(m.e.child, kNameButton.x, kNameButton.y));
  m.settle(100ms);
  m.e.host->click(1);
  std::vector<Window> menu;
  ASSERT_TRUE(waitFor(
      [&] {
        m.pump();
        menu = m.popups();
        return menu.size() == 1;
      },
      5s))
      << "no menu";
  XWindowAttributes a{};
  ASSERT_TRUE(m.tree.attributes(menu.front(), a));
  ASSERT_TRUE(m.e.host->moveTo(menu.front(), 20, a.height - 1 - 10));
  m.settle(300ms);
  m.e.host->click(1);
  unsigned long about = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        m.pump();
        for (unsigned long w : lmx::test::managedClients())
          if (std::find(before.begin(), before.end(), w) == before.end())
            about = w;
        lmx::test::ManagedWindow d;
        return about != 0 && lmx::test::describe(about, d) && d.viewable;
      },
      5s))
      << "no about box";
  lmx::test::ManagedWindow box;
  ASSERT_TRUE(lmx::test::describe(about, box));
  m.settle(500ms);
  const int closeX = box.width / 2, closeY = box.height - kAboutCloseFromBottom;
  ASSERT_TRUE(m.e.host->moveTo(about, closeX, closeY));
  m.settle(300ms);
  Capture shot;
  ASSERT_TRUE(m.e.host->capture(about, shot));
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-managed-about.png"));
  m.e.host->click(1);
  EXPECT_TRUE(waitFor(
      [&] {
        m.pump();
        lmx::test::ManagedWindow d;
        return !lmx::test::describe(about, d) || !d.viewable;
      },
      5s))
      << "Close left the about box open";
  m.e.plugin->closeEditor();
}

} // namespace
