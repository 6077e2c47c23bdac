// The build's wrenfold.so in the test host under openbox on a private X
// server, in a plug-in folder of its own whose default skin is the fixture
// data/skins/editor/slot-load-save.xml: a slot with its load/save
// companions over the skin's "Slots" folder (named relative to the skin)
// and the slot's impulse capture as a skin action. Debian's Dragonfly Room
// reverb, its decay shortened, is put into the first instance's slot
// through the state; the slot's menu (a click on the skin's blue button)
// saves it with "Save As..." and the drawn save dialog, typed into with
// XTest; a second instance's "Select" sub-menu loads the file back: the
// hosted state reads back equal and both instances sound the same. The
// skin's green button captures the first slot's reverb into the documents
// folder: a stereo 32-bit float WAV whose response decays. Both host
// windows lie away from the screen's origin. Screenshots: the slot's menu
// (wrenfold-slot-save-menu.png), the save dialog
// (wrenfold-slot-save-dialog.png) and the "Select" sub-menu
// (wrenfold-slot-select.png).
#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "WindowManager.h"

#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Serialization/CXmlDataObject.h"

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
// The fixture skin: the slot's button and the capture button.
constexpr int kSlotButtonX = 75, kSlotButtonY = 40;
constexpr int kCaptureButtonX = 245, kCaptureButtonY = 40;
// Where the two host windows go: well away from the screen's origin.
constexpr int kFirstX = 180, kFirstY = 140, kSecondX = 560, kSecondY = 140;
// A menu's items and separators.
constexpr int kItem = 20, kSeparator = 7;
constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;

/// The plug-in folder: wrenfold.so (a hard link: the module finds its data
/// folder through its resolved path) and its data folder with the build's
/// model files and preferences, the fixture as the default skin and its
/// empty "Slots" folder.
const std::string& modulePath() {
  static const std::string path = [] {
    const fs::path folder = fs::path(WRENFOLD_SLOT_LOAD_SAVE_FOLDER);
    const fs::path built = fs::path(WRENFOLD_MODULE);
    const fs::path builtData = built.parent_path() / "wrenfold data";
    fs::remove_all(folder);
    fs::create_directories(folder / "wrenfold data" / "Skins" / "Slots");
    fs::create_hard_link(built, folder / "wrenfold.so");
    for (const char* entry : {"Model", "global.pref", "Presets"})
      if (fs::exists(builtData / entry))
        fs::create_symlink(builtData / entry, folder / "wrenfold data" / entry);
    fs::copy_file(fs::path(LMX_EDITOR_SKINS) / "slot-load-save.xml",
                  folder / "wrenfold data" / "Skins" / "default.xml");
    return (folder / "wrenfold.so").string();
  }();
  return path;
}

fs::path slotsFolder() {
  return fs::path(WRENFOLD_SLOT_LOAD_SAVE_FOLDER) / "wrenfold data" / "Skins" / "Slots";
}

