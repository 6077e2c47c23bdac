// wrenfold.so's editor menus in the test host under a private X server: a
// skin whose panel is a button bound to the main menu, factory presets made
// from the plug-in's own state with two values of its first parameter. An
// XTest click opens the main menu, "Presets" > "Factory Presets" > "Dark"
// applies that preset (the host reads the new value), and the last entry
// shows the about box, first composed, then, with the factory about skin in
// the data folder, drawn by that skin in a window its "Close" closes. The
// screen with the menus open and both about boxes are kept as
// screenshots/wrenfold-menus.png, wrenfold-about.png, wrenfold-about-skin.png.
#include "PrivateConfigFolder.h"
#include "SelectionPeer.h"
#include "X11DataTestSupport.h"
#include "XvfbFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

// The clipboard reader's connection: to the test's private server, which
// DISPLAY names while the fixture runs.
_XDisplay* platform::gui::test::openTestDisplay() {
  return XOpenDisplay(nullptr);
}

namespace {

namespace fs = std::filesystem;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-menus-config");

constexpr int kWidth = 220;
constexpr int kHeight = 80;
constexpr int kItem = 20;  // a menu item's height
constexpr int kBorder = 1; // above a menu's first item
constexpr float kBright = 0.25f, kDark = 0.75f;
// The factory about skin: its width, ground and margin.
constexpr int kAboutWidth = 380, kAboutMargin = 18;
constexpr std::uint32_t kAboutGround = 0x202228;

/// wrenfold.so (hard-linked) with a data folder of its own: the build's
/// model files, a copy of its preferences (the menus save them), the menu
/// fixture as the default skin and an empty factory presets folder.
const std::string& modulePath() {
  static const std::string path = [] {
    const fs::path folder = fs::path(WRENFOLD_MENUS_FOLDER);
    const fs::path built = fs::path(WRENFOLD_MODULE);
    const fs::path builtData = built.parent_path() / "wrenfold data";
    fs::remove_all(folder);
    fs::create_directories(folder / "wrenfold data" / "Skins");
    fs::create_directories(folder / "wrenfold data" / "Presets");
    fs::create_hard_link(built, folder / "wrenfold.so");
    if (fs::exists(builtData / "Model"))
      fs::create_symlink(builtData / "Model", folder / "wrenfold data" / "Model");
    if (fs::exists(builtData / "global.pref"))
      fs::copy_file(builtData / "global.pref", folder / "wrenfold data" / "global.pref");
    fs::copy_file(fs::path(LMX_EDITOR_SKINS) / "menus.xml", folder / "wrenfold data" / "Skins" / "default.xml");
    return (folder / "wrenfold.so").string();
  }();
  return path;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

struct STopLevel {
  Window id;
  int x, y, width, height;
};

/// The mapped windows directly under the root, bottom first. The host's
/// connection reads each one's geometry: a menu level closing meanwhile is
/// then just not there, where Xlib's own call would end the process.
std::vector<STopLevel> mappedTopLevels(Display* display, const EditorHostWindow& host) {
  std::vector<STopLevel> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return found;
  for (unsigned i = 0; i < count; ++i) {
    platform::vst2::host::WindowGeometry g;
    if (host.geometry(children[i], g) && g.mapped)
      found.push_back({children[i], g.x, g.y, g.width, g.height});
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

/// The windows mapped since before: the menus' levels and boxes, in
/// stacking order (the newest last).
std::vector<STopLevel> newTopLevels(Display* display, const EditorHostWindow& host,
                                    const std::vector<STopLevel>& before) {
  std::vector<STopLevel> added;
  for (const STopLevel& w : mappedTopLevels(display, host))
    if (std::none_of(before.begin(), before.end(), [&](const STopLevel& b) { return b.id == w.id; }))
      added.push_back(w);
  return added;
}

/// The first parameter that holds both preset values as the host gives
/// them (a continuous one), or -1.
int continuousParam(Plugin& p) {
  for (int i = 0; i < p.numParams(); ++i) {
    p.setParameter(i, kBright);
    const bool bright = std::abs(p.getParameter(i) - kBright) < 0.01f;
    p.setParameter(i, kDark);
    if (bright && std::abs(p.getParameter(i) - kDark) < 0.01f)
      return i;
  }
  return -1;
}

/// The preset file of the plug-in's state with the parameter at value.
void writePreset(const std::string& file, int param, float value) {
  RecordingHost recorder;
  std::string error;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  p->setParameter(param, value);
  const std::vector<std::uint8_t> chunk = p->getChunk(true);
  ASSERT_FALSE(chunk.empty());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

TEST(WrenfoldMenus, APresetChosenFromTheMainMenuChangesTheParametersTheHostReads) {
  lmx::peers::XvfbFixture server;
  std::string error;
  ASSERT_TRUE(server.start(error)) << error;
  const fs::path presets = fs::path(modulePath()).parent_path() / "wrenfold data" / "Presets";
  int param = -1;
  {
    RecordingHost recorder;
    auto p = Plugin::load(modulePath(), recorder, error);
    ASSERT_TRUE(p) << error;
    param = continuousParam(*p);
    ASSERT_GE(param, 0) << "no continuous parameter";
  }
  writePreset((presets / "Bright.preset").string(), param, kBright);
  writePreset((presets / "Dark.preset").string(), param, kDark);

  RecordingHost recorder;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  ASSERT_TRUE(p->hasEditor());
  p->setParameter(param, kBright);
  const float bright = p->getParameter(param);
  auto host = EditorHostWindow::create(kWidth, kHeight, "wrenfold menus", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  Display* peer = XOpenDisplay(server.display().c_str());
  ASSERT_NE(peer, nullptr);
  struct SClose {
    Display* d;
    ~SClose() { XCloseDisplay(d); }
  } closePeer{peer};
  ASSERT_TRUE(p->openEditor(host->windowId()));
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        Capture c;
        return host->capture(host->windowId(), c) && (c.at(100, 40) & 0xFFFFFFu) == 0xD02020u;
      },
      5s))
      << "the skin did not paint";
  // The host's window and whatever else shows before a menu opens.
  const auto shown = mappedTopLevels(peer, *host);

  // A click on the button: the main menu at the pointer.
  ASSERT_TRUE(host->moveTo(host->windowId(), 100, 40));
  host->click(1);
  // The main menu at the pointer (which, over its first item then, may
  // have opened the sub-menu under it).
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        levels = newTopLevels(peer, *host, shown);
        return !levels.empty();
      },
      5s))
      << "no menu opened";
  const STopLevel main = levels[0];
  EXPECT_EQ(main.x, 100);
  EXPECT_EQ(main.y, 40);
  // Pointing at an item with a sub-menu opens it; "Presets" (the first)
  // opens one at the top, whose first entry is "Factory Presets".
  const auto openItem = [&](STopLevel menu, int index, std::size_t expectLevels) {
    host->moveTo(menu.id, 20, kBorder + index * kItem + kItem / 2);
    return waitFor(
        [&] {
          host->pump();
          levels = newTopLevels(peer, *host, shown);
          return levels.size() == expectLevels && levels.back().y <= menu.y + index * kItem + kBorder;
        },
        5s);
  };
  ASSERT_TRUE(openItem(main, 0, 2)) << "no presets sub-menu";
  ASSERT_TRUE(openItem(levels[1], 0, 3)) << "no factory presets sub-menu";
  // Onto "Dark", highlighted in the screenshot.
  host->moveTo(levels[2].id, 20, kBorder + kItem + kItem / 2);
  std::this_thread::sleep_for(300ms);
  int right = 0, bottom = 0;
  for (const STopLevel& w : levels) {
    right = std::max(right, w.x + w.width);
    bottom = std::max(bottom, w.y + w.height);
  }
  Capture screen;
  ASSERT_TRUE(host->capture(DefaultRootWindow(peer), screen));
  Capture shot;
  shot.width = std::min(screen.width, right + 10);
  shot.height = std::min(screen.height, std::max(bottom, kHeight) + 10);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels.push_back(screen.at(x, y));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-menus.png"));
  host->click(1);
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        return newTopLevels(peer, *host, shown).empty();
      },
      5s))
      << "the menu stayed open";
  EXPECT_TRUE(waitFor([&] { return std::abs(p->getParameter(param) - bright) > 0.1f; }, 5s));
  const float dark = p->getParameter(param);
  EXPECT_NEAR(dark, kDark, 0.02f) << "the host reads the preset's value";

  // Copy and Paste of the presets menu, through the CLIPBOARD selection:
  // the copied state comes back after the host changed the parameter.
  // Below "Factory Presets", "MIDI Program Change" and the four file
  // commands, each group after a separator.
  constexpr int kSeparator = 7;
  const int copyY = kBorder + kItem + kSeparator + kItem + kSeparator + 4 * kItem + kSeparator + kItem / 2;
  const auto choosePresetsEntry = [&](int y) {
    if (!host->moveTo(host->windowId(), 100, 40))
      return false;
    host->click(1);
    if (!waitFor(
            [&] {
              host->pump();
              levels = newTopLevels(peer, *host, shown);
              return !levels.empty();
            },
            5s))
      return false;
    if (!openItem(levels[0], 0, 2))
      return false;
    host->moveTo(levels[1].id, 20, y);
    std::this_thread::sleep_for(300ms);
    host->click(1);
    return waitFor(
        [&] {
          host->pump();
          return newTopLevels(peer, *host, shown).empty();
        },
        5s);
  };
  const Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  const Window ownerBefore = XGetSelectionOwner(peer, clipboard);
  platform::gui::test::SelectionPeer reader;
  ASSERT_TRUE(reader.ok());
  ASSERT_TRUE(choosePresetsEntry(copyY)) << "Copy";
  // Copy empties the clipboard (taking it over) before it reads the state
  // and offers it: only the preset among the targets shows the state read,
  // so the host's change below cannot reach the copy.
  EXPECT_TRUE(waitFor(
      [&] {
        host->pump();
        const std::vector<std::string> targets = reader.targets().get();
        return std::any_of(targets.begin(), targets.end(),
                           [](const std::string& t) { return t.find("Preset_") != std::string::npos; });
      },
      5s))
      << "no preset offered on CLIPBOARD after Copy";
  const Window owner = XGetSelectionOwner(peer, clipboard);
  EXPECT_TRUE(owner != None && owner != ownerBefore) << "the editor owns the CLIPBOARD selection";
  p->setParameter(param, kBright);
  ASSERT_NEAR(p->getParameter(param), bright, 0.001f);
  ASSERT_TRUE(choosePresetsEntry(copyY + kItem)) << "Paste";
  EXPECT_TRUE(waitFor([&] { return std::abs(p->getParameter(param) - dark) < 0.001f; }, 5s))
      << "the pasted preset's value: " << p->getParameter(param);

  // The last entry of the main menu: the about box.
  ASSERT_TRUE(host->moveTo(host->windowId(), 100, 40));
  host->click(1);
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        levels = newTopLevels(peer, *host, shown);
        return !levels.empty();
      },
      5s));
  const STopLevel menu = levels[0];
  host->moveTo(menu.id, 20, menu.height - kBorder - kItem / 2);
  // The menu takes the release once it has seen the pointer arrive.
  std::this_thread::sleep_for(300ms);
  host->click(1);
  std::vector<STopLevel> boxes;
  const bool boxShown = waitFor(
      [&] {
        host->pump();
        boxes = newTopLevels(peer, *host, shown);
        return boxes.size() == 1 && boxes[0].id != menu.id;
      },
      5s);
  ASSERT_TRUE(boxShown) << "no about box";
  std::this_thread::sleep_for(300ms);
  Capture about;
  ASSERT_TRUE(host->capture(boxes[0].id, about));
  EXPECT_TRUE(EditorHostWindow::writePng(about, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-about.png"));
  EXPECT_GT(about.width, 100);
  // Closed with its key.
  host->key("Return");
  EXPECT_TRUE(waitFor(
      [&] {
        host->pump();
        return newTopLevels(peer, *host, shown).empty();
      },
      5s))
      << "the about box stayed open";

  // With the factory about skin in the data folder the entry opens it in a
  // window of its own, which its "Close" button closes.
  const fs::path aboutSkin = fs::path(modulePath()).parent_path() / "wrenfold data" / "About" / "about.xml";
  fs::create_directories(aboutSkin.parent_path());
  fs::copy_file(fs::path(WRENFOLD_MODULE).parent_path() / "wrenfold data" / "About" / "about.xml", aboutSkin,
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(host->moveTo(host->windowId(), 100, 40));
  host->click(1);
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        levels = newTopLevels(peer, *host, shown);
        return !levels.empty();
      },
      5s));
  const STopLevel aboutMenu = levels[0];
  host->moveTo(aboutMenu.id, 20, aboutMenu.height - kBorder - kItem / 2);
  std::this_thread::sleep_for(300ms);
  host->click(1);
  std::vector<STopLevel> windows;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        windows = newTopLevels(peer, *host, shown);
        return windows.size() == 1 && windows[0].id != aboutMenu.id && windows[0].width == kAboutWidth;
      },
      5s))
      << "no about skin window";
  const STopLevel skinWindow = windows[0];
  // Painted: the skin's dark ground at its margin.
  Capture skinShot;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        return host->capture(skinWindow.id, skinShot) && (skinShot.at(4, 4) & 0xFFFFFF) == kAboutGround;
      },
      5s))
      << "the about skin did not paint";
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(host->capture(skinWindow.id, skinShot));
  EXPECT_TRUE(EditorHostWindow::writePng(skinShot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-about-skin.png"));
  EXPECT_GT(skinWindow.height, 150);
  // "Close": the amber button centred in the bottom row.
  host->moveTo(skinWindow.id, kAboutWidth / 2, skinWindow.height - kAboutMargin - 13);
  std::this_thread::sleep_for(200ms);
  host->click(1);
  EXPECT_TRUE(waitFor(
      [&] {
        host->pump();
        return newTopLevels(peer, *host, shown).empty();
      },
      5s))
      << "Close left the about window open";
  p->closeEditor();
}

} // namespace
