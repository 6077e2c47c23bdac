// A skin whose nested skin logs an error while it loads (a trigger script
// that does not compile, a global initialiser stopped by the engine's time
// bound, a font file that is missing), in the build's wrenfold.so in the
// test host, under openbox and without a window manager, the host window
// away from the screen's corner. A second host thread asks for the chunk
// and a parameter every 50 ms, as a host saving its song does, while the
// editor opens and its "SKARN Loading Error" box is up: every call returns
// within its bound. Clicks and the wheel on the editor's knob while the box
// is up change nothing (the box holds its editor's input); the box is
// answered as the window manager's close button does, and the knob then
// turns the parameter. A host call stuck for seconds is the deadlock this
// guards against: the program then ends failed instead of hanging. A
// refused skin's notice comes only once the host opened the editor it
// asked the size of, transient for the host's window. With two instances
// showing such a box, the host closing either editor leaves the other
// instance's box up, its message still unanswered.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "TempFolder.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using lmx::test::editorSize;
using lmx::test::mappedTopLevels;
using lmx::test::pumpUntil;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-nested-box-config");

// host.xml's panel, and its knob on the gain (parameter 1) at the middle
// of its left edge, left of where a box centred over the editor goes.
constexpr int kWidth = 800, kHeight = 300;
constexpr int kKnobX = 40, kKnobY = 150;
constexpr int kGain = 1;
constexpr int kHostX = 200, kHostY = 150;
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kCallBound = 2000ms;
#else
constexpr auto kCallBound = 1000ms;
#endif
// A host call that has not returned after this long is not slow: the host
// is deadlocked, and the process cannot be torn down.
constexpr auto kStuck = 8s;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// Sends SIGKILL to the processes this one started (its X server, its
/// window manager), without waiting for them.
void KillChildren() {
  const pid_t self = ::getpid();
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the command may hold blanks and brackets.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
      continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
      ::kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
  }
}

