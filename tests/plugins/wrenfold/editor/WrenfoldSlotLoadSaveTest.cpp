// The plug-in slot's "Save As..." and "Select" in the build's wrenfold.so,
// in the test host under openbox on a private X server, both host windows
// away from the screen's origin, as a user meets them: Debian's Dragonfly
// Room reverb, its decay shortened, is put into the first instance's slot
// through the state; on the factory default skin a click on the name
// "wrenfold" opens the plug-in's menu, its "Plug-in Slot..." the slot's
// menu, whose "Save As..." saves the slot through the drawn save dialog
// (typed into with XTest) into the "Slots" folder of the plug-in's
// documents folder, made by that first save; a second instance's "Select"
// sub-menu lists the file and loads it: the hosted state reads back equal
// and both instances sound the same. Given the fixture skin
// data/skins/editor/slot-load-save.xml through the state, the skin's
// capture button captures the slot's reverb into the documents
// folder: a stereo 32-bit float WAV whose response decays. Every click
// waits until the pointer is over the window it is meant for. Screenshots:
// the slot's menu (wrenfold-slot-save-menu.png), the save dialog
// (wrenfold-slot-save-dialog.png) and the "Select" sub-menu
// (wrenfold-slot-select.png).
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "SlotChunks.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Module.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-slot-load-save-config");

constexpr const char* kReverb = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
// The fixture skin's capture button.
constexpr int kCaptureButtonX = 245, kCaptureButtonY = 40;
// The factory default skin's name "wrenfold", which opens the plug-in's menu.
constexpr int kNameX = 97, kNameY = 25;
// Where the host windows go: well away from the screen's origin, one above
// the other (the default skin is 640 x 342).
constexpr int kFirstX = 60, kFirstY = 60, kSecondX = 60, kSecondY = 520;
// A menu's items and separators.
constexpr int kItem = 20, kSeparator = 7;
constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;

/// The documents folder the capture writes into and the plug-in's own
/// folder lies in, named by the private configuration's user-dirs.dirs
/// (written before the module first asks for it).
const fs::path& documentsFolder() {
  static const fs::path folder = [] {
    const fs::path documents = fs::path(kConfigFolder) / "Documents";
    fs::create_directories(documents);
    std::ofstream(fs::path(kConfigFolder) / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    return documents;
  }();
  return folder;
}

/// Where the factory skins keep the slots they save: "Slots" in the
/// plug-in's own folder of the user's documents (beside its "Presets");
/// empty while there is none.
fs::path slotsFolder() {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(documentsFolder(), error); it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_directory() && it->path().filename() == "Slots" &&
        fs::is_directory(it->path().parent_path() / "Presets"))
      return it->path();
  return {};
}

/// The reverb's parameter named name, through the VST2 interface.
int parameterIndex(const std::string& name) {
  platform::vst2::host::RecordingHost recorder;
  std::string error;
  auto probe = Plugin::load(kReverb, recorder, error);
  if (!probe)
    return -1;
  for (int i = 0; i < probe->numParams(); ++i)
    if (probe->parameterName(i) == name)
      return i;
  return -1;
}

/// The hosted plug-in's own chunk in a slot element (base64 in its
/// "chunk" attribute), decoded; "" without one.
std::string decodedChunk(const std::string& element) {
  const std::size_t start = element.find(" chunk=\"");
  if (start == std::string::npos)
    return {};
  const std::size_t from = start + 8;
  const std::string text = element.substr(from, element.find('"', from) - from);
  static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string::npos)
      break;
    bits = (bits << 6) | static_cast<std::uint32_t>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFFu));
    }
  }
  return out;
}

/// The build's wrenfold.so in a host window the window manager manages,
/// set up at the test's rate and block size and given element as its slot
/// (when not empty) and skin as its skin (when not empty) before its editor
/// opens there, as a saved song brings them back; then moved to (x, y).
bool openWithSlot(const lmx::test::WrenfoldDisplay& display, lmx::test::EditorInHost& e, const std::string& title,
                  const std::string& element, int x, int y, const std::string& skin = "") {
  return display.open(e, {.module = WRENFOLD_MODULE, .title = title, .xtest = true}, x, y, [&] {
    e.plugin->setup(kRate, kBlock);
    std::vector<std::uint8_t> state = e.plugin->getChunk(false);
    if (!element.empty())
      state = lmx::test::withSlot(state, element);
    if (!skin.empty())
      state = lmx::test::namingSkin(state, skin);
    if (e.plugin->setChunk(state, false))
      return true;
    ADD_FAILURE() << "the state with the slot was refused";
    return false;
  });
}

