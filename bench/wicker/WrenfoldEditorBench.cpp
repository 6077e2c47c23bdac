// wrenfold.so's editor on its factory default skin in the test host under a
// private Xvfb, measured as the nrv editors' benches measure theirs: the
// skin load (effEditGetRect on a fresh instance, which loads the skin to
// learn its size), effEditOpen until the child is on the server with its
// first paint (a warm instance, and a fresh one whose open loads the skin),
// the CPU of an open, idle editor (its "wrenfold-ui" thread and the whole
// process) over 10 s without and with a 50 Hz effEditIdle, and while the
// Gain knob is dragged up and down through XTest at 40 steps a second; and
// how many new pictures of the dragged knob reach the server a second
// (the display's pace, against the 20 a second of the values' own 50 ms
// refresh).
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

// The Gain knob dragged at 40 steps a second (2 pixels a step) for 5 s;
// between two steps every picture of the knob and its read-out the server
// holds is read back. Counter repaints_per_s: the new pictures a second.
void BM_EditorKnobDragRepaints(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  lmx::bench::CountingHost recorder;
  lmx::bench::EditorBenchHost e(WRENFOLD_MODULE, recorder, kWidth, kHeight, "wrenfold drag pace");
  if (!e.host || !e.host->hasXTest() || !e.openEditor()) {
    state.SkipWithError("the editor did not open (or no XTest)");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const unsigned long editor = e.child();
  const int left = kGainX - 32, top = kGainY - 32, width = 64, height = 178 - top;
  const auto differs = [&](const platform::vst2::host::Capture& a, const platform::vst2::host::Capture& b) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        if ((a.at(x, y) & 0xFFFFFFu) != (b.at(x, y) & 0xFFFFFFu))
          return true;
    return false;
  };
  long changes = 0, moves = 0;
  double seconds = 0;
  for (auto _ : state) {
    platform::vst2::host::Capture last;
    e.host->capture(editor, last);
    e.host->moveTo(editor, kGainX, kGainY);
    e.host->press(1);
    const auto start = Clock::now();
    auto next = start;
    for (int step = 0; step < 200; ++step) {
      next += std::chrono::milliseconds(25);
      while (Clock::now() < next) {
        platform::vst2::host::Capture now;
        if (e.host->capture(editor, now) && now.width == kWidth && now.height == kHeight) {
          if (last.width == kWidth && last.height == kHeight && differs(now, last))
            ++changes;
          last = std::move(now);
        }
      }
      e.host->moveTo(editor, kGainX, kGainY + 2 * lmx::bench::dragOffset(step, 20));
      ++moves;
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    e.host->release(1);
    state.SetIterationTime(seconds);
  }
  state.counters["repaints_per_s"] = seconds > 0 ? double(changes) / seconds : 0.0;
  state.counters["moves_per_s"] = seconds > 0 ? double(moves) / seconds : 0.0;
  e.plugin->closeEditor();
  e.plugin.reset();
}
BENCHMARK(BM_EditorKnobDragRepaints)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
