// sorrelgeq.so's editor in the test host under a private Xvfb: effEditOpen
// until our child root is mapped in the host's window and its first paint
// is on the server (the open returns after an XSync of the UI thread's
// display, and the first paint runs in the loop iteration that follows; the
// bench waits for it with one XSync-ed round trip of its own), and the CPU an
// open, idle editor takes (its UI thread, the render workers and the whole
// process) over 10 s with no effEditIdle and with a 50 Hz idle.
#include "EditorBenchSupport.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using Clock = std::chrono::steady_clock;
using lmx::bench::clockSeconds;
using lmx::bench::editorServer;
using lmx::bench::processSeconds;
using lmx::bench::threadClocks;

// range(0): 0 a warm instance (open/close cycles), 1 a fresh instance for
// each open (its UI thread and display start with it).
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  std::string error;
  auto host = EditorHostWindow::create(608, 380, "sorrelgeq bench", error);
  if (!host) {
    state.SkipWithError("no display");
    return;
  }
  const bool fresh = state.range(0) == 1;
  RecordingHost recorder;
  std::unique_ptr<Plugin> plugin;
  if (!fresh)
    plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (fresh)
      plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
    if (!plugin || !plugin->openEditor(host->windowId())) {
      state.SkipWithError("the editor did not open");
      break;
    }
    // A capture of the child is a round trip behind the UI thread's
    // first present (requests of one server are ordered per client, and
    // the present follows the open within one loop iteration).
    const auto kids = host->children();
    Capture c;
    if (kids.size() != 1 || !host->capture(kids[0], c)) {
      state.SkipWithError("no child");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    plugin->closeEditor();
    if (fresh)
      plugin.reset();
  }
  plugin.reset();
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// range(0): the host's effEditIdle period in ms (0: none).
void BM_EditorIdleCpu(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  std::string error;
  auto host = EditorHostWindow::create(608, 380, "sorrelgeq bench", error);
  RecordingHost recorder;
  auto plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
  if (!host || !plugin || !plugin->openEditor(host->windowId())) {
    state.SkipWithError("the editor did not open");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1)); // first paint and the pool's threads
  const auto period = std::chrono::milliseconds(state.range(0));
  const auto ui = threadClocks("sorrelgeq-ui");
  const auto workers = threadClocks("worker-thread");
  double editorPercent = 0, processPercent = 0;
  for (auto _ : state) {
    const double e0 = clockSeconds(ui) + clockSeconds(workers);
    const double p0 = processSeconds();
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
    editorPercent = 100.0 * (clockSeconds(ui) + clockSeconds(workers) - e0) / wall;
    processPercent = 100.0 * (processSeconds() - p0) / wall;
    state.SetIterationTime(wall);
  }
  // The UI thread with the render workers, and the whole process.
  state.counters["editor_pct"] = editorPercent;
  state.counters["process_pct"] = processPercent;
  plugin->closeEditor();
  plugin.reset();
}
BENCHMARK(BM_EditorIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