void screenshot(Display* peer, EditorHostWindow& host, const std::string& name) {
  Capture screen;
  ASSERT_TRUE(host.capture(DefaultRootWindow(peer), screen));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
}

/// window itself or one of its ancestors below the screen's root.
bool within(Display* peer, Window window, Window top) {
  for (Window w = window; w != 0;) {
    if (w == top)
      return true;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(peer, w, &root, &parent, &kids, &n))
      return false;
    if (kids != nullptr)
      XFree(kids);
    if (parent == root)
      return false;
    w = parent;
  }
  return false;
}

/// The pointer moved to (x, y) of window and a click there, once the
/// deepest window under the pointer is window's or inside it: nothing
/// another window of the test (a slotted plug-in's editor, a menu still
/// closing) holds over that point takes the click. False, with a
/// screenshot, when the point stays covered.
bool clickOn(Display* peer, EditorHostWindow& host, Window window, int x, int y) {
  if (!host.moveTo(window, x, y))
    return false;
  const bool over = waitFor(
      [&] {
        host.pump();
        Window root = 0, child = 0, under = DefaultRootWindow(peer);
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        // Down the tree to the deepest window under the pointer.
        for (Window w = under; XQueryPointer(peer, w, &root, &child, &rx, &ry, &wx, &wy, &mask) && child != 0;
             w = child)
          under = child;
        return within(peer, under, window);
      },
      10s);
  if (!over) {
    ADD_FAILURE() << "the point (" << x << ", " << y << ") of window " << window << " stays covered";
    screenshot(peer, host, "wrenfold-slot-click-covered.png");
    return false;
  }
  host.click(1);
  return true;
}

/// The menus shown now that were not shown before; waits until count are.
bool waitForMenus(Display* peer, lmx::test::EditorInHost& e, const std::vector<STopLevel>& before, std::size_t count,
                  std::vector<STopLevel>& levels) {
  return lmx::test::waitForNewTopLevels(
      peer, *e.host, [&] { e.host->pump(); }, before, count, levels, 10s);
}

/// A menu row's middle: the menu's frame (what the plug-in's menu of two
/// items and a separator leaves beside them, split above and below) and
/// the rows before it.
int rowY(int frame, int itemsBefore, int separatorsBefore) {
  return frame / 2 + itemsBefore * kItem + separatorsBefore * kSeparator + kItem / 2;
}

/// The factory skin's way to the slot's menu: a click on the name, then
/// on the plug-in's menu's "Plug-in Slot...". The slot's menu and the
/// menus' frame height.
bool openSlotMenu(Display* peer, lmx::test::EditorInHost& e, std::vector<STopLevel>& before, STopLevel& menu,
                  int& frame) {
  before = mappedTopLevels(peer, *e.host);
  std::vector<STopLevel> levels;
  if (!clickOn(peer, *e.host, e.child, kNameX, kNameY) || !waitForMenus(peer, e, before, 1, levels)) {
    ADD_FAILURE() << "the plug-in's menu did not open";
    return false;
  }
  // "Plug-in Slot...", a separator, "About wrenfold...".
  const STopLevel own = levels[0];
  frame = own.height - 2 * kItem - kSeparator;
  EXPECT_GE(frame, 0) << own.height;
  EXPECT_LE(frame, 8) << own.height;
  if (!clickOn(peer, *e.host, own.id, 20, rowY(frame, 0, 0)))
    return false;
  const bool opened = waitFor(
      [&] {
        e.host->pump();
        levels = newTopLevels(peer, *e.host, before);
        return levels.size() == 1 && levels[0].id != own.id;
      },
      10s);
  if (!opened) {
    ADD_FAILURE() << "\"Plug-in Slot...\" did not open the slot's menu";
    screenshot(peer, *e.host, "wrenfold-slot-menu-missing.png");
    return false;
  }
  menu = levels[0];
  return true;
}