/// A host's second thread: effGetChunk and getParameter every 50 ms, each
/// timed, and a watchdog that ends the program, failed, when one of them
/// has not returned after kStuck.
class CHostThread {
public:
  explicit CHostThread(Plugin& plugin) : mPlugin(plugin) {
    mCalls = std::thread([this] { Run(); });
    mWatchdog = std::thread([this] { Watch(); });
  }
  ~CHostThread() { Stop(); }
  void Stop() {
    mStop = true;
    if (mCalls.joinable())
      mCalls.join();
    if (mWatchdog.joinable())
      mWatchdog.join();
  }
  int Rounds() const { return mRounds.load(); }
  long long LongestMs() const { return mLongestNs.load() / 1000000; }

private:
  template <class F> void Timed(F call) {
    const long long start = nowNs();
    mInFlightSince = start;
    call();
    mInFlightSince = 0;
    mLongestNs = std::max(mLongestNs.load(), nowNs() - start);
  }
  void Run() {
    while (!mStop) {
      Timed([&] { mChunkBytes = mPlugin.getChunk(false).size(); });
      Timed([&] { mGain = mPlugin.getParameter(kGain); });
      ++mRounds;
      std::this_thread::sleep_for(50ms);
    }
  }
  void Watch() {
    while (!mStop) {
      const long long since = mInFlightSince.load();
      if (since != 0 && nowNs() - since > std::chrono::nanoseconds(kStuck).count()) {
        std::fprintf(stderr,
                     "[  FAILED  ] a host call (effGetChunk or getParameter) has not returned for %lld s: "
                     "the host is deadlocked behind the editor\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kStuck).count()));
        std::fflush(stdout);
        std::fflush(stderr);
        // The program's private X server and window manager would outlive
        // it, holding its output open for whoever reads it.
        KillChildren();
        std::_Exit(1);
      }
      std::this_thread::sleep_for(100ms);
    }
  }

  Plugin& mPlugin;
  std::atomic<bool> mStop{false};
  std::atomic<int> mRounds{0};
  std::atomic<long long> mLongestNs{0};
  std::atomic<long long> mInFlightSince{0};
  std::atomic<std::size_t> mChunkBytes{0};
  std::atomic<float> mGain{0.0f};
  std::thread mCalls, mWatchdog;
};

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

/// The top-level windows of the screen: the window manager's clients, or
/// without one the mapped children of the root.
std::vector<unsigned long> topLevels(Display* peer, const EditorHostWindow& host, bool managed) {
  if (managed)
    return lmx::test::managedClients();
  std::vector<unsigned long> ids;
  for (const lmx::test::STopLevel& w : mappedTopLevels(peer, host))
    ids.push_back(w.id);
  return ids;
}

struct SNestedCase {
  const char* name;
  const char* nested; // of tests/wicker/data/skins/nested-error
};

const SNestedCase kCases[] = {
    {"TriggerThatDoesNotCompile", "trigger.xml"},
    {"InitialiserStoppedByItsTimeBound", "initialiser.xml"},
    {"FontFileThatIsMissing", "missing.xml"},
};

class WrenfoldNestedSkinBox : public ::testing::TestWithParam<std::tuple<SNestedCase, bool>> {};

TEST_P(WrenfoldNestedSkinBox, HostCallsReturnWhileTheBoxIsUpAndItHoldsTheEditorsInputUntilAnswered) {
  const SNestedCase& c = std::get<0>(GetParam());
  const bool managed = std::get<1>(GetParam());
  const lmx::test::WrenfoldDisplay display(managed);
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  lmx::test::TempFolder folder("nested-box");
  const fs::path data = NESTED_ERROR_SKINS;
  fs::copy_file(data / "host.xml", folder.file("host.xml"));
  fs::copy_file(data / c.nested, folder.file("nested.xml"));
  fs::copy_file(data / "knob.svg", folder.file("knob.svg"));

  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  const std::vector<std::uint8_t> naming = namingSkin(p->getChunk(false), folder.file("host.xml"));
  ASSERT_FALSE(naming.empty());
  ASSERT_TRUE(p->setChunk(naming, false));
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold nested skin box");
  ASSERT_TRUE(host);
  XMoveWindow(peer, host->windowId(), kHostX, kHostY);
  XSync(peer, False);
  ASSERT_TRUE(pumpUntil([&] { host->pump(); },
                        [&] {
                          lmx::test::ManagedWindow placed;
                          return lmx::test::describe(host->windowId(), placed) && placed.viewable &&
                                 placed.x >= kHostX / 2 && placed.y >= kHostY / 2;
                        },
                        5s));
  const std::vector<unsigned long> before = topLevels(peer, *host, managed);

  CHostThread calls(*p);
  int width = 0, height = 0;
  const auto openStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(editorSize(*p, width, height));
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_TRUE(p->openEditor(host->windowId()));
  const auto openMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - openStart).count();
  EXPECT_LE(openMs, std::chrono::milliseconds(kCallBound).count()) << "the size asked and the opening";
  const std::vector<unsigned long> children = host->children();
  ASSERT_EQ(children.size(), 1u);
  const unsigned long editor = children.front();

