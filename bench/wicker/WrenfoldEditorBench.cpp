// wrenfold.so's editor on its factory default skin in the test host under a
// private Xvfb, measured as the nrv editors' benches measure theirs: the
// skin load (effEditGetRect on a fresh instance, which loads the skin to
// learn its size), effEditOpen until the child is on the server with its
// first paint (a warm instance, and a fresh one whose open loads the skin),
// the CPU of an open, idle editor (its "wrenfold-ui" thread and the whole
// process) over 10 s without and with a 50 Hz effEditIdle, and while the
// Gain knob is dragged up and down through XTest at 40 steps a second.
#include "EditorBenchSupport.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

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

// The default skin's size and its Gain knob's centre, in pixels at 100 %.
constexpr int kWidth = 640, kHeight = 342;
constexpr int kGainX = 54, kGainY = 128;

std::unique_ptr<EditorHostWindow> makeHost() {
  std::string error;
  return EditorHostWindow::create(kWidth, kHeight, "wrenfold bench", error);
}

void BM_SkinLoad(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  RecordingHost recorder;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    auto plugin = Plugin::load(WRENFOLD_MODULE, recorder, error);
    state.ResumeTiming();
    ERect rect{};
    const auto t0 = Clock::now();
    if (!plugin || !plugin->editorRect(rect) || rect.right - rect.left != kWidth) {
      state.SkipWithError("no skin size");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    state.PauseTiming();
    plugin.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SkinLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// range(0): 0 a warm instance (open/close cycles), 1 a fresh instance for
// each open, without effEditGetRect first (the open loads the skin).
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  auto host = makeHost();
  if (!host) {
    state.SkipWithError("no display");
    return;
  }
  const bool fresh = state.range(0) == 1;
  RecordingHost recorder;
  std::string error;
  std::unique_ptr<Plugin> plugin;
  if (!fresh)
    plugin = Plugin::load(WRENFOLD_MODULE, recorder, error);
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      plugin = Plugin::load(WRENFOLD_MODULE, recorder, error);
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    if (!plugin || !plugin->openEditor(host->windowId())) {
      state.SkipWithError("the editor did not open");
      break;
    }
    // A capture of the child is a round trip behind the UI thread's first
    // present.
    const auto kids = host->children();
    Capture c;
    if (kids.size() != 1 || !host->capture(kids[0], c)) {
      state.SkipWithError("no child");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    plugin->closeEditor();
    if (fresh) {
      state.PauseTiming();
      plugin.reset();
      state.ResumeTiming();
    }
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
  auto host = makeHost();
  RecordingHost recorder;
  std::string error;
  auto plugin = Plugin::load(WRENFOLD_MODULE, recorder, error);
  if (!host || !plugin || !plugin->openEditor(host->windowId())) {
    state.SkipWithError("the editor did not open");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto period = std::chrono::milliseconds(state.range(0));
  const auto ui = threadClocks("wrenfold-ui");
  double editorPercent = 0, processPercent = 0;
  for (auto _ : state) {
    const double e0 = clockSeconds(ui);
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
    editorPercent = 100.0 * (clockSeconds(ui) - e0) / wall;
    processPercent = 100.0 * (processSeconds() - p0) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["editor_pct"] = editorPercent;
  state.counters["process_pct"] = processPercent;
  plugin->closeEditor();
  plugin.reset();
}
BENCHMARK(BM_EditorIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// A host that keeps nothing and counts the editor's automation.
class CountingHost : public platform::vst2::host::HostHandler {
public:
  VstIntPtr onHostCall(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) override {
    if (opcode == audioMasterAutomate)
      automates.fetch_add(1, std::memory_order_relaxed);
    return opcode == audioMasterVersion ? 2400 : 0;
  }
  std::atomic<long> automates{0};
};

void BM_EditorKnobDragCpu(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  auto host = makeHost();
  CountingHost recorder;
  std::string error;
  auto plugin = Plugin::load(WRENFOLD_MODULE, recorder, error);
  if (!host || !host->hasXTest() || !plugin || !plugin->openEditor(host->windowId()) || host->children().size() != 1) {
    state.SkipWithError("the editor did not open (or no XTest)");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto ui = threadClocks("wrenfold-ui");
  const unsigned long child = host->children()[0];
  double editorPercent = 0, processPercent = 0;
  long moves = 0;
  for (auto _ : state) {
    std::atomic<bool> running{true};
    const double e0 = clockSeconds(ui);
    const double p0 = processSeconds();
    const auto t0 = Clock::now();
    std::thread driver([&] {
      host->moveTo(child, kGainX, kGainY);
      host->press(1);
      int step = 0;
      auto next = Clock::now();
      while (running.load(std::memory_order_acquire)) {
        next += std::chrono::milliseconds(25);
        std::this_thread::sleep_until(next);
        // A triangle of 240 steps: 30 up, 60 down, 30 up, in 1-pixel steps.
        const int t = step++ % 120;
        const int dy = t < 30 ? -t : t < 90 ? t - 60 : 120 - t;
        host->moveTo(child, kGainX, kGainY + dy);
        ++moves;
      }
      host->release(1);
    });
    std::this_thread::sleep_for(std::chrono::seconds(10));
    running.store(false, std::memory_order_release);
    driver.join();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    editorPercent = 100.0 * (clockSeconds(ui) - e0) / wall;
    processPercent = 100.0 * (processSeconds() - p0) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["editor_pct"] = editorPercent;
  state.counters["process_pct"] = processPercent;
  state.counters["moves"] = double(moves);
  state.counters["automates"] = double(recorder.automates.load());
  plugin->closeEditor();
  plugin.reset();
}
BENCHMARK(BM_EditorKnobDragCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
