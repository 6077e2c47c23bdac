// wrenfold.so at its defaults through the test host, beside the bare
// stereo viriro driven directly and Debian's sox "chorus" effect run on the
// same input file, 44.1 kHz stereo, blocks of 64, 512 and 4096. Counter "ns_per_frame":
// nanoseconds of CPU time per stereo frame, shown with the unit "s" by the library (for sox: the CPU time of the
// program's whole run over the file, start-up and file I/O included, divided by its frames). With
// WRENFOLD_BENCH_BEFORE naming another build of the module, rows "WrenfoldModule/before" run it in the same
// process (--benchmark_enable_random_interleaving mixes their repetitions with the others').

#include "CStereoViriro.h"

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/DSP/CFilterProperties.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = kRate * 20; // the input file: 20 s

/// The shared input: planar channels and the same samples as an
/// interleaved raw float file for sox.
struct Input {
  std::vector<std::vector<float>> planar;
  std::string rawPath;
  Input() : planar(2, std::vector<float>(kFrames)) {
    unsigned seed = 7u;
    for (int k = 0; k < kFrames; ++k)
      for (int c = 0; c < 2; ++c) {
        seed = seed * 1664525u + 1013904223u;
        planar[c][k] = static_cast<float>(0.4 * std::sin(k * (0.02 + 0.003 * c)) + 0.2 * ((seed >> 8) / 16777216.0 - 0.5));
      }
    const char* tmp = std::getenv("TMPDIR");
    rawPath = (std::filesystem::path(tmp != nullptr ? tmp : "/tmp") / "wrenfold-bench-input.f32").string();
    std::ofstream out(rawPath, std::ios::binary);
    for (int k = 0; k < kFrames; ++k)
      for (int c = 0; c < 2; ++c)
        out.write(reinterpret_cast<const char*>(&planar[c][k]), sizeof(float));
  }
};

const Input& SharedInput() {
  static const Input input;
  return input;
}

void NsPerFrame(benchmark::State& state, double framesPerIteration) {
  state.counters["ns_per_frame"] =
      benchmark::Counter(framesPerIteration * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void WrenfoldModule(benchmark::State& state, const char* path) {
  const int frames = static_cast<int>(state.range(0));
  const Input& input = SharedInput();
  platform::vst2::host::RecordingHost host;
  std::string error;
  auto plugin = platform::vst2::host::Plugin::load(path, host, error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  plugin->setup(static_cast<float>(kRate), frames);
  plugin->resume();
  std::vector<std::vector<float>> out(2, std::vector<float>(frames));
  float* o[2] = {out[0].data(), out[1].data()};
  int at = 0;
  for (auto _ : state) {
    float* in[2] = {const_cast<float*>(input.planar[0].data()) + at, const_cast<float*>(input.planar[1].data()) + at};
    plugin->process(in, o, frames);
    benchmark::DoNotOptimize(out[0][0]);
    at = at + 2 * frames > kFrames ? 0 : at + frames;
  }
  NsPerFrame(state, frames);
}

void BareFilter(benchmark::State& state) {
  using namespace Wicker::Audio::DSP;
  const int frames = static_cast<int>(state.range(0));
  const Input& input = SharedInput();
  std::unique_ptr<IFilter> f(PluginsFilters::CreateViriroFilter());
  CFilterSetup setup;
  setup.ApplyDefaults = true;
  f->Init(kRate, &setup);
  CFilterProperties defaults;
  defaults.InitFromFilter(*f);
  f->SetInputValues(defaults);
  std::vector<std::vector<float>> out(2, std::vector<float>(frames));
  int at = 0;
  for (auto _ : state) {
    CAudioStream inS[2] = {CAudioStream(const_cast<float*>(input.planar[0].data()) + at, frames, 0, 1, false),
                           CAudioStream(const_cast<float*>(input.planar[1].data()) + at, frames, 0, 1, false)};
    CAudioStream outS[2] = {CAudioStream(out[0].data(), frames, 0, 1, false),
                            CAudioStream(out[1].data(), frames, 0, 1, false)};
    CAudioStreams ins(2, inS, false), outs(2, outS, false);
    CProcessBlock processBlock;
    processBlock.Inputs = &ins;
    processBlock.Outputs = &outs;
    processBlock.Count = frames;
    f->Process(&processBlock);
    benchmark::DoNotOptimize(out[0][0]);
    at = at + 2 * frames > kFrames ? 0 : at + frames;
  }
  NsPerFrame(state, frames);
}

double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void SoxChorus(benchmark::State& state) {
  const Input& input = SharedInput();
  const std::string out = input.rawPath + ".chorus.f32";
  const std::string command = "sox -q -t f32 -r 44100 -c 2 '" + input.rawPath + "' -t f32 '" + out +
                              "' chorus 0.7 0.9 20 0.5 0.4 2 -s";
  for (auto _ : state) {
    // The child's own CPU time (the shell's included), as the module rows
    // count their thread's.
    const double before = ChildrenCpuSeconds();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("sox did not run (Debian package sox)");
      return;
    }
    state.SetIterationTime(ChildrenCpuSeconds() - before);
  }
  NsPerFrame(state, kFrames);
  std::filesystem::remove(out);
}

// CPU time for the rows in this process; sox's is its child process's.
BENCHMARK_CAPTURE(WrenfoldModule, now, WRENFOLD_MODULE)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFilter)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(SoxChorus)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

const bool kBeforeRegistered = [] {
  static const char* path = std::getenv("WRENFOLD_BENCH_BEFORE");
  if (path != nullptr && *path != '\0')
    benchmark::RegisterBenchmark("WrenfoldModule/before", WrenfoldModule, path)
        ->Arg(64)
        ->Arg(512)
        ->Arg(4096)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

} // namespace