  // The nested skin's summary, after the opening returned.
  unsigned long box = 0;
  ASSERT_TRUE(pumpUntil([&] { host->pump(); },
                        [&] {
                          for (unsigned long w : topLevels(peer, *host, managed))
                            if (w != host->windowId() && std::find(before.begin(), before.end(), w) == before.end())
                              box = w;
                          return box != 0;
                        },
                        10s))
      << "no box came";
  lmx::test::ManagedWindow shown;
  ASSERT_TRUE(pumpUntil([&] { host->pump(); }, [&] { return lmx::test::describe(box, shown) && shown.viewable; }, 5s));
  EXPECT_EQ(shown.title, "SKARN Loading Error");
  if (managed) {
    // Its owner is the editor: transient for the host's window.
    EXPECT_EQ(shown.transientFor, host->windowId());
  }
  // The knob lies beside the box, not under it.
  const int knobX = kHostX + kKnobX, knobY = kHostY + kKnobY;
  lmx::test::ManagedWindow placedHost;
  ASSERT_TRUE(lmx::test::describe(host->windowId(), placedHost));
  const int knobOnScreenX = placedHost.x + kKnobX, knobOnScreenY = placedHost.y + kKnobY;
  EXPECT_FALSE(knobOnScreenX >= shown.x && knobOnScreenX < shown.x + shown.width && knobOnScreenY >= shown.y &&
               knobOnScreenY < shown.y + shown.height)
      << "the box covers the knob at " << knobX << ", " << knobY;
  if (managed && std::string(c.name) == "TriggerThatDoesNotCompile") {
    platform::vst2::host::Capture screen;
    pumpUntil([&] { host->pump(); }, [] { return false; }, 300ms); // its first paint
    if (host->capture(DefaultRootWindow(peer), screen)) {
      fs::create_directories(LMX_SCREENSHOT_DIR);
      EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-nested-skin-error-box.png");
    }
  }

  // While the box is up: clicks, the wheel and a key on the editor's knob,
  // and the host's calls go on meanwhile.
  const float gainBefore = p->getParameter(kGain);
  ASSERT_TRUE(host->moveTo(editor, kKnobX, kKnobY));
  for (int i = 0; i < 3; ++i) {
    host->click(1);
    host->wheel(3);
  }
  host->drag(editor, kKnobX, kKnobY, kKnobX, kKnobY - 30);
  XSetInputFocus(peer, editor, RevertToParent, CurrentTime);
  XSync(peer, False);
  host->key("Up");
  const int roundsSoFar = calls.Rounds();
  EXPECT_TRUE(pumpUntil([&] { host->pump(); }, [&] { return calls.Rounds() >= roundsSoFar + 10; }, 20s))
      << "the host's thread stopped at round " << calls.Rounds();
  EXPECT_EQ(p->getParameter(kGain), gainBefore) << "the editor took input under its box";
  EXPECT_TRUE(lmx::test::describe(box, shown) && shown.viewable) << "the input answered the box";

  // Answered: the box goes, and the editor takes the wheel again.
  EXPECT_TRUE(lmx::test::sendDelete(box));
  EXPECT_TRUE(pumpUntil([&] { host->pump(); },
                        [&] {
                          const std::vector<unsigned long> now = topLevels(peer, *host, managed);
                          return std::find(now.begin(), now.end(), box) == now.end();
                        },
                        10s))
      << "the box stayed";
  // The pointer comes to the knob anew, as a hand's does: the moves made
  // while the box was up reached nothing.
  ASSERT_TRUE(host->moveTo(editor, kKnobX + 100, kKnobY + 100));
  ASSERT_TRUE(host->moveTo(editor, kKnobX, kKnobY));
  const float gainAnswered = p->getParameter(kGain);
  host->wheel(-3);
  EXPECT_TRUE(pumpUntil([&] { host->pump(); }, [&] { return p->getParameter(kGain) != gainAnswered; }, 5s))
      << "the knob does not turn after the box";
  const int roundsAnswered = calls.Rounds();
  EXPECT_TRUE(pumpUntil([&] { host->pump(); }, [&] { return calls.Rounds() >= roundsAnswered + 3; }, 10s));

  calls.Stop();
  std::printf("%d rounds of host calls, the longest call %lld ms\n", calls.Rounds(), calls.LongestMs());
  EXPECT_LE(calls.LongestMs(), std::chrono::milliseconds(kCallBound).count());
  p->closeEditor();
}

