// wrenfold.so's editor on its factory default skin in the test host under a
// private Xvfb, measured as the nrv editors' benches measure theirs: the
// skin load (effEditGetRect on a fresh instance, which loads the skin to
// learn its size), effEditOpen until the child is on the server with its
// first paint (a warm instance, and a fresh one whose open loads the skin),
// the CPU of an open, idle editor (its "wrenfold-ui" thread and the whole
// process) over 10 s without and with a 50 Hz effEditIdle, and while the
// Gain knob is dragged up and down through XTest at 40 steps a second.
#include "EditorBenchHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using Clock = std::chrono::steady_clock;
using lmx::bench::editorServer;

// The default skin's size and its Gain knob's centre, in pixels at 100 %.
constexpr int kWidth = 640, kHeight = 342;
constexpr int kGainX = 54, kGainY = 128;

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
// each open, without effEditGetRect first (the open loads the skin; the
// module's load is not timed).
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
  // A capture of the child is a round trip behind the UI thread's first
  // present.
  lmx::bench::measureOpenToFirstPaint(state, {.module = WRENFOLD_MODULE,
                                              .width = kWidth,
                                              .height = kHeight,
                                              .title = "wrenfold bench",
                                              .fresh = state.range(0) == 1,
                                              .loadTimed = false});
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

const lmx::bench::EditorBenchSetup kSetup{.module = WRENFOLD_MODULE,
                                          .width = kWidth,
                                          .height = kHeight,
                                          .title = "wrenfold bench",
                                          .threads = {"wrenfold-ui"}};

// range(0): the host's effEditIdle period in ms (0: none).
void BM_EditorIdleCpu(benchmark::State& state) {
  lmx::bench::runIdleBench(state, kSetup);
}
BENCHMARK(BM_EditorIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The Gain knob dragged 30 pixels either side of its centre.
void BM_EditorKnobDragCpu(benchmark::State& state) {
  lmx::bench::runKnobDragBench(state, kSetup, kGainX, kGainY, 30);
}
BENCHMARK(BM_EditorKnobDragCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
