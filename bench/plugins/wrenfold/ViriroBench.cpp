// ns per stereo frame of the viriro at 48 kHz, per block size and form.
// Counters: "per_frame" (seconds per stereo frame) and "x_realtime" (how many
// times faster than real time one core runs it).

#include "CStereoViriro.h"
#include "detail/CViriroEngine.h"

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/DSP/CFilterProperties.h"
#include "Wicker/Audio/DSP/CParamsValues.h"
#include "Wicker/Audio/DSP/SimdLevel.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using PluginsFilters::detail::CViriroEngine;
using Wicker::Audio::DSP::SimdLevel;

namespace {

// Also the divisor that turns frames into seconds of audio for x_realtime, so it has to be the
// rate the engines and the filter are set up with.
constexpr double kRate = 48000.0;

// The plug-in's defaults with the default spread of 100 %: phases -25 % and +25 %.
void Prepare(CViriroEngine& e, double phase) {
  // Slot 6 takes the phase, the one value that differs between the two engines. 0.4000000059604645
  // is the float 0.4f widened to double.
  const double v[8] = {0, 100, 50, 20, 50, 0.4000000059604645, phase, 0};
  // Reset comes last, so it runs with the rate and the values already in place.
  e.OnSampleRateChanged(kRate);
  e.ApplyParamsValues(Wicker::Audio::DSP::CParamsValues(8, v));
  e.Reset();
}

void StereoEngines(benchmark::State& state, SimdLevel level) {
  // Forcing the AVX2 path on a CPU without it would end in an illegal instruction, so the row is
  // skipped before the level is touched and nothing has to be put back.
  if (level == SimdLevel::Avx2Fma && !Wicker::Audio::DSP::CpuSupportsAvx2Fma()) {
    state.SkipWithError("no AVX2+FMA");
    return;
  }
  // Set before the engines exist, so that set-up and processing run under the same level;
  // ResetSimdLevel after the loop keeps it from carrying over into the next row.
  Wicker::Audio::DSP::ForceSimdLevel(level);
  const int block = static_cast<int>(state.range(0));
  CViriroEngine left, right;
  Prepare(left, -25);
  Prepare(right, 25);
  // A fixed seed gives each run and each SIMD level the same noise, and drawing it here keeps the
  // generator out of the timing.
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> inL(block), inR(block), outL(block), outR(block);
  for (int j = 0; j < block; ++j) {
    inL[j] = d(rng);
    inR[j] = d(rng);
  }
  for (auto _ : state) {
    left.Process(inL.data(), 1, outL.data(), 1, block, 0);
    right.Process(inR.data(), 1, outR.data(), 1, block, 0);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
  }
  Wicker::Audio::DSP::ResetSimdLevel();
  // The frame total is a rate counter, and kInvert turns frames per second into seconds per frame:
  // 1000 iterations of 64 are 64000 frames, and 0.64 ms for them gives 10 ns.
  const double frames = static_cast<double>(state.iterations()) * block;
  // Seconds per stereo frame (printed with an SI prefix: "7.4n" = 7.4 ns).
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Seconds of audio per second of run time: 64000 frames are 1.33 s at 48 kHz, so 0.64 ms for
  // them is about 2083 times real time.
  state.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

// The plug-in's filter through IFilter: the stereo viriro with its defaults.
void StereoViriro(benchmark::State& state, SimdLevel level) {
  if (level == SimdLevel::Avx2Fma && !Wicker::Audio::DSP::CpuSupportsAvx2Fma()) {
    state.SkipWithError("no AVX2+FMA");
    return;
  }
  using namespace Wicker::Audio::DSP;
  ForceSimdLevel(level);
  const int block = static_cast<int>(state.range(0));
  PluginsFilters::CStereoViriro filter;
  CFilterSetup setup;
  setup.ApplyDefaults = true;
  filter.Init(kRate, &setup);
  // The defaults are read back from the filter after Init and handed in as its input values, so no
  // parameter list has to be kept here.
  CFilterProperties defaults;
  defaults.InitFromFilter(filter); // spread 100 %
  filter.SetInputValues(defaults);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(block);
    out[c].resize(block);
    for (float& x : in[c])
      x = d(rng);
  }
  CAudioStream inStreams[2] = {{in[0].data(), block, 0, 1, false}, {in[1].data(), block, 0, 1, false}};
  CAudioStream outStreams[2] = {{out[0].data(), block, 0, 1, false}, {out[1].data(), block, 0, 1, false}};
  CAudioStreams inputs(2, inStreams, false), outputs(2, outStreams, false);
  // The streams and the block are built once and reused, so an iteration is a single Process call
  // over both channels.
  CProcessBlock b;
  b.Inputs = &inputs;
  b.Outputs = &outputs;
  b.Count = block;
  for (auto _ : state) {
    filter.Process(&b);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::DoNotOptimize(out[1].data());
  }
  ResetSimdLevel();
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

} // namespace

// per_frame is divided by the block size, so the rows of 64, 512 and 4096 compare directly; a
// higher figure at 64 shows the cost paid per call.
BENCHMARK_CAPTURE(StereoViriro, generic, SimdLevel::Generic)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK_CAPTURE(StereoViriro, avx2fma, SimdLevel::Avx2Fma)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK_CAPTURE(StereoEngines, generic, SimdLevel::Generic)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK_CAPTURE(StereoEngines, avx2fma, SimdLevel::Avx2Fma)->Arg(64)->Arg(512)->Arg(4096);
