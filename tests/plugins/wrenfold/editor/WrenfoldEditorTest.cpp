// wrenfold.so's editor in the test host under a private X server, with the
// fixture skins as the module's factory skins: the rectangle before open
// is the skin's size, our child root in the host's window at once and
// painted with no effEditIdle (kept as screenshots/wrenfold-editor.png), a
// second open refused; the host's calls out of order (close without open,
// idle before open and never, its window destroyed first); 200 opens and
// closes leaving no thread, window or heap behind; an open editor idling
// at under 2 % of a core; two instances on one
// "wrenfold-ui" thread, which goes with the last.
#include "PrivateConfigFolder.h"
#include "XvfbFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-editor-config");

// The fixture default skin: three 100 x 80 panels in a row, margins and
// gaps of 10.
constexpr int kWidth = 340;
constexpr int kHeight = 100;
constexpr std::uint32_t kRed = 0xD02020, kGreen = 0x20A040, kBlue = 0x2040D0;

/// A plug-in folder of its own: wrenfold.so (a hard link to the built
/// module: the module finds its data folder through its resolved path, so a
/// symbolic link would lead back to the build's) and its data folder, with the build's model files and preferences and
/// the fixture skins as the factory skins (default.xml the default).
const std::string& modulePath() {
  static const std::string path = [] {
    const fs::path folder = fs::path(WRENFOLD_EDITOR_FOLDER);
    const fs::path built = fs::path(WRENFOLD_MODULE);
    const fs::path builtData = built.parent_path() / "wrenfold data";
    fs::remove_all(folder);
    fs::create_directories(folder / "wrenfold data" / "Skins");
    fs::create_hard_link(built, folder / "wrenfold.so");
    for (const char* entry : {"Model", "global.pref", "Presets"})
      if (fs::exists(builtData / entry))
        fs::create_symlink(builtData / entry, folder / "wrenfold data" / entry);
    for (const char* skin : {"default.xml", "other.xml"})
      fs::copy_file(fs::path(LMX_EDITOR_SKINS) / skin, folder / "wrenfold data" / "Skins" / skin);
    return (folder / "wrenfold.so").string();
  }();
  return path;
}

lmx::peers::XvfbFixture* privateServer() {
  static lmx::peers::XvfbFixture server;
  if (!server.running()) {
    std::string error;
    if (!server.start(error)) {
      ADD_FAILURE() << "no private X server: " << error;
      return nullptr;
    }
  }
  return &server;
}

int threadCount() {
  int n = 0;
  DIR* d = opendir("/proc/self/task");
  while (d) {
    dirent* e = readdir(d);
    if (!e)
      break;
    n += e->d_name[0] != '.';
  }
  if (d)
    closedir(d);
  return n;
}

/// The memory the process keeps: its live heap (the sanitizer's count, or
/// glibc's over every arena), not the resident size, which the sanitizer's
/// quarantine and glibc's kept pages blur.
long keptKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

