// MIDI learn in wrenfold.so through the test host under a private X server:
// a right click in the editor opens the first input's MIDI menu (kept as
// screenshots/wrenfold-midi-menu.png), "MIDI Learn" clicked in it, the next
// controller the host sends through effProcessEvents is learned, and from
// then on that controller moves the parameter, which it did not before,
// also in a new instance given the plug-in's state.
#include "PrivateConfigFolder.h"
#include "XvfbFixture.h"

#include <platform/vst2/MidiEventBlock.h>
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-midi-learn-config");

constexpr int kWidth = 220;
constexpr int kHeight = 100;
constexpr std::uint32_t kGrey = 0x808080;

// The settings dialog's window and an input's set-up window, as laid out.
constexpr int kDialogWidth = 718, kDialogHeight = 579;
constexpr int kCancelX = 678, kCancelY = 561;
constexpr int kSetupWidth = 222, kSetupHeight = 315;
// The right click near the editor's corner, and the control's menu that
// opens at the pointer: a point inside its first entry and its rows.
constexpr int kClickX = 2, kClickY = 2;
constexpr int kInMenu = kClickX + 12;
constexpr int kMenuX = kClickX + 20, kControlSettingsY = kClickY + 73, kAllControlsY = kClickY + 94;

/// wrenfold.so in a plug-in folder of its own whose default skin opens the
/// first input's MIDI menu on a right click.
const std::string& modulePath() {
  static const std::string path = [] {
    const fs::path folder = fs::path(WRENFOLD_MIDI_LEARN_FOLDER);
    const fs::path built = fs::path(WRENFOLD_MODULE);
    const fs::path builtData = built.parent_path() / "wrenfold data";
    fs::remove_all(folder);
    fs::create_directories(folder / "wrenfold data" / "Skins");
    fs::create_hard_link(built, folder / "wrenfold.so");
    for (const char* entry : {"Model", "Presets"})
      if (fs::exists(builtData / entry))
        fs::create_symlink(builtData / entry, folder / "wrenfold data" / entry);
    fs::copy_file(fs::path(LMX_EDITOR_SKINS) / "midilearn-default.xml",
                  folder / "wrenfold data" / "Skins" / "default.xml");
    return (folder / "wrenfold.so").string();
  }();
  return path;
}

// The test's own connections look at windows of the editor's that may go
// between two requests (a menu closing while the tree is walked); Xlib's
// default handler would end the process then, with the editor's UI thread
// still running. Installed before any module loads, so the module's handler,
// which passes other connections' errors on, chains to it.
int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}
[[maybe_unused]] const XErrorHandler kPreviousXErrorHandler = XSetErrorHandler(&ignoreXErrors);

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

/// The screen as it shows around a window (menus on top included): a
/// window's own image leaves what covers it undefined.
bool screenAround(unsigned long window, int width, int height, Capture& out) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    return false;
  int x = 0, y = 0;
  Window child = 0;
  bool ok = XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child) != 0;
  XImage* image = ok ? XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), AllPlanes, ZPixmap)
                     : nullptr;
  if (image != nullptr) {
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        out.pixels[static_cast<std::size_t>(row * width + column)] =
            static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu) | 0xFF000000u;
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return image != nullptr;
}

/// A mapped window under the root of that size (0 when there is none):
/// the windows the editor opens besides its own.
unsigned long mappedTopLevel(int width, int height) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr)
    return 0;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  unsigned long found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable && a.width == width &&
          a.height == height)
        found = children[i];
    }
    if (children != nullptr)
      XFree(children);
  }
  XCloseDisplay(d);
  return found;
}

/// One control change from a thread of its own, as a host's audio thread
/// sends it.
void sendControlChange(Plugin& p, int channel, int number, int value) {
  std::thread audio([&] {
    platform::vst2::MidiEventBlock block;
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(0xB0 | (channel - 1)), static_cast<std::uint8_t>(number),
                                   static_cast<std::uint8_t>(value)};
    block.add(0, bytes, 3);
    p.sendEvents(block.events());
  });
  audio.join();
}