/// The reverb (a Debian peer) and what stays mapped for the leak check;
/// false when it is not installed.
bool prepareReverb() {
  if (!fs::exists(kReverb))
    return false;
  // Stored slot paths are relative to the first VST2 folder.
  setenv("VST_PATH", "/usr/lib/lxvst", 1);
  // The reverb and the GL libraries its editor (opened by "Select") loads
  // stay mapped, so that the leak check can name what they leave.
  std::string error;
  for (const char* library : {kReverb, "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    if (fs::exists(library) || library[0] != '/')
      platform::vst2::host::Module::keepMapped(library, error);
  return true;
}

#define REQUIRE_REVERB()                                                                                               \
  do {                                                                                                                 \
    if (!prepareReverb()) {                                                                                            \
      const char* ci = std::getenv("CI");                                                                              \
      if (ci != nullptr && std::strcmp(ci, "true") == 0)                                                               \
        FAIL() << kReverb << " is not installed";                                                                      \
      GTEST_SKIP() << kReverb << " is not installed (Debian peer plug-in)";                                            \
    }                                                                                                                  \
  } while (0)

/// The reverb with its decay shortened (a short tail for the capture; not
/// the reverb's default, so a round trip that lost it shows).
constexpr double kDecay = 0.02;

std::string shortenedReverb() {
  const int decay = parameterIndex("Decay");
  EXPECT_GE(decay, 0) << "the reverb has no Decay parameter";
  return decay < 0 ? std::string() : lmx::test::slotElement(kReverb, {{decay, kDecay}});
}

/// The output of a plug-in for the same input (an impulse and a burst of
/// noise, then silence) over half a second, both channels in a row.
std::vector<float> render(Plugin& p) {
  PlanarBuffer<float> in(2, kBlock), out(2, kBlock);
  std::vector<float> all;
  std::uint32_t noise = 12345;
  for (int block = 0; block < static_cast<int>(kRate / 2) / kBlock; ++block) {
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < kBlock; ++k) {
        noise = noise * 1664525u + 1013904223u;
        in.channel(c)[static_cast<std::size_t>(k)] =
            block == 0 ? (k == 0 ? 1.0f : 0.25f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f)) : 0.0f;
      }
    p.process(in.data(), out.data(), kBlock);
    for (int c = 0; c < 2; ++c)
      all.insert(all.end(), out.channel(c).begin(), out.channel(c).end());
  }
  return all;
}

struct SWav {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::vector<float> samples; ///< interleaved
};

/// The RIFF/WAVE file's fmt and data chunks; false when it does not decode.
bool readWav(const fs::path& file, SWav& wav) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE")
    return false;
  bool fmt = false, data = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.data() + at, 4);
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (at + 8 + size > bytes.size())
      return false;
    const char* body = bytes.data() + at + 8;
    if (id == "fmt " && size >= 16) {
      std::memcpy(&wav.format, body, 2);
      std::memcpy(&wav.channels, body + 2, 2);
      std::memcpy(&wav.rate, body + 4, 4);
      std::memcpy(&wav.bits, body + 14, 2);
      fmt = true;
    } else if (id == "data") {
      wav.samples.resize(size / 4);
      std::memcpy(wav.samples.data(), body, wav.samples.size() * 4);
      data = size % 4 == 0;
    }
    at += 8 + size + (size & 1u);
  }
  return fmt && data;
}

