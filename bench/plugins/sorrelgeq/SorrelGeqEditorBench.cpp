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
#include "EditorBenchSupport.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/HostCallback.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::PlanarBuffer;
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

// The first band's knob column and its 0 dB row at the private server's
// scale (608 x 380), above the channel-group rows: the drag runs 60 rows
// either side of it.
constexpr int kBandX = 45, kBandRow = 186;

/// Drags the first band's knob up and down at 40 steps a second until
/// stopped (XTest on the bench's own connection).
class BandDrag {
public:
  BandDrag(EditorHostWindow& host, unsigned long child) : mHost(host), mChild(child) {}
  void run(const std::atomic<bool>& running) {
    mHost.moveTo(mChild, kBandX, kBandRow);
    mHost.press(1);
    int step = 0;
    auto next = Clock::now();
    while (running.load(std::memory_order_acquire)) {
      next += std::chrono::milliseconds(25);
      std::this_thread::sleep_until(next);
      // A triangle of 240 steps: 60 up, 120 down, 60 up.
      const int t = step++ % 240;
      const int dy = t < 60 ? -t : t < 180 ? t - 120 : 240 - t;
      mHost.moveTo(mChild, kBandX, kBandRow + dy);
      ++moves;
    }
    mHost.release(1);
  }
  long moves = 0;

private:
  EditorHostWindow& mHost;
  unsigned long mChild;
};

void BM_EditorBandDragCpu(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  std::string error;
  auto host = EditorHostWindow::create(608, 380, "sorrelgeq bench", error);
  CountingHost recorder;
  auto plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
  if (!host || !host->hasXTest() || !plugin || !plugin->openEditor(host->windowId()) || host->children().size() != 1) {
    state.SkipWithError("the editor did not open (or no XTest)");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto ui = threadClocks("sorrelgeq-ui");
  const auto workers = threadClocks("worker-thread");
  double editorPercent = 0, processPercent = 0;
  long moves = 0;
  for (auto _ : state) {
    BandDrag drag(*host, host->children()[0]);
    std::atomic<bool> running{true};
    const double e0 = clockSeconds(ui) + clockSeconds(workers);
    const double p0 = processSeconds();
    const auto t0 = Clock::now();
    std::thread driver([&] { drag.run(running); });
    std::this_thread::sleep_for(std::chrono::seconds(10));
    running.store(false, std::memory_order_release);
    driver.join();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    editorPercent = 100.0 * (clockSeconds(ui) + clockSeconds(workers) - e0) / wall;
    processPercent = 100.0 * (processSeconds() - p0) / wall;
    moves = drag.moves;
    state.SetIterationTime(wall);
  }
  state.counters["editor_pct"] = editorPercent;
  state.counters["process_pct"] = processPercent;
  state.counters["moves"] = double(moves);
  state.counters["automates"] = double(recorder.automates.load());
  plugin->closeEditor();
  plugin.reset();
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
  std::string error;
  auto host = EditorHostWindow::create(608, 380, "sorrelgeq bench", error);
  CountingHost recorder;
  auto plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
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
    std::unique_ptr<BandDrag> drag;
    std::thread driver;
    if (open) {
      drag = std::make_unique<BandDrag>(*host, host->children()[0]);
      driver = std::thread([&] { drag->run(running); });
    } else if (automated) {
      // The first band over the drag's triangle, a step every 25 ms.
      driver = std::thread([&] {
        int step = 0;
        auto next = Clock::now();
        while (running.load(std::memory_order_acquire)) {
          next += std::chrono::milliseconds(25);
          std::this_thread::sleep_until(next);
          const int t = step++ % 240;
          const int dy = t < 60 ? -t : t < 180 ? t - 120 : 240 - t;
          plugin->setParameter(1, 0.5f - float(dy) / 280.0f);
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