TEST(WrenfoldMidiLearn, AControllerLearnedThroughTheMenuThenMovesItsParameter) {
  static lmx::peers::XvfbFixture server;
  std::string error;
  ASSERT_TRUE(server.running() || server.start(error)) << error;
  RecordingHost recorder;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  p->setup(48000.0f, 512);
  p->resume();
  ASSERT_GT(p->numParams(), 0);
  auto host = EditorHostWindow::create(kWidth, kHeight, "wrenfold midi learn", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  const unsigned long editor = kids[0];
  Capture c;
  ASSERT_TRUE(waitFor(
      [&] { return host->capture(editor, c) && c.width == kWidth && (c.at(110, 50) & 0xFFFFFF) == kGrey; }, 10s));

  // Controller 21 on channel 3 does not move the first parameter yet.
  p->setParameter(0, 0.5f);
  const float start = p->getParameter(0);
  sendControlChange(*p, 3, 21, 127);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(p->getParameter(0), start);

  // The menu opens at the pointer; its first entry is "MIDI Learn".
  ASSERT_TRUE(host->moveTo(editor, kClickX, kClickY));
  host->click(3);
  Capture menu;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        // Painted: neither the editor's grey nor a blank window.
        return screenAround(host->windowId(), kWidth, kHeight, menu) &&
               (menu.at(kInMenu, kInMenu) & 0xFFFFFF) != kGrey && (menu.at(kInMenu, kInMenu) & 0xFFFFFF) != 0;
      },
      10s))
      << "no menu at the pointer"
      << (fs::create_directories(LMX_SCREENSHOT_DIR),
          EditorHostWindow::writePng(menu, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-midi-menu-missing.png"));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(menu, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-midi-menu.png"));
  ASSERT_TRUE(host->moveTo(host->windowId(), 20, 10));
  host->click(1);
  // The menu goes; learning waits for the next controller.
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        return screenAround(host->windowId(), kWidth, kHeight, menu) && (menu.at(kInMenu, kInMenu) & 0xFFFFFF) == kGrey;
      },
      10s))
      << "the menu stayed";

  // The next controller is learned on the editor's timer; a few sends, since
  // the click and the timer run on the editor's own thread.
  sendControlChange(*p, 3, 21, 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(waitFor(
      [&] {
        sendControlChange(*p, 3, 21, 0);
        const float low = p->getParameter(0);
        sendControlChange(*p, 3, 21, 127);
        return p->getParameter(0) != low;
      },
      10s))
      << "controller 21 on channel 3 never moved the parameter";
  const float low = (sendControlChange(*p, 3, 21, 0), p->getParameter(0));
  const float high = (sendControlChange(*p, 3, 21, 127), p->getParameter(0));
  EXPECT_LT(low, high);
  // Learning goes on until it is chosen again or the editor goes (each
  // controller moved meanwhile is learned on the editor's timer): with the
  // editor closed, the learned controller stays and another does nothing.
  p->closeEditor();
  sendControlChange(*p, 3, 22, 0);
  EXPECT_EQ(p->getParameter(0), high);
  sendControlChange(*p, 3, 21, 0);
  EXPECT_EQ(p->getParameter(0), low);
  sendControlChange(*p, 3, 21, 127);

  // The learned controller travels with the plug-in's state, bank and
  // program chunk alike: a new instance given the chunk follows it, one
  // without does not.
  for (const bool program : {false, true}) {
    SCOPED_TRACE(program ? "program chunk" : "bank chunk");
    const std::vector<std::uint8_t> chunk = p->getChunk(program);
    ASSERT_FALSE(chunk.empty());
    auto fresh = Plugin::load(modulePath(), recorder, error);
    ASSERT_TRUE(fresh) << error;
    fresh->setup(48000.0f, 512);
    fresh->resume();
    fresh->setParameter(0, 0.5f);
    const float before = fresh->getParameter(0);
    sendControlChange(*fresh, 3, 21, 127);
    EXPECT_EQ(fresh->getParameter(0), before) << "learned without the chunk";
    ASSERT_TRUE(fresh->setChunk(chunk, program));
    sendControlChange(*fresh, 3, 21, 0);
    const float restoredLow = fresh->getParameter(0);
    sendControlChange(*fresh, 3, 21, 127);
    const float restoredHigh = fresh->getParameter(0);
    EXPECT_LT(restoredLow, restoredHigh) << "the assignment was lost";
    sendControlChange(*fresh, 3, 22, 0);
    EXPECT_EQ(fresh->getParameter(0), restoredHigh);
    fresh->suspend();
  }
  p->suspend();
}