// A refused skin's notice (its box, then its file dialog) waits for the
// editor the host opens after asking its size, and belongs to it: shown in
// the gap, it held the hidden window the size request loads the skin in,
// not the editor the user clicks.
TEST(WrenfoldRefusedSkinNotice, WaitsForTheOpenedEditorAndIsOwnedByIt) {
  const lmx::test::WrenfoldDisplay display(true);
  ASSERT_TRUE(display.ready());
  lmx::test::TempFolder folder("refused-notice");
  const std::string file = folder.file("broken.xml");
  std::ofstream(file) << R"(<SKIN><ROW><IMAGE image="none.png"></ROW></SKIN>)";
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->setChunk(namingSkin(p->getChunk(false), file), false));
  int width = 0, height = 0;
  ASSERT_TRUE(editorSize(*p, width, height));
  auto host = lmx::test::makeHost(width, height, "wrenfold refused skin");
  ASSERT_TRUE(host);
  const lmx::test::SPeerDisplay connection;
  ASSERT_NE(connection.display, nullptr);
  XMoveWindow(connection.display, host->windowId(), kHostX, kHostY);
  XSync(connection.display, False);
  const std::vector<unsigned long> before = lmx::test::managedClients();
  const auto added = [&] {
    for (unsigned long w : lmx::test::managedClients())
      if (w != host->windowId() && std::find(before.begin(), before.end(), w) == before.end())
        return w;
    return 0ul;
  };
  // The host has asked the size only: nothing comes yet.
  EXPECT_FALSE(pumpUntil([&] { host->pump(); }, [&] { return added() != 0; }, 1s)) << "a box before the editor";
  ASSERT_TRUE(p->openEditor(host->windowId()));
  unsigned long box = 0;
  ASSERT_TRUE(pumpUntil([&] { host->pump(); }, [&] { return (box = added()) != 0; }, 10s)) << "no notice";
  lmx::test::ManagedWindow shown;
  ASSERT_TRUE(pumpUntil([&] { host->pump(); }, [&] { return lmx::test::describe(box, shown) && shown.viewable; }, 5s));
  EXPECT_EQ(shown.title, "Error");
  EXPECT_EQ(shown.transientFor, host->windowId());
  // The box, then the file dialog, closed as the title bar's close does.
  for (int step = 0; step < 2 && box != 0; ++step) {
    EXPECT_TRUE(lmx::test::sendDelete(box));
    const unsigned long closed = box;
    box = 0;
    pumpUntil([&] { host->pump(); },
              [&] {
                const unsigned long next = added();
                if (next != 0 && next != closed)
                  box = next;
                const std::vector<unsigned long> now = lmx::test::managedClients();
                return std::find(now.begin(), now.end(), closed) == now.end() && (step == 1 || box != 0);
              },
              10s);
  }
  p->closeEditor();
}