/// CPU time (user + system, in clock ticks) of this process's thread of that
/// name; -1 when there is none.
long threadTicks(const std::string& name) {
  DIR* d = opendir("/proc/self/task");
  long ticks = -1;
  while (d) {
    dirent* e = readdir(d);
    if (!e)
      break;
    if (e->d_name[0] == '.')
      continue;
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    std::ifstream comm(task + "/comm");
    std::string taskName;
    std::getline(comm, taskName);
    if (taskName != name)
      continue;
    std::ifstream stat(task + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the name in parentheses, from the 3rd (state) on:
    // utime is the 14th, stime the 15th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14)
        utime = std::atol(field.c_str());
      if (i == 15)
        stime = std::atol(field.c_str());
    }
    ticks = utime + stime;
  }
  if (d)
    closedir(d);
  return ticks;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

std::unique_ptr<Plugin> loadEditor(RecordingHost& host) {
  std::string error;
  auto p = Plugin::load(modulePath(), host, error);
  EXPECT_TRUE(p) << error;
  return p;
}

std::unique_ptr<EditorHostWindow> makeHost(const char* title) {
  std::string error;
  auto host = EditorHostWindow::create(kWidth, kHeight, title, error);
  EXPECT_TRUE(host) << error;
  return host;
}

unsigned long onlyChild(EditorHostWindow& host) {
  const auto kids = host.children();
  return kids.size() == 1 ? kids[0] : 0;
}

/// The three panels at their middles.
bool panelsShow(const Capture& c) {
  if (c.width != kWidth || c.height != kHeight)
    return false;
  return (c.at(60, 50) & 0xFFFFFFu) == kRed && (c.at(170, 50) & 0xFFFFFFu) == kGreen &&
         (c.at(280, 50) & 0xFFFFFFu) == kBlue;
}

/// The child's capture once the panels show (2 s at most).
bool capturePainted(EditorHostWindow& host, Capture& c) {
  return waitFor([&] { return host.capture(onlyChild(host), c) && panelsShow(c); }, 2s);
}

TEST(WrenfoldEditor, TheRectangleBeforeOpenIsTheSkinsSizeAndTheSkinPaintsWithoutIdle) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadEditor(recorder);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->hasEditor());
  ERect before{};
  ASSERT_TRUE(p->editorRect(before));
  EXPECT_EQ(before.top, 0);
  EXPECT_EQ(before.left, 0);
  EXPECT_EQ(before.bottom, kHeight);
  EXPECT_EQ(before.right, kWidth);

  auto host = makeHost("wrenfold editor");
  ASSERT_TRUE(host);
  const auto opening = std::chrono::steady_clock::now();
  ASSERT_TRUE(p->openEditor(host->windowId()));
  // There as soon as effEditOpen returns: no pump, no idle.
  const unsigned long child = onlyChild(*host);
  ASSERT_NE(child, 0u);
  WindowGeometry g;
  ASSERT_TRUE(host->geometry(child, g));
  EXPECT_TRUE(g.mapped);
  EXPECT_EQ(g.width, kWidth);
  EXPECT_EQ(g.height, kHeight);
  EXPECT_EQ(lmx::test::threadsNamed("wrenfold-ui"), 1);
  // A second open while open is refused and builds nothing.
  EXPECT_EQ(p->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host->windowId())), 0);
  EXPECT_EQ(host->children().size(), 1u);

  Capture c;
  ASSERT_TRUE(capturePainted(*host, c)) << std::hex << (c.width > 60 && c.height > 50 ? c.at(60, 50) : 0u);
  // Kept for the record (the speed itself is no test's business here).
  ::testing::Test::RecordProperty(
      "open_to_paint_ms",
      std::to_string(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count()));
  // The margins show the skin widget's own ground, none of the panels.
  EXPECT_NE(c.at(5, 5) & 0xFFFFFFu, kRed);
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-editor.png"));
  // The host was never asked to resize: the size was known before open.
  EXPECT_TRUE(recorder.callsOf(audioMasterSizeWindow).empty());

  p->closeEditor();
  EXPECT_TRUE(host->children().empty());
}

// Cold: a fresh instance opened without effEditGetRect first, so the open
// itself loads the skin. The time to the first painted capture is kept as a
// property (the speed is the benchmarks' business).
TEST(WrenfoldEditor, AColdOpenLoadsAndPaintsTheSkin) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadEditor(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost("wrenfold editor cold");
  ASSERT_TRUE(host);
  const auto opening = std::chrono::steady_clock::now();
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
  ::testing::Test::RecordProperty("cold_open_to_paint_ms", std::to_string(ms));
  std::printf("cold open to first paint: %.1f ms\n", ms);
  p->closeEditor();
}

