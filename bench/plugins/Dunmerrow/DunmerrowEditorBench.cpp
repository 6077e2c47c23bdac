// Dunmerrow.so's editor in the test host under a private Xvfb: effEditOpen
// until the first full paint is on the server (the capture shows the panel
// and the Pre-delay knob in its own colour, which it takes once its bridge
// connects), the CPU an open, idle editor takes over 10 s, and the CPU while
// an XTest drag turns the Pre-delay knob at 40 pointer moves a second.
#include "EditorBenchHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::RecordingHost;
using Clock = std::chrono::steady_clock;
using lmx::bench::EditorBenchHost;
using lmx::bench::editorServer;

// The private server's screen gives the UI scale 0.95: 826 × 163 units.
constexpr int kWidth = 785;
constexpr int kHeight = 155;
constexpr double kScale = 0.95;
// The Pre-delay knob's centre in design units (see the editor's tests).
constexpr double kKnobX = 3 + 70 + 37;
constexpr double kKnobY = 22 + 3 + 14 + 12 + 0.45 * 74;
// The knob body at its layer's shade, 0xRRGGBB.
constexpr std::uint32_t kKnobColour = 0x8E937F;

int px(double units) {
  return int(std::lround(units * kScale));
}

bool near(std::uint32_t pixel, std::uint32_t want) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > 40)
      return false;
  return true;
}

/// The knob painted in its own colour: the editor is fully painted.
bool knobPainted(const Capture& c) {
  const int x = px(kKnobX), y = px(kKnobY);
  int n = 0;
  for (int j = y - 12; j < y + 12 && j < c.height; ++j)
    for (int i = x - 12; i < x + 12 && i < c.width; ++i)
      n += near(c.at(i, j), kKnobColour);
  return c.width == kWidth && n > 50;
}

// range(0): 0 a warm instance (open/close cycles), 1 a fresh instance for
// each open (its UI thread and display start with it).
void BM_EditorOpenToFirstPaint(benchmark::State& state) {
  // Captures poll the server every millisecond until the paint is whole.
  lmx::bench::measureOpenToFirstPaint(state, {.module = DUNMERROW_MODULE,
                                              .width = kWidth,
                                              .height = kHeight,
                                              .title = "Dunmerrow bench",
                                              .fresh = state.range(0) == 1,
                                              .painted = knobPainted});
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// range(0): 0 idle with a 50 Hz effEditIdle and a 256-frame block of audio
// each time; 1 the knob dragged up and down by 40 pointer moves a second, a
// block and an idle after each; 2 idle as 0 with no effEditIdle at all (a
// host that never idles); 3 idle with the 50 Hz effEditIdle and the audio
// stopped (suspended, no blocks): the editor's own idle cost.
// editor_pct counts the UI thread and the render workers; host_pct the
// bench's own loop (the blocks of audio, cache-cold after each 20 ms sleep,
// are nearly all of it while they run); process_pct the whole process,
// which is what rows 0-2 add audio to.
void BM_EditorCpu(benchmark::State& state) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  RecordingHost recorder;
  EditorBenchHost e(DUNMERROW_MODULE, recorder, kWidth, kHeight, "Dunmerrow bench");
  auto& host = e.host;
  auto& plugin = e.plugin;
  // The audio side runs: parameter changes reach the host through it.
  const bool audio = state.range(0) != 3;
  if (plugin) {
    plugin->setup(48000.0f, 256);
    if (audio)
      plugin->resume(true);
  }
  if (!host || !plugin || !plugin->openEditor(host->windowId())) {
    state.SkipWithError("the editor did not open");
    return;
  }
  const bool drag = state.range(0) == 1;
  const bool idleCalls = state.range(0) != 2;
  std::vector<float> l(256, 0.0f), r(256, 0.0f), ol(256), orr(256);
  float* in[2] = {l.data(), r.data()};
  float* out[2] = {ol.data(), orr.data()};
  if (drag && !host->hasXTest()) {
    state.SkipWithError("no XTest");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1)); // first paint and the pool's threads
  const unsigned long child = host->children().empty() ? 0 : host->children()[0];
  const int x = px(kKnobX), y = px(kKnobY);
  // Away from the end the knob is at (the program may hold it at its top).
  const int direction = plugin->getParameter(1) > 0.5f ? 1 : -1;
  if (drag) {
    host->moveTo(child, x, y);
    host->press(1);
  }
  // The UI thread with the render workers, and the whole process.
  const auto editor = lmx::bench::threadClocksOf({"Dunmerrow-ui", "worker-thread"});
  lmx::bench::CpuShare share;
  for (auto _ : state) {
    share = lmx::bench::measureCpu(editor, [&] {
      const auto end = Clock::now() + std::chrono::seconds(10);
      auto next = Clock::now();
      int step = 0;
      while (Clock::now() < end) {
        if (drag) {
          // A triangle of 40 steps of 2 pixels: the value keeps changing.
          const int phase = step++ % 40;
          host->moveTo(child, x, y + direction * 2 * (phase < 20 ? phase : 40 - phase));
        }
        if (audio)
          plugin->process(in, out, 256);
        if (idleCalls)
          plugin->idleEditor();
        next += std::chrono::milliseconds(drag ? 25 : 20);
        std::this_thread::sleep_until(next);
      }
    });
    state.SetIterationTime(share.wall);
  }
  if (drag)
    host->release(1);
  // The drag must have written: the host saw the automation.
  int automates = 0;
  for (const auto& call : recorder.calls())
    automates += call.opcode == audioMasterAutomate;
  if (drag && automates < 100)
    state.SkipWithError("the knob did not move");
  state.counters["automates"] = automates;
  lmx::bench::reportCpu(state, share);
  plugin->closeEditor();
  plugin.reset();
}
BENCHMARK(BM_EditorCpu)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