// Two instances of the module, each editor on the skin whose nested skin
// logs an error, each with its "SKARN Loading Error" box up (the second box
// runs inside the first one's loop). The host closing one editor, in either
// order, takes only that editor's box: the other instance's box is up
// again by the time the close has run and its message is there until the
// user answers it; the closed editor's message comes back when it opens
// again.
class WrenfoldTwoInstancesBoxes : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(WrenfoldTwoInstancesBoxes, ClosingOneEditorLeavesTheOtherInstancesBox) {
  const bool managed = std::get<0>(GetParam());
  const int closed = std::get<1>(GetParam()) ? 0 : 1;
  const int other = 1 - closed;
  ASSERT_TRUE(lmx::test::privateServer());
  std::unique_ptr<lmx::test::WindowManager> wm;
  if (managed) {
    wm = std::make_unique<lmx::test::WindowManager>();
    ASSERT_TRUE(wm->running()) << "openbox did not start on the private server";
  }
  const lmx::test::SPeerDisplay connection;
  Display* peer = connection.display;
  ASSERT_NE(peer, nullptr);
  lmx::test::TempFolder folder("two-boxes");
  const fs::path data = NESTED_ERROR_SKINS;
  fs::copy_file(data / "host.xml", folder.file("host.xml"));
  fs::copy_file(data / "trigger.xml", folder.file("nested.xml"));
  fs::copy_file(data / "knob.svg", folder.file("knob.svg"));
  struct SInstance {
    RecordingHost recorder;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<EditorHostWindow> host;
    unsigned long box = 0;
  };
  SInstance instances[2];
  const auto pumpAll = [&] {
    for (SInstance& i : instances)
      if (i.host)
        i.host->pump();
  };
  // A viewable top-level of the error's title, transient for host when
  // one is given; 0 when none is.
  const auto boxOf = [&](unsigned long host, const std::vector<unsigned long>& besides) {
    for (unsigned long w : topLevels(peer, *instances[0].host, managed)) {
      lmx::test::ManagedWindow d;
      if (std::find(besides.begin(), besides.end(), w) == besides.end() && lmx::test::describe(w, d) && d.viewable &&
          d.title == "SKARN Loading Error" && (host == 0 || d.transientFor == host))
        return w;
    }
    return 0ul;
  };
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    SInstance& i = instances[n];
    i.plugin = lmx::test::loadModule(WRENFOLD_MODULE, i.recorder);
    ASSERT_TRUE(i.plugin);
    ASSERT_TRUE(i.plugin->setChunk(namingSkin(i.plugin->getChunk(false), folder.file("host.xml")), false));
    i.host = lmx::test::makeHost(kWidth, kHeight, "wrenfold box " + std::to_string(n));
    ASSERT_TRUE(i.host);
    XMoveWindow(peer, i.host->windowId(), kHostX + 40 * n, kHostY + 200 * n);
    XSync(peer, False);
    const unsigned long earlier = n == 0 ? 0 : instances[0].box;
    int width = 0, height = 0;
    ASSERT_TRUE(editorSize(*i.plugin, width, height));
    ASSERT_TRUE(i.plugin->openEditor(i.host->windowId()));
    ASSERT_TRUE(pumpUntil(
        pumpAll, [&] { return (i.box = boxOf(i.host->windowId(), {earlier})) != 0; }, 10s))
        << "no box came";
  }
  instances[closed].plugin->closeEditor();
  const auto shown = [&](unsigned long w) {
    lmx::test::ManagedWindow d;
    return lmx::test::describe(w, d) && d.viewable;
  };
  EXPECT_TRUE(pumpUntil(
      pumpAll, [&] { return !shown(instances[closed].box); }, 5s))
      << "the closed editor's box stayed";
  // The other instance's box: up (again) and staying, its message unanswered.
  unsigned long kept = 0;
  EXPECT_TRUE(pumpUntil(
      pumpAll, [&] { return (kept = boxOf(instances[other].host->windowId(), {})) != 0; }, 5s))
      << "the other instance's box went with the closed editor";
  pumpUntil(
      pumpAll, [] { return false; }, 1s);
  EXPECT_TRUE(kept != 0 && shown(kept)) << "the other instance's box did not stay";
  // The closed editor's message waits for its next opening: nothing of it
  // shows meanwhile.
  EXPECT_EQ(boxOf(instances[closed].host->windowId(), {}), 0ul);
  if (kept != 0) {
    EXPECT_TRUE(lmx::test::sendDelete(kept));
    EXPECT_TRUE(pumpUntil(
        pumpAll, [&] { return !shown(kept); }, 10s))
        << "the answered box stayed";
  }
  // Opened again, the closed editor shows its message.
  ASSERT_TRUE(instances[closed].plugin->openEditor(instances[closed].host->windowId()));
  EXPECT_TRUE(pumpUntil(
      pumpAll, [&] { return boxOf(instances[closed].host->windowId(), {}) != 0; }, 10s))
      << "the closed editor's message was lost";
  instances[other].plugin->closeEditor();
  instances[closed].plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P(ClosingOrders, WrenfoldTwoInstancesBoxes,
                         ::testing::Combine(::testing::Values(false, true), ::testing::Values(true, false)),
                         [](const auto& info) {
                           return std::string(std::get<1>(info.param) ? "FirstClosed" : "SecondClosed") +
                                  (std::get<0>(info.param) ? "UnderOpenbox" : "WithoutAWindowManager");
                         });

INSTANTIATE_TEST_SUITE_P(NestedSkinErrors, WrenfoldNestedSkinBox,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(false, true)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "UnderOpenbox" : "WithoutAWindowManager");
                         });

} // namespace
