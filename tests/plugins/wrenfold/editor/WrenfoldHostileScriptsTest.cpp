// The build's wrenfold.so beside its data folder in the test host under a
// private X server, given user skins whose scripts are hostile: a TIMER or
// CANVAS script that never ends, recurses without end or takes memory
// block after block, a script object whose destructor never ends. Each
// skin is named by the state the host sets, then the editor is measured
// and opened; once its script has been stopped the host sets the state
// naming the default skin again. Every host call returns within 1 s (2 s
// under the sanitizers), the default skin shows in the same instance, and
// the process's resident memory after the replacement is within 64 MB of
// what it was before the hostile skin (the last row's default skin kept as
// screenshots/wrenfold-default-after-hostile-scripts.png).
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "TempFolder.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#endif

namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-hostile-scripts");

#if defined(__SANITIZE_ADDRESS__)
constexpr auto kHostCallBound = 2000ms;
#else
constexpr auto kHostCallBound = 1000ms;
#endif
constexpr long kResidentSlackKb = 64 * 1024;
// The factory default skin's size, and the amber hairline under its top bar.
constexpr int kWidth = 640, kHeight = 342;
constexpr int kBarLineX = 245, kBarLineY = 49;

struct SHostileSkin {
  const char* name;
  const char* model; // inside MODEL
  const char* body;  // inside the skin's ROW
};

// A timer of 20 ms drives the TIMER rows; the skins are otherwise alike.
const SHostileSkin kSkins[] = {
    {"timer-endless", R"(<TIMER id="tick" refresh_time_ms="20"/>
      <ACTION_TRIGGER event_id="tick.elapsed" script="int n = 0; while (true) { n++; }"/>)",
     ""},
    {"timer-recursion", R"(<SCRIPT script="int down(int n) { return down(n + 1) + 1; }"/>
      <TIMER id="tick" refresh_time_ms="20"/>
      <ACTION_TRIGGER event_id="tick.elapsed" script="down(0);"/>)",
     ""},
    {"timer-memory", R"(<SCRIPT script="array&lt;array&lt;double&gt;&gt; kept;"/>
      <TIMER id="tick" refresh_time_ms="20"/>
      <ACTION_TRIGGER event_id="tick.elapsed"
        script="array&lt;double&gt; block(1048576); for (int i = 0; i &lt; 8; i++) { block[0] = i; kept.insertLast(block); }"/>)",
     ""},
    {"canvas-endless", "", R"(<CANVAS width="100" height="80" render_script="int n = 0; while (true) { n++; }"/>)"},
    {"canvas-recursion", R"(<SCRIPT script="int down(int n) { return down(n + 1) + 1; }"/>)",
     R"(<CANVAS width="100" height="80" render_script="down(0);"/>)"},
    {"canvas-memory", R"(<SCRIPT script="array&lt;array&lt;double&gt;&gt; kept;"/>)",
     R"(<CANVAS width="100" height="80"
        render_script="array&lt;double&gt; block(1048576); while (true) { block[0] = 1; kept.insertLast(block); }"/>)"},
    {"destructor-endless", R"(<SCRIPT script="class Stuck { ~Stuck() { while (true) {} } } Stuck kept;"/>)", ""},
};

std::string SkinText(const SHostileSkin& skin) {
  return std::string("<SKIN id=\"hostile\">\n  <MODEL>\n    ") + skin.model +
         "\n  </MODEL>\n  <ROW margin=\"10\">\n    <svg width=\"120\" height=\"80\"><rect width=\"120\" "
         "height=\"80\" fill=\"#808080\"/></svg>\n    " +
         skin.body + "\n  </ROW>\n</SKIN>\n";
}

/// The process's resident memory; under the sanitizers, whose quarantine
/// keeps freed blocks resident, its live heap and its resident memory
/// outside the sanitizer's heap instead (the scripts' large blocks are
/// mapped on their own).
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  const long kb = resident * (sysconf(_SC_PAGESIZE) / 1024);
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024) +
         (kb - static_cast<long>(__sanitizer_get_heap_size() / 1024));
#else
  return kb;
