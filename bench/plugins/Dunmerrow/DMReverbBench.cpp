// The reverb process at each of its six modes (stage defaults: pre-delay
// 50 ms, space 70 ms, time 3 s, width 75 %, damping 20 Hz / 7 kHz), 48 kHz
// stereo in blocks of 512, driven through the process engine as the graph
// runs it; the counter "ns/sample/ch" is the time per sample and channel.
// Beside it the whole module Dunmerrow.so at its defaults (the Default mode
// with the equaliser, gains, anti-denormal noise and bypass around the
// reverb) and Debian's Dragonfly Room and Hall reverbs at their defaults,
// loaded through our VST2 host library and run at the same rate and block.
// Rows "DunmerrowProgram/program:N/block:B" run the module at each factory
// program and "DragonflyRoom/block:B" the peer at its defaults, at blocks of
// 64, 512 and 4096 (run with --benchmark_enable_random_interleaving=true and
// repetitions to spread the machine's load; LMX_SIMD_FORCE_GENERIC=1 for the
// generic path; DUNMERROW_COMPARE naming another build adds its rows
// "DunmerrowCompared/..."); counter "s/sample/ch" as above, thread CPU time.
#include "DMReverbKernels.h"
#include "DunmerrowTestSupport.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"
#include "SimdForms.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using processtest::desc;

