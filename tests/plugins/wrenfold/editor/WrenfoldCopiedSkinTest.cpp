// A copy of the factory default skin in the user's skins folder, as a user
// makes one to change it: the build's wrenfold.so in the test host under
// openbox on a private X server, the host window away from the screen's
// origin. The copy carries none of the pictures nor the generic editor
// skin the original finds beside itself ("default/…" and "../Generic
// Editor/Generic Editor.xml" of the factory skins folder); named by the
// state as the preset's own skin, it shows as the original does, and with
// Debian's MaGigaverb (no editor of its own) in the slot the slot's "Show
// Editor" opens the generic editor skin over the plug-in's parameters,
// with no error box. Screenshot: wrenfold-copied-skin-generic-editor.png.
#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "PrivateConfigFolder.h"
#include "SlotChunks.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Module.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using lmx::test::mappedTopLevels;
using lmx::test::newTopLevels;
using lmx::test::STopLevel;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-copied-skin-config");

/// The user's documents, named by the private configuration's
/// user-dirs.dirs before the module first asks for them.
const fs::path& documentsFolder() {
  static const fs::path folder = [] {
    const fs::path documents = fs::path(kConfigFolder) / "Documents";
    fs::create_directories(documents);
    std::ofstream(fs::path(kConfigFolder) / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    return documents;
  }();
  return folder;
}
[[maybe_unused]] const fs::path& kDocuments = documentsFolder();

/// The plug-in's user skins folder ("Skins" beside its "Presets" in the
/// user's documents, made when the module starts); empty while there is none.
fs::path userSkinsFolder() {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(documentsFolder(), error); it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_directory() && it->path().filename() == "Skins" &&
        fs::is_directory(it->path().parent_path() / "Presets"))
      return it->path();
  return {};
}

constexpr const char* kGigaverb = "/usr/lib/vst/MaGigaverb-vst.so";
constexpr const char* kGigaverbName = "MaGigaverb";
constexpr int kHostX = 200, kHostY = 150;
// The name "wrenfold" in the default skin's top bar; a menu's item height.
constexpr int kNameX = 97, kNameY = 25;
constexpr int kItem = 20;
// The generic editor skin's size with MaGigaverb's eight parameters, and
// where its first parameter's name is.
constexpr int kGenericWidth = 2 * 10 + 8 * 64 + 7 * 4, kGenericHeight = 10 + 20 + 8 + 14 + 2 + 40 + 2 + 16 + 10;
constexpr int kNamesTop = 10 + 20 + 8;

/// wrenfold.so's editor under openbox, given a state first.
struct SEditor {
  lmx::test::WindowManager wm;
  lmx::test::EditorInHost e;
  Display* peer = XOpenDisplay(nullptr);
  ~SEditor() {
    if (e.plugin)
      e.plugin->closeEditor();
    if (peer != nullptr)
      XCloseDisplay(peer);
  }
  void pump() { e.host->pump(); }

  /// The module with its state changed by edit (the module's own state
  /// given), its editor open in a managed host window at (kHostX, kHostY).
  bool open(const std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)>& edit) {
    if (!wm.running() || peer == nullptr) {
      ADD_FAILURE() << "openbox did not start on the private server";
      return false;
    }
    const auto giveState = [&] {
      const std::vector<std::uint8_t> state = edit(e.plugin->getChunk(false));
      if (!state.empty() && e.plugin->setChunk(state, false))
        return true;
      ADD_FAILURE() << "the state was refused";
      return false;
    };
    if (!lmx::test::openManaged(e, {.module = WRENFOLD_MODULE, .title = "wrenfold with a copied skin", .xtest = true},
                                giveState))
      return false;
    XMoveWindow(peer, e.host->windowId(), kHostX, kHostY);
    XSync(peer, False);
    return waitFor(
        [&] {
          pump();
          lmx::test::ManagedWindow w;
          return lmx::test::describe(e.host->windowId(), w) && w.x >= kHostX && w.y >= kHostY;
        },
        5s);
  }

  /// The editor's picture once two captures a refresh apart agree.
  bool settled(Capture& out) {
    Capture last;
    return waitFor(
        [&] {
          pump();
          std::this_thread::sleep_for(200ms);
          Capture now;
          if (!e.host->capture(e.child, now) || now.width < 100)
            return false;
          const bool same = now.width == last.width && now.height == last.height && now.pixels == last.pixels;
          last = now;
          out = now;
          return same;
        },
        10s);
  }

  /// The name's menu, "Plug-in Slot...", then "Show Editor".
  bool chooseShowEditor() {
    return lmx::test::chooseShowEditor(peer, *e.host, e.child, kNameX, kNameY, kItem, [&] { pump(); });
  }

  /// The managed windows other than the host's, viewable, by title.
  std::vector<lmx::test::ManagedWindow> others() {
    std::vector<lmx::test::ManagedWindow> out;
    for (unsigned long w : lmx::test::managedClients()) {
      lmx::test::ManagedWindow d;
      if (w != e.host->windowId() && lmx::test::describe(w, d) && d.viewable)
        out.push_back(d);
    }
    return out;
  }
};