TEST(WrenfoldEditor, HostCallsOutOfOrderNeverBreakIt) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadEditor(recorder);
  ASSERT_TRUE(p);
  // Close without open, idle before open.
  p->closeEditor();
  EXPECT_EQ(p->dispatch(effEditClose), 0);
  p->idleEditor();
  auto host = makeHost("wrenfold calls");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  for (int i = 0; i < 6; ++i)
    p->idleEditor();
  const std::vector<uint8_t> chunk = p->getChunk(false);
  ASSERT_FALSE(chunk.empty());
  EXPECT_TRUE(p->setChunk(chunk, false));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c));
  // The host destroys its window first (the common order), then closes.
  host.reset();
  p->closeEditor();
  // The editor opens again into a new window, and paints there.
  auto again = makeHost("wrenfold calls again");
  ASSERT_TRUE(again);
  ASSERT_TRUE(p->openEditor(again->windowId()));
  EXPECT_EQ(again->children().size(), 1u);
  ASSERT_TRUE(capturePainted(*again, c));
  p->closeEditor();
  EXPECT_TRUE(again->children().empty());
}

// A host that scales its plug-in windows reports the scale through
// effVendorSpecific ('PreS', 'AeCs', the scale): only that request is taken,
// the skin loads at it before open, and an open editor reloads and has the
// host resize its window.
TEST(WrenfoldEditor, TheHostsScaleThroughVendorSpecificSizesTheEditor) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadEditor(recorder);
  ASSERT_TRUE(p);
  constexpr VstInt32 kPreS = 0x50726553;
  constexpr VstIntPtr kAeCs = 0x41654373;
  struct SCase {
    const char* label;
    VstInt32 index;
    VstIntPtr value;
    float scale;
    VstIntPtr answer;
    int width, height; ///< the rectangle after it
  };
  const SCase cases[] = {
      {"another vendor's request", 0x4C4D5821, kAeCs, 2.0f, 0, kWidth, kHeight},
      {"another request of the vendor", kPreS, 0x41654374, 2.0f, 0, kWidth, kHeight},
      {"no scale", kPreS, kAeCs, 0.0f, 0, kWidth, kHeight},
      {"a negative scale", kPreS, kAeCs, -1.0f, 0, kWidth, kHeight},
      {"twice", kPreS, kAeCs, 2.0f, 1, 2 * kWidth, 2 * kHeight},
      {"back to one", kPreS, kAeCs, 1.0f, 1, kWidth, kHeight},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(p->dispatch(effVendorSpecific, c.index, c.value, nullptr, c.scale), c.answer);
    ERect r{};
    // The reload is posted to the editor's thread: the rectangle follows.
    EXPECT_TRUE(waitFor([&] { return p->editorRect(r) && r.right == c.width && r.bottom == c.height; }, 2s))
        << r.right << " x " << r.bottom;
  }

  auto host = makeHost("wrenfold scaled");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  recorder.clear();
  EXPECT_EQ(p->dispatch(effVendorSpecific, kPreS, kAeCs, nullptr, 1.5f), 1);
  // The size request waits for the host's next entry: its idle calls.
  EXPECT_TRUE(waitFor(
      [&] {
        p->idleEditor();
        return recorder.lastWidth() == kWidth * 3 / 2 && recorder.lastHeight() == kHeight * 3 / 2;
      },
      3s))
      << recorder.lastWidth() << " x " << recorder.lastHeight();
  WindowGeometry g;
  EXPECT_TRUE(waitFor([&] { return host->geometry(onlyChild(*host), g) && g.width == kWidth * 3 / 2; }, 2s)) << g.width;
  EXPECT_EQ(g.height, kHeight * 3 / 2);
  // The host follows the request, as a real host's window does; then all
  // three panels show at the scale (each middle moves with it).
  host->resize(g.width, g.height);
  Capture c;
  EXPECT_TRUE(waitFor(
      [&] {
        return host->capture(onlyChild(*host), c) && c.width == kWidth * 3 / 2 &&
               (c.at(255, 75) & 0xFFFFFFu) == kGreen && (c.at(90, 75) & 0xFFFFFFu) == kRed &&
               (c.at(420, 75) & 0xFFFFFFu) == kBlue;
      },
      2s));
  EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-editor-host-scale.png"));
  p->closeEditor();
}