/// The documents folder the capture writes into, named by the private
/// configuration's user-dirs.dirs.
const fs::path& documentsFolder() {
  static const fs::path folder = [] {
    const fs::path documents = fs::path(kConfigFolder) / "Documents";
    fs::create_directories(documents);
    std::ofstream(fs::path(kConfigFolder) / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    return documents;
  }();
  return folder;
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

/// The stored form of a slot holding the reverb with its decay set, as the
/// plug-in core writes its first custom property ("obj0").
std::string slotElement(int decay, float value) {
  Wicker::Audio::VSTHost::CVSTPluginPropertyValue slot;
  EXPECT_TRUE(slot.LoadPlugin(kReverb, 0));
  if (slot.GetPlugin() == nullptr)
    return {};
  slot.GetPlugin()->Get().GetAudioProcessor().SetParameter(decay, value);
  Wicker::Serialization::CXmlDataObject doc("Root");
  EXPECT_TRUE(Wicker::Math::WriteTypedFunction(doc, "obj0", &slot));
  char* text = nullptr;
  doc.ToText(text);
  const std::string whole(text != nullptr ? text : "");
  delete[] text;
  const std::size_t start = whole.find("<obj0");
  const std::size_t end = whole.find("</obj0>");
  return start == std::string::npos || end == std::string::npos ? std::string() : whole.substr(start, end + 7 - start);
}

std::string chunkText(const std::vector<std::uint8_t>& chunk) {
  return std::string(chunk.begin(), chunk.end()).c_str();
}

/// The slot element of a chunk ("" without one).
std::string slotOf(const std::vector<std::uint8_t>& chunk) {
  const std::string text = chunkText(chunk);
  const std::size_t start = text.find("<obj0");
  const std::size_t end = text.find("</obj0>");
  return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end + 7 - start);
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

/// chunk with its slot element replaced by element.
std::vector<std::uint8_t> withSlot(const std::vector<std::uint8_t>& chunk, const std::string& element) {
  std::string text = chunkText(chunk);
  const std::size_t start = text.find("<obj0");
  const std::size_t end = text.find("</obj0>");
  EXPECT_NE(start, std::string::npos) << text;
  EXPECT_NE(end, std::string::npos) << text;
  if (start != std::string::npos && end != std::string::npos)
    text.replace(start, end + 7 - start, element);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

/// The module in a host window the window manager manages, set up at the
/// test's rate and block size and given element as its slot (when not
/// empty) before its editor opens there.
bool openWithSlot(lmx::test::EditorInHost& e, const std::string& title, const std::string& element) {
  if (!e.makeHost({.module = modulePath().c_str(), .title = title, .xtest = true}))
    return false;
  e.plugin->setup(kRate, kBlock);
  if (!element.empty() && !e.plugin->setChunk(withSlot(e.plugin->getChunk(false), element), false)) {
    ADD_FAILURE() << "the state with the slot was refused";
    return false;
  }
  EditorHostWindow& host = *e.host;
  if (!waitFor(
          [&] {
            host.pump();
            const auto clients = lmx::test::managedClients();
            return std::find(clients.begin(), clients.end(), host.windowId()) != clients.end();
          },
          10s)) {
    ADD_FAILURE() << "the window manager did not manage the host window";
    return false;
  }
  if (!e.openEditor())
    return false;
  if (!waitFor(
          [&] {
            host.pump();
            platform::vst2::host::WindowGeometry g;
            return host.geometry(e.child, g) && g.mapped;
          },
          5s)) {
    ADD_FAILURE() << "the editor's window was not mapped";
    return false;
  }
  std::this_thread::sleep_for(500ms);
  return true;
}

void screenshot(Display* peer, EditorHostWindow& host, const std::string& name) {
  Capture screen;
  ASSERT_TRUE(host.capture(DefaultRootWindow(peer), screen));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
}

/// The host window moved to (x, y) and placed there by the window manager.
bool placeAt(Display* peer, EditorHostWindow& host, int x, int y) {
  XMoveWindow(peer, host.windowId(), x, y);
  XSync(peer, False);
  return waitFor(
      [&] {
        host.pump();
        lmx::test::ManagedWindow placed;
        return lmx::test::describe(host.windowId(), placed) && placed.x >= x / 2 && placed.y >= y / 2;
      },
      5s);
}

/// A click on the slot's button; the slot's menu, its frame (the height
/// left beside items and separators) checked.
bool openSlotMenu(Display* peer, lmx::test::EditorInHost& e, int items, int separators, STopLevel& menu,
                  std::vector<STopLevel>& before) {
  before = mappedTopLevels(peer, *e.host);
  if (!e.host->moveTo(e.child, kSlotButtonX, kSlotButtonY))
    return false;
  std::this_thread::sleep_for(100ms);
  e.host->click(1);
  std::vector<STopLevel> levels;
  if (!waitFor(
          [&] {
            e.host->pump();
            levels = newTopLevels(peer, *e.host, before);
            return levels.size() == 1;
          },
          10s)) {
    ADD_FAILURE() << "the slot's menu did not open";
    screenshot(peer, *e.host, "wrenfold-slot-menu-missing.png");
    return false;
  }
  menu = levels[0];
  const int frame = menu.height - items * kItem - separators * kSeparator;
  EXPECT_GE(frame, 0) << menu.height;
  EXPECT_LE(frame, 8) << "not the menu of " << items << " items: " << menu.height << " pixels high";
  return frame >= 0 && frame <= 8;
}

/// The row's y inside a menu of that frame height: rows before it (items
/// and separators) counted.
int rowY(const STopLevel& menu, int items, int separators, int itemsBefore, int separatorsBefore) {
  const int top = (menu.height - items * kItem - separators * kSeparator) / 2;
  return top + itemsBefore * kItem + separatorsBefore * kSeparator + kItem / 2;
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

TEST(WrenfoldSlotLoadSave, SaveAsAndSelectRoundTripTheSlotsReverbAndTheCaptureWritesItsResponse) {
  if (!fs::exists(kReverb)) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::strcmp(ci, "true") == 0)
      FAIL() << kReverb << " is not installed";
    GTEST_SKIP() << kReverb << " is not installed (Debian peer plug-in)";
  }
  // Stored slot paths are relative to the first VST2 folder.
  setenv("VST_PATH", "/usr/lib/lxvst", 1);
  // The reverb and the GL libraries its editor (opened by "Select") loads
  // stay mapped, so that the leak check can name what they leave.
  std::string error;
  for (const char* library : {kReverb, "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    if (fs::exists(library) || library[0] != '/')
      platform::vst2::host::Module::keepMapped(library, error);
  const fs::path documents = documentsFolder();
  const int decay = parameterIndex("Decay");
  ASSERT_GE(decay, 0) << "the reverb has no Decay parameter";
  // A short decay keeps the capture's tail short; not the reverb's default.
  constexpr float kDecay = 0.02f;
  const std::string element = slotElement(decay, kDecay);
  ASSERT_FALSE(element.empty());

  ASSERT_TRUE(lmx::test::privateServer());
  lmx::test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
  Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  struct SClose {
    Display* d;
    ~SClose() { XCloseDisplay(d); }
  } closePeer{peer};

  // The first instance, the reverb in its slot through the state.
  lmx::test::EditorInHost first;
  ASSERT_TRUE(openWithSlot(first, "wrenfold slot save", element));
  ASSERT_TRUE(placeAt(peer, *first.host, kFirstX, kFirstY)) << "the first host window stayed at the origin";
  const std::string saved = slotOf(first.plugin->getChunk(false));
  ASSERT_NE(saved.find("DragonflyRoomReverb"), std::string::npos) << "the slot holds no reverb:\n" << saved;

  // Its slot's menu: "Show Editor", "Bypass", "Presets", "Cut", "Copy",
  // "Save As...", a separator, "Select", "Load VST...", "Load VST3...",
  // "Paste", "No Plug-in", a separator, "Audio I/O...", a separator,
  // "Track Undo".
  STopLevel menu{};
  std::vector<STopLevel> before;
  ASSERT_TRUE(openSlotMenu(peer, first, 13, 3, menu, before));
  first.host->moveTo(menu.id, 20, rowY(menu, 13, 3, 5, 0));
  std::this_thread::sleep_for(300ms);
  screenshot(peer, *first.host, "wrenfold-slot-save-menu.png");
  first.host->click(1);

  // The save dialog, framed by openbox; the name typed into its edit.
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitFor(
      [&] {
        first.host->pump();
        levels = newTopLevels(peer, *first.host, before);
        return levels.size() == 1 && levels[0].width > 300;
      },
      10s))
      << "no save dialog opened";
  // The dialog as the window manager manages it: the skin's title in its
  // title bar (as it draws it inside), kept above the host's window and
  // opened over it. (The title can follow the map by a round trip.)
  unsigned long dialog = 0;
  lmx::test::ManagedWindow managed;
  ASSERT_TRUE(waitFor(
      [&] {
        for (unsigned long client : lmx::test::managedClients())
          if (client != first.host->windowId() && lmx::test::describe(client, managed) && managed.viewable &&
              !managed.title.empty())
            dialog = client;
        return dialog != 0;
      },
      10s))
      << "the dialog is not a managed window with a title";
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
  std::this_thread::sleep_for(500ms);
  screenshot(peer, *first.host, "wrenfold-slot-save-dialog.png");
  XSetInputFocus(peer, dialog, RevertToParent, CurrentTime);
  XSync(peer, False);
  std::this_thread::sleep_for(200ms);
  first.host->keyDown("Control_L");
  first.host->key("a");
  first.host->keyUp("Control_L");
  for (const char* key : {"w", "a", "r", "m", "period", "s", "l", "o", "t", "Return"})
    ASSERT_TRUE(first.host->key(key)) << key;
  const fs::path file = slotsFolder() / "warm.slot";
  ASSERT_TRUE(waitFor([&] { return fs::exists(file) && fs::file_size(file) > 0; }, 10s))
      << "nothing saved in " << slotsFolder();
  ASSERT_TRUE(waitFor(
      [&] {
        first.host->pump();
        return newTopLevels(peer, *first.host, before).empty();
      },
      10s))
      << "the dialog stayed open";

  // The second instance, its slot empty: "Select", "Load VST...", "Load
  // VST3...", "Paste", a separator, "Track Undo". "Select" lists the file.
  lmx::test::EditorInHost second;
  ASSERT_TRUE(openWithSlot(second, "wrenfold slot select", ""));
  ASSERT_TRUE(placeAt(peer, *second.host, kSecondX, kSecondY)) << "the second host window stayed at the origin";
  ASSERT_TRUE(openSlotMenu(peer, second, 5, 1, menu, before));
  second.host->moveTo(menu.id, 20, rowY(menu, 5, 1, 0, 0));
  ASSERT_TRUE(waitFor(
      [&] {
        second.host->pump();
        levels = newTopLevels(peer, *second.host, before);
        return levels.size() == 2;
      },
      10s))
      << "the Select sub-menu did not open";
  const STopLevel files = levels.back();
  EXPECT_GE(files.height, kItem) << "one file";
  EXPECT_LE(files.height, kItem + 8) << "one file";
  EXPECT_GE(files.x, menu.x + menu.width - 8) << "beside the slot's menu";
  second.host->moveTo(files.id, 20, files.height / 2);
  std::this_thread::sleep_for(300ms);
  screenshot(peer, *second.host, "wrenfold-slot-select.png");
  second.host->click(1);
  std::string loaded;
  ASSERT_TRUE(waitFor(
      [&] {
        second.host->pump();
        loaded = slotOf(second.plugin->getChunk(false));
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

  // The capture button: the first slot's reverb into the documents folder.
  const auto wavs = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(documents))
      if (entry.path().extension() == ".wav")
        found.push_back(entry.path());
    return found;
  };
  ASSERT_TRUE(wavs().empty());
  ASSERT_TRUE(first.host->moveTo(first.child, kCaptureButtonX, kCaptureButtonY));
  std::this_thread::sleep_for(100ms);
  first.host->click(1);
  std::uintmax_t size = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        first.host->pump();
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

  first.plugin->suspend();
  second.plugin->suspend();
  second.plugin->closeEditor();
  first.plugin->closeEditor();
}

} // namespace
