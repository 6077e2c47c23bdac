// guiprobe.so in the test host under a private Xvfb: effEditOpen to the first
// present of its scene (a warm module and a fresh instance whose UI thread
// and display start with the open), and the CPU an open editor takes while
// nothing happens (no host idle, and the 50 Hz idle of most hosts).
#include <XvfbFixture.h>
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using Clock = std::chrono::steady_clock;

// A pixel inside child B of the scene, painted last (parents first): #F0F0F0.
constexpr int kProbeX = 60, kProbeY = 50;
constexpr unsigned long kProbeColor = 0xF0F0F0;

lmx::peers::XvfbFixture& server() {
  static lmx::peers::XvfbFixture xvfb;
  if (!xvfb.running()) {
    std::string error;
    xvfb.start(error);
  }
  return xvfb;
}

// Whether the probe's child of host shows the scene's last-painted pixel:
// one 1x1 XGetImage on a connection of the bench's own.
bool presented(Display* d, EditorHostWindow& host) {
  const auto kids = host.children();
  if (kids.size() != 1)
    return false;
  XImage* img = XGetImage(d, kids[0], kProbeX, kProbeY, 1, 1, AllPlanes, ZPixmap);
  if (!img)
    return false;
  const bool ok = (XGetPixel(img, 0, 0) & 0xFFFFFF) == kProbeColor;
  XDestroyImage(img);
  return ok;
}

// Errors of the polling connection (a child closing under a poll) are not ours to end the bench.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// range(0): 0 a warm instance (open/close cycles), 1 a fresh instance for
// each open (its UI thread and display start with it).
void BM_ProbeOpenToFirstPresent(benchmark::State& state) {
  if (!server().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  Display* d = XOpenDisplay(nullptr);
  std::string error;
  auto host = EditorHostWindow::create(400, 300, "probe bench", error);
  if (!d || !host) {
    state.SkipWithError("no display");
    return;
  }
  XSetErrorHandler(ignoreErrors);
  const bool fresh = state.range(0) == 1;
  RecordingHost recorder;
  std::unique_ptr<Plugin> plugin;
  if (!fresh)
    plugin = Plugin::load(LMX_GUIPROBE, recorder, error);
  double openSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (fresh)
      plugin = Plugin::load(LMX_GUIPROBE, recorder, error);
    if (!plugin || !plugin->openEditor(host->windowId())) {
      state.SkipWithError("the probe did not open");
      break;
    }
    const auto opened = Clock::now();
    // Polled with short pauses, so the server is not kept from the paint.
    while (!presented(d, *host))
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    openSeconds += std::chrono::duration<double>(opened - t0).count();
    plugin->closeEditor();
    if (fresh)
      plugin.reset();
  }
  state.counters["open_ms"] =
      benchmark::Counter(openSeconds * 1e3 / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
  plugin.reset();
  host.reset();
  XCloseDisplay(d);
}
BENCHMARK(BM_ProbeOpenToFirstPresent)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The CPU clock of the probe's UI thread, found by its name: a thread of this
// process has the clock ((~tid) << 3) | 6 (per thread, scheduler time).
clockid_t uiThreadClock() {
  clockid_t clock = 0;
  DIR* dir = opendir("/proc/self/task");
  while (dir && !clock) {
    dirent* e = readdir(dir);
    if (!e)
      break;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name == "guiprobe-ui")
      clock = static_cast<clockid_t>((~static_cast<unsigned>(std::atoi(e->d_name)) << 3) | 6);
  }
  if (dir)
    closedir(dir);
  return clock;
}

double clockSeconds(clockid_t clock) {
  timespec ts{};
  if (!clock || clock_gettime(clock, &ts) != 0)
    return 0;
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// range(0): the host's effEditIdle period in ms (0: none). The whole
// process's CPU over 10 s of an open, painted editor, as % of one core.
void BM_ProbeIdleCpu(benchmark::State& state) {
  if (!server().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  Display* d = XOpenDisplay(nullptr);
  std::string error;
  auto host = EditorHostWindow::create(400, 300, "probe bench", error);
  RecordingHost recorder;
  auto plugin = Plugin::load(LMX_GUIPROBE, recorder, error);
  if (!d || !host || !plugin || !plugin->openEditor(host->windowId())) {
    state.SkipWithError("the probe did not open");
    return;
  }
  while (!presented(d, *host))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto period = std::chrono::milliseconds(state.range(0));
  const clockid_t ui = uiThreadClock();
  double percent = 0, uiPercent = 0, hostPercent = 0;
  for (auto _ : state) {
    const double cpu0 = cpuSeconds();
    const double ui0 = clockSeconds(ui);
    const double host0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::seconds(10);
    while (Clock::now() < end) {
      if (period.count() > 0) {
        plugin->idleEditor();
        std::this_thread::sleep_for(period);
      } else {
        std::this_thread::sleep_until(end);
      }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    percent = 100.0 * (cpuSeconds() - cpu0) / wall;
    uiPercent = 100.0 * (clockSeconds(ui) - ui0) / wall;
    hostPercent = 100.0 * (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - host0) / wall;
    state.SetIterationTime(wall);
  }
  // The process, the module's UI thread, and the host's idling thread.
  state.counters["cpu_pct"] = percent;
  state.counters["ui_pct"] = uiPercent;
  state.counters["host_pct"] = hostPercent;
  plugin->closeEditor();
  plugin.reset();
  host.reset();
  XCloseDisplay(d);
}
BENCHMARK(BM_ProbeIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