TEST(WrenfoldEditor, TwoHundredOpensAndClosesLeaveNothingBehind) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadEditor(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost("wrenfold reopen");
  ASSERT_TRUE(host);
  int threadsAt10 = 0;
  long keptAt10 = 0;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(p->openEditor(host->windowId())) << "round " << i;
    ASSERT_EQ(host->children().size(), 1u) << "round " << i;
    p->closeEditor();
    ASSERT_TRUE(host->children().empty()) << "round " << i;
    if (i == 9) {
      threadsAt10 = threadCount();
      keptAt10 = keptKb();
    }
  }
  // Flat from round 10 on: caches and pools have their size by then.
  EXPECT_EQ(threadCount(), threadsAt10);
  const long grown = keptKb() - keptAt10;
  ::testing::Test::RecordProperty("kept_kb_growth", std::to_string(grown));
  EXPECT_LT(grown, 1024) << "kB kept over 190 rounds";
  EXPECT_EQ(lmx::test::threadsNamed("wrenfold-ui"), 1);
  // Still the skin after all of that.
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  EXPECT_TRUE(capturePainted(*host, c));
  p->closeEditor();
}

// An open editor that shows a still skin costs its UI thread next to
// nothing, whether the host idles at 50 Hz or not at all: CPU time, not wall
// time, so a loaded machine does not change it.
TEST(WrenfoldEditor, AnOpenEditorIdlesCheaply) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadEditor(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost("wrenfold idle");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c));
  const long hz = sysconf(_SC_CLK_TCK);
  const long before = threadTicks("wrenfold-ui");
  ASSERT_GE(before, 0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) {
    p->idleEditor();
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(1s); // and a second without idle
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double share = double(threadTicks("wrenfold-ui") - before) / double(hz) / seconds;
  ::testing::Test::RecordProperty("ui_thread_cpu_percent", std::to_string(share * 100.0));
  EXPECT_LT(share, 0.02) << "of one core";
  p->closeEditor();
}

TEST(WrenfoldEditor, TwoInstancesShareOneUiThreadWhichGoesWithTheLast) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorderA, recorderB;
  auto a = loadEditor(recorderA);
  auto b = loadEditor(recorderB);
  ASSERT_TRUE(a && b);
  auto hostA = makeHost("wrenfold A");
  auto hostB = makeHost("wrenfold B");
  ASSERT_TRUE(hostA && hostB);
  ASSERT_TRUE(a->openEditor(hostA->windowId()));
  ASSERT_TRUE(b->openEditor(hostB->windowId()));
  EXPECT_EQ(hostA->children().size(), 1u);
  EXPECT_EQ(hostB->children().size(), 1u);
  EXPECT_EQ(lmx::test::threadsNamed("wrenfold-ui"), 1);
  {
    Capture c;
    ASSERT_TRUE(capturePainted(*hostB, c)) << "B";
  }
  b->closeEditor();
  hostB.reset();
  {
    Capture c;
    ASSERT_TRUE(capturePainted(*hostA, c)) << "A";
  }
  hostB = makeHost("wrenfold B again");
  ASSERT_TRUE(hostB);
  ASSERT_TRUE(b->openEditor(hostB->windowId()));
  // effClose with the editor still open.
  a.reset();
  EXPECT_EQ(lmx::test::threadsNamed("wrenfold-ui"), 1);
  EXPECT_TRUE(hostA->children().empty());
  EXPECT_EQ(hostB->children().size(), 1u);
  b->closeEditor();
  b.reset();
  EXPECT_TRUE(waitFor([] { return lmx::test::threadsNamed("wrenfold-ui") == 0; }, 5s));
}

} // namespace