namespace {

struct Mode {
    const char* name;
    double ops, volDb, delay, len, crossDb, ramp, makeupDb;
};

const Mode kModes[] = {
    {"Default", 24, -6, 3, 2.25, -10, 0, 0},     {"Plus", 51, -6, 4.58, 1.15, -10, 0, 0},
    {"Deep", 36, -12, 4.38, 1.37, -24, 1, 0.5},   {"Reverse", 48, 13, 4.74, 1.4, -1, 0, -4.5},
    {"Old", 10, -15.1, 1.54, 3.78, -13.6, 1, -1}, {"Slapback", 33, -3, 3.3, 2.94, -6, 1, 0},
};

const char* const kSlots[] = {"op-count", "vol-ramp", "delay-ramp", "len-ramp",   "damp-lo",   "damp-hi",    "pre-delay",
                              "space",    "time",     "width",      "cross-gain", "ramp-type", "makeup-gain"};

double lin(double dB) { return std::pow(10.0, dB / 20.0); }

void reverbAtMode(benchmark::State& state, int mode, bool generic)
{
    dunmerrowtest::registerTags();
    lmx::test::forceGenericSimd(generic);
    const Mode& m = kModes[mode];
    const double values[] = {m.ops, lin(m.volDb), m.delay, m.len, 20, 7000, 0.05, 0.07, 3.0, 0.75,
                             lin(m.crossDb), m.ramp, lin(m.makeupDb)};
    moduletest::Rig rig;
    rig.def("audio:modDMReverb");
    for (int i = 0; i < 13; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", values[i]);
        dunmerrowtest::realParam(rig, kSlots[i], i, text);
    }
    if (!rig.build(48000.0, {desc(0), desc(1)}).empty()) {
        state.SkipWithError("build failed");
        return;
    }
    // The input is computed once, as the third-party rows' is: the sines
    // are not part of the reverb's cost.
    static const std::vector<double> table = [] {
        std::vector<double> v(2 * 4096);
        for (int c = 0; c < 2; ++c)
            for (int t = 0; t < 4096; ++t)
                v[std::size_t(c * 4096 + t)] = std::sin(0.001 * double(t) * (c + 1)) * 0.5;
        return v;
    }();
    rig.g.source.signal = [](int c, long t) { return table[std::size_t(c * 4096 + (t & 4095))]; };
    for (int i = 0; i < 200; ++i)
        rig.block(512);
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.block(512));
    // Seconds per sample and channel (shown with an SI prefix: "n" is ns).
    state.counters["s/sample/ch"] =
        benchmark::Counter(512.0 * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    lmx::test::forceGenericSimd(false);
}

void hosted(benchmark::State& state, const char* path)
{
    platform::vst2::host::RecordingHost host;
    std::string error;
    auto plugin = platform::vst2::host::Plugin::load(path, host, error);
    if (!plugin) {
        state.SkipWithError(("not loaded: " + error).c_str());
        return;
    }
    plugin->setup(48000.0f, 512);
    plugin->resume(true);
    platform::vst2::host::PlanarBuffer<float> in(plugin->numInputs(), 512), out(plugin->numOutputs(), 512);
    for (int c = 0; c < in.channels(); ++c)
        for (int t = 0; t < 512; ++t)
            in.channel(c)[std::size_t(t)] = float(std::sin(0.001 * t * (c + 1)) * 0.5);
    for (int i = 0; i < 200; ++i)
        plugin->process(in.data(), out.data(), 512);
    for (auto _ : state) {
        plugin->process(in.data(), out.data(), 512);
        benchmark::DoNotOptimize(out.channel(0).data());
    }
    state.counters["s/sample/ch"] =
        benchmark::Counter(512.0 * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    plugin->suspend();
}

/// A host that answers but keeps no log of the calls (a log would grow
/// with every block and be part of the figure).
platform::vst2::host::HostConfig quietHost() {
  platform::vst2::host::HostConfig config;
  config.recordCalls = false;
  return config;
}

/// The module at `program` (-1: the peer at `path` at its defaults), 48 kHz
/// stereo in blocks of `block`, the input a sine pair computed once.
void hostedAt(benchmark::State& state, const char* path, int program, int block) {
  platform::vst2::host::RecordingHost host{quietHost()};
  std::string error;
  auto plugin = platform::vst2::host::Plugin::load(path, host, error);
  if (!plugin) {
    state.SkipWithError(("not loaded: " + error).c_str());
    return;
  }
  if (program >= 0) {
    if (program >= plugin->numPrograms()) {
      state.SkipWithError("no such program");
      return;
    }
    plugin->setProgram(program);
  }
  plugin->setup(48000.0f, block);
  plugin->resume(true);
  platform::vst2::host::PlanarBuffer<float> in(plugin->numInputs(), block), out(plugin->numOutputs(), block);
  for (int c = 0; c < in.channels(); ++c)
    for (int t = 0; t < block; ++t)
      in.channel(c)[std::size_t(t)] = float(std::sin(0.001 * t * (c + 1)) * 0.5);
  // Past the longest pre-delay and into the tail before timing.
  for (int i = 0; i < 64 || i * block < 96000; ++i)
    plugin->process(in.data(), out.data(), block);
  for (auto _ : state) {
    plugin->process(in.data(), out.data(), block);
    benchmark::DoNotOptimize(out.channel(0).data());
  }
  state.counters["s/sample/ch"] = benchmark::Counter(
      double(block) * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (program >= 0)
    state.SetLabel(plugin->programName());
  plugin->suspend();
}

/// The factory bank's programs.
constexpr int kPrograms = 19;

void registerAll()
{
  for (int block : {64, 512, 4096}) {
    benchmark::RegisterBenchmark(("DragonflyRoom/block:" + std::to_string(block)).c_str(), [block](
                                                                                               benchmark::State& s) {
      hostedAt(s, "/usr/lib/lxvst/DragonflyRoomReverb-vst.so", -1, block);
    })->Unit(benchmark::kMicrosecond);
    for (int program = 0; program < kPrograms; ++program)
      benchmark::RegisterBenchmark(
          ("DunmerrowProgram/program:" + std::to_string(program) + "/block:" + std::to_string(block)).c_str(),
          [program, block](benchmark::State& s) { hostedAt(s, DUNMERROW_MODULE, program, block); })
          ->Unit(benchmark::kMicrosecond);
    // DUNMERROW_COMPARE names another build of the module, run beside this one.
    static const char* compare = std::getenv("DUNMERROW_COMPARE");
    if (compare != nullptr && *compare != '\0')
      for (int program = 0; program < kPrograms; ++program)
        benchmark::RegisterBenchmark(
            ("DunmerrowCompared/program:" + std::to_string(program) + "/block:" + std::to_string(block)).c_str(),
            [program, block](benchmark::State& s) { hostedAt(s, compare, program, block); })
            ->Unit(benchmark::kMicrosecond);
  }
    benchmark::RegisterBenchmark("DragonflyRoomReverb/defaults",
                                 [](benchmark::State& s) { hosted(s, "/usr/lib/lxvst/DragonflyRoomReverb-vst.so"); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DragonflyHallReverb/defaults",
                                 [](benchmark::State& s) { hosted(s, "/usr/lib/lxvst/DragonflyHallReverb-vst.so"); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Dunmerrow.so/defaults", [](benchmark::State& s) { hosted(s, DUNMERROW_MODULE); })
        ->Unit(benchmark::kMicrosecond);
    for (int mode = 0; mode < 6; ++mode)
        for (bool generic : {false, true})
            benchmark::RegisterBenchmark((std::string("DMReverb/") + kModes[mode].name + (generic ? "/generic" : "/dispatched")).c_str(),
                                         [mode, generic](benchmark::State& s) { reverbAtMode(s, mode, generic); })
                ->Unit(benchmark::kMicrosecond);
}

const bool registered = (registerAll(), true);

} // namespace
