// A route's cost on a device's mixer: today's path (the source read as it
// is, resampled at a fixed ratio when its rate differs) beside the
// clock-locked one (BASS_MIXER_CLOCKED: every source through its own
// resampler, its ratio steered from the path's fill), for one and 16
// stereo routes, at the mixer's rate and from 44.1 kHz, 256-frame blocks.
// Each source is fed what one block takes at its rate, as a device would.
#include "bass.h"
#include "bassmix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr DWORD kMixRate = 48000;
constexpr DWORD kBlock = 256;

void initOnce() {
  static bool done = BASS_Init(0, kMixRate, 0, nullptr, nullptr);
  (void)done;
  BASS_SetDevice(0);
}

void BM_Route(benchmark::State& state) {
  initOnce();
  const bool clocked = state.range(0) != 0;
  const int routes = int(state.range(1));
  const DWORD inRate = DWORD(state.range(2));
  HSTREAM mixer =
      BASS_Mixer_StreamCreate(kMixRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | (clocked ? BASS_MIXER_CLOCKED : 0));
  std::vector<HSTREAM> inputs;
  for (int i = 0; i < routes; ++i) {
    HSTREAM in = BASS_StreamCreate(inRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, STREAMPROC_PUSH, nullptr);
    HSTREAM split = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE, nullptr);
    BASS_Mixer_StreamAddChannel(mixer, split, BASS_MIXER_MATRIX);
    inputs.push_back(in);
  }
  const uint32_t most = kBlock * inRate / kMixRate + 2;
  std::vector<float> block(std::size_t(most) * 2);
  for (uint32_t f = 0; f < most; ++f)
    block[2 * f] = block[2 * f + 1] = float(0.1 * std::sin(0.01 * f));
  std::vector<float> out(std::size_t(kBlock) * 2);
  double owed = 0;
  const auto feed = [&] {
    owed += double(kBlock) * inRate / kMixRate;
    const auto n = static_cast<uint32_t>(owed);
    owed -= n;
    for (HSTREAM in : inputs)
      BASS_StreamPutData(in, block.data(), n * 2 * sizeof(float));
  };
  // The paths learn their sources and fill their cushions first.
  for (int i = 0; i < 400; ++i) {
    feed();
    BASS_ChannelGetData(mixer, out.data(), DWORD(out.size() * sizeof(float)));
  }
  for (auto _ : state) {
    feed();
    benchmark::DoNotOptimize(BASS_ChannelGetData(mixer, out.data(), DWORD(out.size() * sizeof(float))));
  }
  state.counters["ns_per_route_block"] =
      benchmark::Counter(double(routes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  BASS_StreamFree(mixer);
  for (HSTREAM in : inputs)
    BASS_StreamFree(in);
}

} // namespace

// {clocked, routes, source rate}
BENCHMARK(BM_Route)
    ->ArgNames({"clocked", "routes", "in_hz"})
    ->ArgsProduct({{0, 1}, {1, 16}, {48000, 44100}})
    ->Unit(benchmark::kMicrosecond);
