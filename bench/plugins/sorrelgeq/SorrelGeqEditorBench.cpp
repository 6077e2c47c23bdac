// sorrelgeq.so's editor in the test host under a private Xvfb: effEditOpen
// until our child root is mapped in the host's window and its first paint
// is on the server (the open returns after an XSync of the UI thread's
// display, and the first paint runs in the loop iteration that follows; the
// bench waits for it with one XSync-ed round trip of its own), and the CPU an
// open, idle editor takes (its UI thread, the render workers and the whole
// process) over 10 s with no effEditIdle and with a 50 Hz idle; the CPU the
// editor takes while a band's knob is dragged up and down through XTest at
// 40 steps a second; and the processing cost of a block (the audio thread's
// CPU clock) with the editor closed and with it open while the drag runs.
#include "EditorBenchHarness.h"

#include <platform/vst2/host/HostCallback.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using platform::vst2::host::PlanarBuffer;
using Clock = std::chrono::steady_clock;
using lmx::bench::CountingHost;
using lmx::bench::EditorBenchHost;
using lmx::bench::editorServer;
using lmx::bench::KnobDrag;

constexpr int kWidth = 608, kHeight = 380;

// range(0): 0 a warm instance (open/close cycles), 1 a fresh instance for
// each open (its UI thread and display start with it, its load timed).
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
  // The open returns after an XSync of the UI thread's display and the
  // first present follows within one loop iteration: the first capture of
  // the child shows it.
  lmx::bench::measureOpenToFirstPaint(state, {.module = SORRELGEQ_MODULE,
                                              .width = kWidth,
                                              .height = kHeight,
                                              .title = "sorrelgeq bench",
                                              .fresh = state.range(0) == 1});
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

const lmx::bench::EditorBenchSetup kSetup{.module = SORRELGEQ_MODULE,
                                          .width = kWidth,
                                          .height = kHeight,
                                          .title = "sorrelgeq bench",
                                          .threads = {"sorrelgeq-ui", "worker-thread"}};

// range(0): the host's effEditIdle period in ms (0: none). The CPU of the
// UI thread with the render workers, and of the whole process.
void BM_EditorIdleCpu(benchmark::State& state) {
  lmx::bench::runIdleBench(state, kSetup);
}
BENCHMARK(BM_EditorIdleCpu)->Arg(0)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The first band's knob column and its 0 dB row at the private server's
// scale (608 x 380), above the channel-group rows: the drag runs 60 rows
// either side of it.
constexpr int kBandX = 45, kBandRow = 186, kBandReach = 60;

KnobDrag bandDrag(EditorBenchHost& e) {
  return KnobDrag(*e.host, e.child(), kBandX, kBandRow, kBandReach);
}

void BM_EditorBandDragCpu(benchmark::State& state) {
  lmx::bench::runKnobDragBench(state, kSetup, kBandX, kBandRow, kBandReach);
}
BENCHMARK(BM_EditorBandDragCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// range(0): 0 the editor closed, 1 open with a band dragged meanwhile, 2 the
// editor closed while the host automates that band at the drag's pace (the
// filter follows a moving band in 1 and 2 alike, so 1 against 2 is the
// editor's share). The processing thread runs 256-frame stereo blocks at
// their real pace for 10 s; the counter is its CPU time per block.
void BM_ProcessWithEditor(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  constexpr int kFrames = 256;
  CountingHost recorder;
  EditorBenchHost e(SORRELGEQ_MODULE, recorder, kWidth, kHeight, "sorrelgeq bench");
  auto& host = e.host;
  auto& plugin = e.plugin;
  if (!host || !plugin) {
    state.SkipWithError("no host window or module");
    return;
  }
  plugin->setup(48000.0f, kFrames);
  plugin->resume(true);
  const bool open = state.range(0) == 1;
  const bool automated = state.range(0) == 2;
  if (open && (!host->hasXTest() || !plugin->openEditor(host->windowId()) || host->children().size() != 1)) {
    state.SkipWithError("the editor did not open (or no XTest)");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double perBlock = 0;
  long blocks = 0;
  for (auto _ : state) {
    std::atomic<bool> running{true};
    std::unique_ptr<KnobDrag> drag;
    std::thread driver;
    if (open) {
      drag = std::make_unique<KnobDrag>(bandDrag(e));
      driver = std::thread([&] { drag->run(running); });
    } else if (automated) {
      // The first band over the drag's triangle, a step every 25 ms.
      driver = std::thread([&] {
        int step = 0;
        auto next = Clock::now();
        while (running.load(std::memory_order_acquire)) {
          next += std::chrono::milliseconds(25);
          std::this_thread::sleep_until(next);
          plugin->setParameter(1, 0.5f - float(lmx::bench::dragOffset(step++, kBandReach)) / 280.0f);
        }
      });
    }
    double cpu = 0;
    blocks = 0;
    std::thread audio([&] {
      PlanarBuffer<float> in(plugin->numInputs(), kFrames), out(plugin->numOutputs(), kFrames);
      for (int c = 0; c < std::min(2, in.channels()); ++c)
        for (int i = 0; i < kFrames; ++i)
          in.channel(c)[std::size_t(i)] = 0.25f * float(std::sin(0.05 * double(i + c)));
      auto next = Clock::now();
      const auto end = next + std::chrono::seconds(10);
      while (Clock::now() < end) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        plugin->process(in.data(), out.data(), kFrames);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        cpu += double(b.tv_sec - a.tv_sec) + 1e-9 * double(b.tv_nsec - a.tv_nsec);
        ++blocks;
        next += std::chrono::microseconds(5333);
        std::this_thread::sleep_until(next);
      }
    });
    audio.join();
    running.store(false, std::memory_order_release);
    if (driver.joinable())
      driver.join();
    perBlock = cpu / double(blocks);
    state.SetIterationTime(cpu);
  }
  state.counters["us_per_block"] = 1e6 * perBlock;
  state.counters["blocks"] = double(blocks);
  state.counters["automates"] = double(recorder.automates.load());
  if (open)
    plugin->closeEditor();
  plugin->suspend();
  plugin.reset();
}
BENCHMARK(BM_ProcessWithEditor)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