TEST(WrenfoldSlotLoadSave, TheFactorySkinsSaveAsAndSelectCarryTheSlotToAnotherInstance) {
  REQUIRE_REVERB();
  documentsFolder();
  const std::string element = shortenedReverb();
  ASSERT_FALSE(element.empty());
  const lmx::test::WrenfoldDisplay display(true);
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();

  // The first instance, on the factory default skin, the reverb in its slot.
  lmx::test::EditorInHost first;
  ASSERT_TRUE(openWithSlot(display, first, "wrenfold slot save", element, kFirstX, kFirstY));
  const std::string saved = lmx::test::slotOf(first.plugin->getChunk(false));
  ASSERT_NE(saved.find("DragonflyRoomReverb"), std::string::npos) << "the slot holds no reverb:\n" << saved;
  // Nothing saved yet: the folder comes with the first save.
  EXPECT_TRUE(slotsFolder().empty()) << slotsFolder();

  // Its slot's menu: "Show Editor", "Bypass", "Presets", "Cut", "Copy",
  // "Save As...", ...
  STopLevel menu{};
  std::vector<STopLevel> before;
  int frame = 0;
  ASSERT_TRUE(openSlotMenu(peer, first, before, menu, frame));
  first.host->moveTo(menu.id, 20, rowY(frame, 5, 0));
  std::this_thread::sleep_for(300ms);
  screenshot(peer, *first.host, "wrenfold-slot-save-menu.png");
  ASSERT_TRUE(clickOn(peer, *first.host, menu.id, 20, rowY(frame, 5, 0)));

  // The save dialog as the window manager manages it: the skin's title in
  // its title bar (as it draws it inside), kept above the host's window and
  // opened over it. (The title can follow the map by a round trip.)
  unsigned long dialog = 0;
  lmx::test::ManagedWindow managed;
  ASSERT_TRUE(waitFor(
      [&] {
        first.host->pump();
        for (unsigned long client : lmx::test::managedClients())
          if (client != first.host->windowId() && lmx::test::describe(client, managed) && managed.viewable &&
              !managed.title.empty())
            dialog = client;
        return dialog != 0;
      },
      10s))
      << "no save dialog opened";
  ASSERT_TRUE(lmx::test::describe(dialog, managed));
  EXPECT_EQ(managed.title, "Save Plug-in As");
  char* oldName = nullptr;
  ASSERT_TRUE(XFetchName(peer, dialog, &oldName) && oldName != nullptr) << "no WM_NAME";
  EXPECT_STREQ(oldName, "Save Plug-in As");
  XFree(oldName);
  EXPECT_EQ(managed.transientFor, first.host->windowId());
  lmx::test::ManagedWindow owner;
  ASSERT_TRUE(lmx::test::describe(first.host->windowId(), owner));
  const int centreX = managed.x + managed.width / 2, centreY = managed.y + managed.height / 2;
  EXPECT_TRUE(centreX >= owner.x && centreX < owner.x + owner.width && centreY >= owner.y &&
              centreY < owner.y + owner.height)
      << "the dialog's centre (" << centreX << ", " << centreY << ") is off its owner at (" << owner.x << ", "
      << owner.y << ") " << owner.width << "x" << owner.height;
  // Made for the dialog to open in, in the plug-in's documents folder.
  const fs::path slots = slotsFolder();
  ASSERT_FALSE(slots.empty()) << "no Slots folder in the plug-in's documents folder";
  std::this_thread::sleep_for(500ms);
  screenshot(peer, *first.host, "wrenfold-slot-save-dialog.png");
  XSetInputFocus(peer, dialog, RevertToParent, CurrentTime);
  XSync(peer, False);
  ASSERT_TRUE(waitFor(
      [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(peer, &focus, &revert);
        return within(peer, focus, dialog);
      },
      5s))
      << "the dialog did not take the focus";
  first.host->keyDown("Control_L");
  first.host->key("a");
  first.host->keyUp("Control_L");
  for (const char* key : {"w", "a", "r", "m", "period", "s", "l", "o", "t", "Return"})
    ASSERT_TRUE(first.host->key(key)) << key;
  const fs::path file = slots / "warm.slot";
  ASSERT_TRUE(waitFor([&] { return fs::exists(file) && fs::file_size(file) > 0; }, 10s))
      << "nothing saved in " << slots;
  ASSERT_TRUE(waitFor(
      [&] {
        first.host->pump();
        return newTopLevels(peer, *first.host, before).empty();
      },
      10s))
      << "the dialog stayed open";

  // The second instance, its slot empty: "Select", "Load VST...", ...
  // "Select" lists the file.
  lmx::test::EditorInHost second;
  ASSERT_TRUE(openWithSlot(display, second, "wrenfold slot select", "", kSecondX, kSecondY));
  ASSERT_TRUE(openSlotMenu(peer, second, before, menu, frame));
  second.host->moveTo(menu.id, 20, rowY(frame, 0, 0));
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitForMenus(peer, second, before, 2, levels)) << "the Select sub-menu did not open";
  const STopLevel files = levels.back();
  EXPECT_GE(files.height, kItem) << "one file";
  EXPECT_LE(files.height, kItem + 8) << "one file";
  EXPECT_GE(files.x, menu.x + menu.width - 8) << "beside the slot's menu";
  second.host->moveTo(files.id, 20, files.height / 2);
  std::this_thread::sleep_for(300ms);
  screenshot(peer, *second.host, "wrenfold-slot-select.png");
  ASSERT_TRUE(clickOn(peer, *second.host, files.id, 20, files.height / 2));
  std::string loaded;
  ASSERT_TRUE(waitFor(
      [&] {
        second.host->pump();
        loaded = lmx::test::slotOf(second.plugin->getChunk(false));
        return loaded.find("DragonflyRoomReverb") != std::string::npos;
      },
      10s))
      << "the second slot did not load the file:\n"
      << loaded;
  // The hosted state reads back equal: the module, its parameters, its program.
  EXPECT_EQ(loaded, saved);
  // The reverb keeps its state as a chunk of name and value texts: the
  // decay set, 0.1 s + 0.02 of its 9.9 s range.
  const std::string state = decodedChunk(loaded);
  EXPECT_NE(state.find(std::string("decay\0", 6) + "0.29"), std::string::npos) << "the decay set is not stored";

  // Both instances sound the same, and the reverb is heard.
  first.plugin->resume();
  second.plugin->resume();
  const std::vector<float> a = render(*first.plugin);
  const std::vector<float> b = render(*second.plugin);
  ASSERT_EQ(a.size(), b.size());
  double tail = 0, worst = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    worst = std::max(worst, static_cast<double>(std::fabs(a[k] - b[k])));
    if (k % (a.size() / 2) > static_cast<std::size_t>(kRate / 20))
      tail += static_cast<double>(a[k]) * a[k];
  }
  EXPECT_LE(worst, 1e-5) << "the loaded slot sounds otherwise";
  EXPECT_GT(tail, 1e-6) << "no reverb after the input's first 50 ms";
  first.plugin->suspend();
  second.plugin->suspend();
  second.plugin->closeEditor();
  first.plugin->closeEditor();
}

