// Skins are files users download: the build's wrenfold.so in the test host
// under a private X server, given a state that names a hostile skin of a
// temporary folder as the preset's own. For every skin of the table the
// host's calls (effSetChunk, effEditGetRect, effEditOpen) return within a
// second (two in the sanitizer tree), the rectangle is the skin's size or,
// for a skin that is refused, the fallback's (the factory default skin),
// a refused skin brings its error box (centred on the screen or over the
// host's window, not at the screen's corner) and its file dialog once,
// after the calls and on the editor's own thread (both closed as the window
// manager's close button does), and the same instance then loads the
// default skin again from the state it had at first, leaving the process's
// resident size within 64 MB of its start (its live heap in the sanitizer
// tree, whose quarantine keeps what was freed). Under openbox a refused
// skin's rectangle comes within 200 ms (in the optimized tree) and its
// message and dialog once, as managed windows.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "TempFolder.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using lmx::test::editorSize;
using lmx::test::mappedTopLevels;
using lmx::test::newTopLevels;
using lmx::test::STopLevel;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-hostile-config");

// The factory default skin's size.
constexpr int kWidth = 640, kHeight = 342;
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kCallBound = 2000ms;
#else
constexpr auto kCallBound = 1000ms;
#endif

/// The live heap (the sanitizer's count, or glibc's over every arena):
/// what is held, not what the allocator kept for reuse.
long liveHeapKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// The state with the editor's skin the preset's own file path.
std::vector<std::uint8_t> namingSkin(const std::vector<std::uint8_t>& chunk, const std::string& path) {
  std::string text(chunk.begin(), chunk.end());
  const std::string flag = "useDefault=\"";
  const std::size_t at = text.find(flag);
  if (at == std::string::npos)
    return {};
  const std::size_t end = text.find('"', at + flag.size());
  text.replace(at, end + 1 - at, "useDefault=\"false\" skinFile=\"" + path + "\"");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// Runs call, adding a failure when it took longer than the bound (when
/// bounded).
template <class F> auto timed(const char* what, F call, bool bounded = true) {
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (bounded) {
    EXPECT_LE(took.count(), kCallBound.count()) << what << " took " << took.count() << " ms";
  }
  std::printf("%s: %lld ms\n", what, static_cast<long long>(took.count()));
  return result;
}

/// Asks the window to close as a window manager's close button does.
void closeWindow(Display* peer, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(peer, window, False, NoEventMask, &event);
  XSync(peer, False);
}

struct SHostileSkin {
  const char* name;
  const char* xml;
  bool refused;      // the fallback shows, with the error box and the file dialog
  int width, height; // the skin's own size when it loads
  // The size asked is the skin's load: a skin of 3 MB of attributes takes
  // its parse time (0.6 s optimized, seconds in the sanitizer tree on a
  // loaded machine); what that case checks is the memory it leaves.
  bool bounded = true;
};

// A FIFO without a writer held the editor's thread in open() for ever; a
// refused skin held the host's call behind a modal box for ten seconds.
const SHostileSkin kSkins[] = {
    {"an image naming a pipe", R"(<SKIN><ROW><IMAGE image="pipe.png" width="50" height="40"/></ROW></SKIN>)", false, 50,
     40},
    {"a bitmap naming a pipe", R"(<SKIN><ROW><IMAGE image="pipe.bmp" width="50" height="40"/></ROW></SKIN>)", false, 50,
     40},
    {"an SVG picture naming a pipe", R"(<SKIN><ROW><IMAGE image="pipe.svg" width="50" height="40"/></ROW></SKIN>)",
     false, 50, 40},
    {"a font naming a pipe",
     R"(<SKIN><LOAD_FONT file="pipe.ttf"/><ROW><IMAGE image="none.png" width="50" height="40"/></ROW></SKIN>)", true, 0,
     0},
    {"an include naming a pipe", R"(<SKIN><INCLUDE file="pipe.xml"/></SKIN>)", true, 0, 0},
    {"a parse error", R"(<SKIN><ROW><IMAGE image="none.png"></ROW></SKIN>)", true, 0, 0},
    // A downloaded skin's global initialiser wrote files anywhere.
    {"a script writing outside its folder",
     R"(<SKIN><SCRIPT script="file f; int g = f.open(&quot;$OUTSIDE$/written.txt&quot;, &quot;w&quot;);"/>)"
     R"(<ROW><IMAGE image="none.png" width="50" height="40"/></ROW></SKIN>)",
     true, 0, 0},
    // A model's global initialiser that never ends, or takes memory until
    // the engine's budget stops it: the skin is refused in time.
    {"a looping global initialiser",
     R"(<SKIN><MODEL><SCRIPT script="int f() { int i = 0; while (true) { i++; } return i; } int g = f();"/></MODEL>)"
     R"(<ROW><IMAGE image="none.png" width="50" height="40"/></ROW></SKIN>)",
     true, 0, 0},
    {"a global initialiser taking memory",
     R"(<SKIN><MODEL><SCRIPT script="array&lt;array&lt;double&gt;&gt; kept; int f() { array&lt;double&gt; )"
     R"(block(1048576); while (true) { kept.insertLast(block); } return 0; } int g = f();"/></MODEL>)"
     R"(<ROW><IMAGE image="none.png" width="50" height="40"/></ROW></SKIN>)",
     true, 0, 0},
    {"200 000 attributes", R"(<SKIN><ROW $MANY$><IMAGE image="none.png" width="50" height="40"/></ROW></SKIN>)", false,
     50, 40, false},
};