#endif
}

/// The state with the editor on the skin at path (the default's own flag
/// turned off).
std::vector<std::uint8_t> Naming(const std::vector<std::uint8_t>& state, const std::string& path) {
  std::string text(state.begin(), state.end());
  const std::string flag = "useDefault=\"1\"";
  const std::size_t at = text.find(flag);
  if (at == std::string::npos)
    return {};
  text.replace(at, flag.size(), "useDefault=\"0\" skinFile=\"" + path + "\"");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// Runs call, failing the test when it takes longer than the bound.
bool Timed(const char* what, const std::function<bool()>& call) {
  const auto start = std::chrono::steady_clock::now();
  const bool result = call();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LE(took.count(), kHostCallBound.count()) << what << " took " << took.count() << " ms";
  return result;
}

bool Amber(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > 150 && r > g + 30 && g > b + 30;
}

TEST(WrenfoldHostileScripts, EveryHostCallReturnsInTimeAndTheDefaultSkinLoadsAfterwardsInTheSameInstance) {
  ASSERT_TRUE(lmx::test::privateServer());
  lmx::test::TempFolder folder("hostile-skins");
  for (const SHostileSkin& skin : kSkins) {
    SCOPED_TRACE(skin.name);
    const std::string path = folder.file(std::string(skin.name) + ".xml");
    std::ofstream(path) << SkinText(skin);
    RecordingHost recorder;
    auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
    ASSERT_TRUE(p);
    const std::vector<std::uint8_t> usual = p->getChunk(false);
    const std::vector<std::uint8_t> hostile = Naming(usual, path);
    ASSERT_FALSE(hostile.empty()) << std::string(usual.begin(), usual.end());
    const long startKb = ResidentKb();

    ASSERT_TRUE(Timed("effSetChunk", [&] { return p->setChunk(hostile, false); }));
    ERect rect{};
    ASSERT_TRUE(Timed("effEditGetRect", [&] { return p->editorRect(rect); }));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    EXPECT_NE(width, kWidth) << "the hostile skin loaded, not a fallback";
    auto host = lmx::test::makeHost(std::max(width, 1), std::max(height, 1), skin.name);
    ASSERT_TRUE(host);
    ASSERT_TRUE(Timed("effEditOpen", [&] { return p->openEditor(host->windowId()); }));
    // The timers fire and the canvas paints meanwhile, until their script
    // is stopped; the host asks all along.
    for (int i = 0; i < 10; ++i) {
      host->pump();
      Timed("effEditGetRect while the scripts run", [&] { return p->editorRect(rect); });
      std::this_thread::sleep_for(50ms);
    }

    ASSERT_TRUE(Timed("effSetChunk back to the default", [&] { return p->setChunk(usual, false); }));
    int shownWidth = 0, shownHeight = 0;
    const bool resized = lmx::test::waitFor(
        [&] {
          host->pump();
          ERect r{};
          if (!Timed("effEditGetRect after the replacement", [&] { return p->editorRect(r); }))
            return false;
          shownWidth = r.right - r.left;
          shownHeight = r.bottom - r.top;
          return shownWidth == kWidth && shownHeight == kHeight;
        },
        5s, 50ms);
    EXPECT_TRUE(resized) << shownWidth << " x " << shownHeight;
    // As a host does when the editor asks for its new size.
    host->resize(kWidth, kHeight);
    Capture c;
    const bool painted = lmx::test::waitFor(
        [&] {
          host->pump();
          const auto kids = host->children();
          return kids.size() == 1 && host->capture(kids[0], c) && c.width == kWidth &&
                 Amber(c.at(kBarLineX, kBarLineY));
        },
        3s);
    EXPECT_TRUE(painted) << "the default skin is not shown";
    if (&skin == &kSkins[std::size(kSkins) - 1]) {
      std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
      platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) +
                                                              "/wrenfold-default-after-hostile-scripts.png");
    }
    Timed("effEditClose", [&] {
      p->closeEditor();
      return true;
    });
    EXPECT_LE(ResidentKb(), startKb + kResidentSlackKb);
  }
}

} // namespace
