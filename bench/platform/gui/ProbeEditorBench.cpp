// guiprobe.so in the test host under a private Xvfb: effEditOpen to the first
// present of its scene (a warm module and a fresh instance whose UI thread
// and display start with the open), and the CPU an open editor takes while
// nothing happens (no host idle, and the 50 Hz idle of most hosts).
#include "EditorBenchHarness.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using Clock = std::chrono::steady_clock;
using lmx::bench::clockSeconds;
using lmx::bench::editorServer;

// A pixel inside child B of the scene, painted last (parents first): #F0F0F0.
constexpr int kProbeX = 60, kProbeY = 50;
constexpr unsigned long kProbeColor = 0xF0F0F0;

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
  if (!editorServer().running()) {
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

// range(0): the host's effEditIdle period in ms (0: none). The whole
// process's CPU over 10 s of an open, painted editor, as % of one core.
void BM_ProbeIdleCpu(benchmark::State& state) {
  if (!editorServer().running()) {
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
  const auto ui = lmx::bench::threadClocks("guiprobe-ui");
  lmx::bench::CpuShare share;
  double hostPercent = 0;
  for (auto _ : state) {
    const double host0 = clockSeconds({CLOCK_THREAD_CPUTIME_ID});
    share = lmx::bench::measureCpu(ui, [&] { lmx::bench::idleFor10s(*plugin, period); });
    hostPercent = 100.0 * (clockSeconds({CLOCK_THREAD_CPUTIME_ID}) - host0) / share.wall;
    state.SetIterationTime(share.wall);
  }
  // The process, the module's UI thread, and the host's idling thread.
  state.counters["cpu_pct"] = share.processPercent;
  state.counters["ui_pct"] = share.editorPercent;
  state.counters["host_pct"] = hostPercent;
  plugin->closeEditor();
  plugin.reset();
  host.reset();
  XCloseDisplay(d);
}
BENCHMARK(BM_ProbeIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