// "All Controls Settings..." opens the settings dialog on "Control Input"
// over the editor (kept as screenshots/wrenfold-settings-dialog.png), which
// "Cancel" closes; "Control Settings..." opens the control's own window
// (screenshots/wrenfold-control-setup.png), which goes with the editor.
TEST(WrenfoldMidiLearn, TheMenuOpensTheSettingsDialogAndTheControlsWindow) {
  static lmx::peers::XvfbFixture server;
  std::string error;
  ASSERT_TRUE(server.running() || server.start(error)) << error;
  RecordingHost recorder;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  auto host = EditorHostWindow::create(kWidth, kHeight, "wrenfold midi settings", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  const unsigned long editor = kids[0];
  Capture c;
  ASSERT_TRUE(waitFor(
      [&] { return host->capture(editor, c) && c.width == kWidth && (c.at(110, 50) & 0xFFFFFF) == kGrey; }, 10s));
  auto openMenu = [&] {
    // The editor shows again first: a window closed over it leaves its
    // pixels on the screen until the editor repaints, which would pass for
    // the menu before the right click is even taken.
    if (!waitFor(
            [&] {
              host->pump();
              return screenAround(host->windowId(), kWidth, kHeight, c) && (c.at(kInMenu, kInMenu) & 0xFFFFFF) == kGrey;
            },
            10s))
      return false;
    host->moveTo(editor, kClickX, kClickY);
    host->click(3);
    return waitFor(
        [&] {
          host->pump();
          return screenAround(host->windowId(), kWidth, kHeight, c) && (c.at(kInMenu, kInMenu) & 0xFFFFFF) != kGrey &&
                 (c.at(kInMenu, kInMenu) & 0xFFFFFF) != 0;
        },
        10s);
  };

  ASSERT_TRUE(openMenu());
  host->moveTo(host->windowId(), kMenuX, kAllControlsY);
  host->click(1);
  unsigned long dialog = 0;
  ASSERT_TRUE(waitFor([&] { return (dialog = mappedTopLevel(kDialogWidth, kDialogHeight)) != 0; }, 10s))
      << "no settings dialog";
  std::this_thread::sleep_for(300ms);
  Capture shot;
  ASSERT_TRUE(screenAround(dialog, kDialogWidth, kDialogHeight, shot));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-settings-dialog.png"));
  host->moveTo(dialog, kCancelX, kCancelY);
  host->click(1);
  EXPECT_TRUE(waitFor([&] { return mappedTopLevel(kDialogWidth, kDialogHeight) == 0; }, 10s)) << "Cancel left it open";

  // The editor answers again: the control's own window this time.
  ASSERT_TRUE(openMenu());
  host->moveTo(host->windowId(), kMenuX, kControlSettingsY);
  host->click(1);
  unsigned long setup = 0;
  ASSERT_TRUE(waitFor([&] { return (setup = mappedTopLevel(kSetupWidth, kSetupHeight)) != 0; }, 10s))
      << "no set-up window";
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(screenAround(setup, kSetupWidth, kSetupHeight, shot));
  EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-control-setup.png"));
  p->closeEditor();
  EXPECT_TRUE(waitFor([&] { return mappedTopLevel(kSetupWidth, kSetupHeight) == 0; }, 10s))
      << "the set-up window outlived the editor";
}

} // namespace