/// The skin's text with its placeholders filled in.
std::string SkinText(const char* xml, const std::string& outside) {
  std::string text = xml;
  if (const std::size_t at = text.find("$OUTSIDE$"); at != std::string::npos)
    text.replace(at, 9, outside);
  if (const std::size_t at = text.find("$MANY$"); at != std::string::npos) {
    std::string many;
    for (int i = 0; i < 200000; ++i)
      many += "a" + std::to_string(i) + "=\"" + std::to_string(i) + "\" ";
    text.replace(at, 6, many);
  }
  return text;
}

TEST(WrenfoldHostileSkin, HostCallsReturnAtOnceAndTheSameInstanceLoadsTheDefaultSkinAfterwards) {
  ASSERT_TRUE(lmx::test::privateServer());
  const lmx::test::SPeerDisplay connection;
  Display* peer = connection.display;
  ASSERT_NE(peer, nullptr);
  lmx::test::TempFolder folder("hostile-skins");
  const fs::path skins = folder.subdir("skins"), outside = folder.subdir("outside");
  for (const char* pipe : {"pipe.png", "pipe.bmp", "pipe.svg", "pipe.ttf", "pipe.xml"})
    ASSERT_EQ(::mkfifo((skins / pipe).c_str(), 0600), 0) << pipe;

  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  const std::vector<std::uint8_t> original = p->getChunk(false);
  int width = 0, height = 0;
  ASSERT_TRUE(editorSize(*p, width, height));
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  const long startKb = residentKb();
  const long startHeapKb = liveHeapKb();
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold hostile skins");
  ASSERT_TRUE(host);
  for (const SHostileSkin& skin : kSkins) {
    SCOPED_TRACE(skin.name);
    const std::string file = (skins / ("skin-" + std::to_string(&skin - kSkins) + ".xml")).string();
    std::ofstream(file) << SkinText(skin.xml, outside.string());
    const std::vector<std::uint8_t> hostile = namingSkin(original, file);
    ASSERT_FALSE(hostile.empty()) << std::string(original.begin(), original.end());
    std::vector<STopLevel> before = mappedTopLevels(peer, *host);

    EXPECT_TRUE(timed("effSetChunk", [&] { return p->setChunk(hostile, false); }));
    ASSERT_TRUE(timed(
        "effEditGetRect", [&] { return editorSize(*p, width, height); }, skin.bounded));
    EXPECT_EQ(width, skin.refused ? kWidth : skin.width);
    EXPECT_EQ(height, skin.refused ? kHeight : skin.height);
    host->resize(width, height);
    EXPECT_TRUE(timed("effEditOpen", [&] { return p->openEditor(host->windowId()); }));

    // A refused skin: its error box, then its file dialog, each closed;
    // nothing after them. The dialog is drawn, so give it its first paint.
    std::vector<STopLevel> shown;
    for (int step = 0; step < (skin.refused ? 2 : 0); ++step) {
      std::vector<STopLevel> added;
      EXPECT_TRUE(lmx::test::pumpUntil([&] { host->pump(); },
                                       [&] {
                                         added = newTopLevels(peer, *host, before);
                                         return !added.empty();
                                       },
                                       10s))
          << "window " << step;
      if (added.empty())
        break;
      const STopLevel window = added.back();
      shown.push_back(window);
      if (step == 0) {
        // The box is centred on the screen, or over the host's window that
        // the editor fills: not against the screen's corner around the
        // editor's empty place before the host opened it.
        int hostX = 0, hostY = 0;
        ::Window child = 0;
        XTranslateCoordinates(peer, host->windowId(), DefaultRootWindow(peer), 0, 0, &hostX, &hostY, &child);
        const int cx = window.x + window.width / 2, cy = window.y + window.height / 2;
        const bool overHost = std::abs(cx - (hostX + width / 2)) <= 2 && std::abs(cy - (hostY + height / 2)) <= 2;
        const bool onScreen = std::abs(cx - DisplayWidth(peer, DefaultScreen(peer)) / 2) <= 2 &&
                              std::abs(cy - DisplayHeight(peer, DefaultScreen(peer)) / 2) <= 2;
        EXPECT_TRUE(overHost || onScreen) << "the box at (" << window.x << ", " << window.y << ") " << window.width
                                          << "x" << window.height << " is centred neither on the screen nor over the"
                                          << " host window at (" << hostX << ", " << hostY << ")";
      }
      if (std::string(skin.name) == "a parse error") {
        lmx::test::pumpUntil([&] { host->pump(); }, [] { return false; }, 300ms);
        platform::vst2::host::Capture c;
        if (host->capture(window.id, c)) {
          fs::create_directories(LMX_SCREENSHOT_DIR);
          EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-skin-refused-" +
                                            (step == 0 ? "message" : "dialog") + ".png");
        }
      }
      closeWindow(peer, window.id);
      EXPECT_TRUE(lmx::test::pumpUntil([&] { host->pump(); },
                                       [&] {
                                         for (const STopLevel& w : newTopLevels(peer, *host, before))
                                           if (w.id == window.id)
                                             return false;
                                         return true;
                                       },
                                       10s));
      // Seen once: the next step waits for a window not yet closed.
      before.push_back(window);
    }
    lmx::test::pumpUntil([&] { host->pump(); }, [] { return false; }, 1s);
    EXPECT_TRUE(newTopLevels(peer, *host, before).empty()) << "no second sequence";
    EXPECT_EQ(shown.size(), skin.refused ? 2u : 0u);
    if (skin.refused && shown.size() == 2) {
      // The box is small; the file dialog is the larger of the two.
      EXPECT_LT(shown[0].width * shown[0].height, shown[1].width * shown[1].height);
    }
    ASSERT_TRUE(editorSize(*p, width, height));
    EXPECT_EQ(width, skin.refused ? kWidth : skin.width) << "the fallback stays";
    p->closeEditor();

    // The same instance, given its first state, is on the default skin.
    EXPECT_TRUE(timed("effSetChunk", [&] { return p->setChunk(original, false); }));
    ASSERT_TRUE(editorSize(*p, width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    host->resize(kWidth, kHeight);
    EXPECT_TRUE(p->openEditor(host->windowId()));
    lmx::test::pumpUntil([&] { host->pump(); }, [] { return false; }, 200ms);
    p->closeEditor();
    std::printf("resident +%ld kB, live heap +%ld kB\n", residentKb() - startKb, liveHeapKb() - startHeapKb);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps what was freed in its quarantine (hundreds of MB):
    // its resident size says nothing of the skin; what the heap holds does.
    EXPECT_LE(liveHeapKb() - startHeapKb, 64 * 1024) << "after replacing it";
#else
    EXPECT_LE(residentKb() - startKb, 64 * 1024) << "after replacing it";
#endif
    EXPECT_FALSE(fs::exists(outside / "written.txt"));
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr auto kRectBound = kCallBound;
#else
constexpr auto kRectBound = 200ms;
#endif

TEST(WrenfoldHostileSkin, UnderAWindowManagerTheRectangleComesAtOnceAndTheMessagesOnce) {
  ASSERT_TRUE(lmx::test::privateServer());
  lmx::test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
  lmx::test::TempFolder folder("hostile-managed");
  const std::string file = folder.file("broken.xml");
  std::ofstream(file) << R"(<SKIN><ROW><IMAGE image="none.png"></ROW></SKIN>)";
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  const std::vector<std::uint8_t> original = p->getChunk(false);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold under openbox");
  ASSERT_TRUE(host);
  const auto before = lmx::test::managedClients();
  ASSERT_TRUE(p->setChunk(namingSkin(original, file), false));
  const auto start = std::chrono::steady_clock::now();
  int width = 0, height = 0;
  ASSERT_TRUE(editorSize(*p, width, height));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("effEditGetRect of a refused skin under openbox: %lld ms\n", static_cast<long long>(took.count()));
  EXPECT_LE(took.count(), kRectBound.count());
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  ASSERT_TRUE(p->openEditor(host->windowId()));

  // The windows of the sequence, each closed as the title bar's close does.
  std::vector<unsigned long> seen = before;
  int sequence = 0;
  for (;;) {
    unsigned long next = 0;
    const bool appeared =
        lmx::test::pumpUntil([&] { host->pump(); },
                             [&] {
                               for (unsigned long w : lmx::test::managedClients())
                                 if (std::find(seen.begin(), seen.end(), w) == seen.end() && w != host->windowId()) {
                                   next = w;
                                   return true;
                                 }
                               return false;
                             },
                             sequence < 2 ? 10s : 1500ms);
    if (!appeared)
      break;
    ++sequence;
    seen.push_back(next);
    lmx::test::ManagedWindow shown;
    EXPECT_TRUE(lmx::test::pumpUntil([&] { host->pump(); },
                                     [&] { return lmx::test::describe(next, shown) && shown.viewable; }, 5s));
    EXPECT_TRUE(lmx::test::sendDelete(next));
    lmx::test::pumpUntil([&] { host->pump(); },
                         [&] {
                           const auto now = lmx::test::managedClients();
                           return std::find(now.begin(), now.end(), next) == now.end();
                         },
                         5s);
  }
  EXPECT_EQ(sequence, 2) << "the message and the file dialog, once";
  ASSERT_TRUE(editorSize(*p, width, height));
  EXPECT_EQ(width, kWidth) << "the fallback stays";
  p->closeEditor();
}

} // namespace