TEST(WrenfoldSlotLoadSave, TheSkinsCaptureButtonWritesTheSlotsResponse) {
  REQUIRE_REVERB();
  const fs::path documents = documentsFolder();
  const std::string element = shortenedReverb();
  ASSERT_FALSE(element.empty());
  const lmx::test::WrenfoldDisplay display(true);
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  lmx::test::EditorInHost e;
  ASSERT_TRUE(openWithSlot(display, e, "wrenfold slot capture", element, kFirstX, kFirstY,
                           std::string(LMX_EDITOR_SKINS) + "/slot-load-save.xml"));
  // Running, as in a song: the capture takes the rate the plug-in runs at.
  e.plugin->resume();

  const auto wavs = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(documents))
      if (entry.path().extension() == ".wav")
        found.push_back(entry.path());
    return found;
  };
  ASSERT_TRUE(wavs().empty());
  ASSERT_TRUE(clickOn(peer, *e.host, e.child, kCaptureButtonX, kCaptureButtonY));
  std::uintmax_t size = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        e.host->pump();
        const auto found = wavs();
        if (found.size() != 1)
          return false;
        // Written whole once its size holds.
        const std::uintmax_t now = fs::file_size(found[0]);
        const bool settled = now > 44 && now == size;
        size = now;
        return settled;
      },
      120s, 250ms))
      << "no capture in " << documents;
  const fs::path capture = wavs()[0];
  EXPECT_EQ(capture.filename().string().rfind("IRCapture", 0), 0u) << capture;
  SWav wav;
  ASSERT_TRUE(readWav(capture, wav)) << capture << " does not decode";
  EXPECT_EQ(wav.format, 3) << "IEEE float";
  EXPECT_EQ(wav.bits, 32);
  EXPECT_EQ(wav.channels, 2) << "the reverb's two channels differ";
  EXPECT_EQ(wav.rate, 48000u);
  ASSERT_EQ(wav.samples.size() % 2, 0u);
  const std::size_t frames = wav.samples.size() / 2;
  // Trimmed after the tail; no longer than 30 s and a block.
  EXPECT_GT(frames, static_cast<std::size_t>(kRate / 20)) << "a reverb's tail is longer than 50 ms";
  EXPECT_LE(frames, static_cast<std::size_t>(30 * kRate + kBlock));
  EXPECT_GT(std::max(std::fabs(wav.samples[2 * frames - 2]), std::fabs(wav.samples[2 * frames - 1])), 1e-10f)
      << "the silent end is not trimmed";
  // Decaying: the first tenth holds far more energy than the last.
  double head = 0, end = 0;
  float peak = 0;
  for (std::size_t k = 0; k < wav.samples.size(); ++k) {
    const double s = wav.samples[k];
    peak = std::max(peak, std::fabs(wav.samples[k]));
    if (k < wav.samples.size() / 10)
      head += s * s;
    else if (k >= wav.samples.size() - wav.samples.size() / 10)
      end += s * s;
  }
  std::printf("capture %s: %zu frames (%.3f s), peak %.4f, energy first/last tenth %.3g/%.3g\n",
              capture.filename().c_str(), frames, static_cast<double>(frames) / kRate, static_cast<double>(peak), head,
              end);
  EXPECT_GT(peak, 1e-3f) << "no response";
  EXPECT_GT(head, 100 * end) << "the response does not decay";

  e.plugin->suspend();
  e.plugin->closeEditor();
}

} // namespace