/// The factory default skin copied alone into the user's skins folder.
fs::path copyDefaultSkin() {
  const fs::path factory = fs::path(WRENFOLD_MODULE).parent_path() / "wrenfold data" / "Skins" / "default.xml";
  const fs::path skins = userSkinsFolder();
  if (!fs::exists(factory) || skins.empty())
    return {};
  const fs::path copy = skins / "My Dark.xml";
  fs::copy_file(factory, copy, fs::copy_options::overwrite_existing);
  return copy;
}

/// Runs the module once so that it makes the user's folders.
bool makeUserFolders() {
  platform::vst2::host::RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  return p != nullptr && !userSkinsFolder().empty();
}

TEST(WrenfoldCopiedSkin, ACopyOfTheDefaultSkinInTheUserSkinsFolderShowsAsTheOriginal) {
  ASSERT_TRUE(lmx::test::privateServer());
  ASSERT_TRUE(makeUserFolders()) << "no user skins folder under " << documentsFolder();
  const fs::path copy = copyDefaultSkin();
  ASSERT_FALSE(copy.empty());
  ASSERT_FALSE(fs::exists(copy.parent_path() / "default")) << "the copy must not carry the pictures";
  Capture original, copied;
  {
    SEditor s;
    ASSERT_TRUE(s.open([](const std::vector<std::uint8_t>& state) { return state; }));
    ASSERT_TRUE(s.settled(original));
  }
  {
    SEditor s;
    ASSERT_TRUE(s.open([&](const std::vector<std::uint8_t>& state) { return lmx::test::namingSkin(state, copy); }));
    ASSERT_NE(lmx::test::chunkText(s.e.plugin->getChunk(false)).find("My Dark.xml"), std::string::npos)
        << "the copy is not the preset's skin";
    ASSERT_TRUE(s.settled(copied));
    EXPECT_TRUE(s.others().empty()) << "a box came: " << s.others().front().title;
  }
  ASSERT_EQ(copied.width, original.width);
  ASSERT_EQ(copied.height, original.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < original.pixels.size(); ++i)
    differing += (original.pixels[i] & 0xFFFFFFu) != (copied.pixels[i] & 0xFFFFFFu);
  EXPECT_LT(differing, original.pixels.size() / 200)
      << differing << " of " << original.pixels.size() << " pixels differ from the original's";
}

TEST(WrenfoldCopiedSkin, TheCopysSlotShowsTheGenericEditorWithoutABox) {
  if (!fs::exists(kGigaverb)) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true")
      FAIL() << kGigaverb << " is not installed";
    GTEST_SKIP() << kGigaverb << " is not installed (Debian's dpf-plugins-vst)";
  }
  setenv("VST_PATH", "/usr/lib/vst", 1);
  std::string error;
  ASSERT_TRUE(platform::vst2::host::Module::keepMapped(kGigaverb, error)) << error;
  ASSERT_TRUE(lmx::test::privateServer());
  ASSERT_TRUE(makeUserFolders());
  const fs::path copy = copyDefaultSkin();
  ASSERT_FALSE(copy.empty());
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  SEditor s;
  ASSERT_TRUE(s.open([&](const std::vector<std::uint8_t>& state) {
    return lmx::test::namingSkin(lmx::test::withSlot(state, element), copy);
  }));
  Capture panel;
  ASSERT_TRUE(s.settled(panel));
  ASSERT_TRUE(s.chooseShowEditor()) << "the slot's menu did not open or close";
  lmx::test::ManagedWindow slot;
  ASSERT_TRUE(waitFor(
      [&] {
        s.pump();
        for (const lmx::test::ManagedWindow& w : s.others())
          if (w.title.find(kGigaverbName) != std::string::npos) {
            slot = w;
            return true;
          }
        return false;
      },
      5s))
      << "no window titled for " << kGigaverbName;
  // The generic editor skin, at its size, the first parameter's name drawn
  // on its light background.
  Capture c;
  const bool painted = waitFor(
      [&] {
        s.pump();
        if (!s.e.host->capture(slot.window, c) || c.width != kGenericWidth || c.height != kGenericHeight)
          return false;
        int ink = 0;
        for (int y = kNamesTop; y < kNamesTop + 14; ++y)
          for (int x = 10; x < 74; ++x) {
            const std::uint32_t p = c.at(x, y);
            ink += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 150;
          }
        return ink > 10;
      },
      5s);
  EXPECT_TRUE(painted) << "the slot's window is " << c.width << " x " << c.height << ", not the generic editor";
  // No box came with it, however long the editor's thread takes to post one.
  std::vector<std::string> titles;
  waitFor(
      [&] {
        s.pump();
        titles.clear();
        for (const lmx::test::ManagedWindow& w : s.others())
          if (w.window != slot.window)
            titles.push_back(w.title);
        return !titles.empty();
      },
      1500ms);
  EXPECT_TRUE(titles.empty()) << "a box came: " << titles.front();
  Capture screen;
  if (s.e.host->capture(DefaultRootWindow(s.peer), screen)) {
    fs::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) +
                                                       "/wrenfold-copied-skin-generic-editor.png"));
  }
  if (!titles.empty())
    for (const lmx::test::ManagedWindow& w : s.others())
      if (w.window != slot.window)
        lmx::test::sendDelete(w.window);
}

} // namespace
