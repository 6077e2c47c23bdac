// Mixing throughput of the BASS graph: N stereo routes (splits) through
// matrices into one stereo mixer, per source-frame; a 2-second pull of a
// 16-source graph with resampling and effects; and a plain matrix loop as the
// memory-bound anchor.
#include "bass.h"
#include "bass_fx.h"
#include "bassmix.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kBlock = 256;

void initOnce() {
  static bool done = BASS_Init(0, 48000, 0, nullptr, nullptr);
  (void)done;
  BASS_SetDevice(0);
}

std::vector<float> tone(uint32_t frames, uint32_t chans, double step) {
  std::vector<float> v(std::size_t(frames) * chans);
  for (uint32_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < chans; ++c) v[std::size_t(f) * chans + c] = float(0.1 * std::sin(step * f + c));
  return v;
}

struct Graph {
  HSTREAM mixer = 0;
  std::vector<HSTREAM> inputs;
  ~Graph() {
    BASS_StreamFree(mixer);
    for (HSTREAM h : inputs) BASS_StreamFree(h);
  }
};

// Each input is a push stream with a master split in the mixer, as a route is.
void buildRoutes(Graph& g, int sources, DWORD inRate, DWORD mixRate, bool effects) {
  g.mixer = BASS_Mixer_StreamCreate(mixRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | 0x3000);
  for (int i = 0; i < sources; ++i) {
    HSTREAM in = BASS_StreamCreate(inRate, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, STREAMPROC_PUSH, nullptr);
    if (effects) {
      HFX vol = BASS_ChannelSetFX(in, BASS_FX_VOLUME, 0);
      BASS_BFX_VOLUME v{0, 0.8f};
      BASS_FXSetParameters(vol, &v);
      HFX eq = BASS_ChannelSetFX(in, BASS_FX_BFX_PEAKEQ, -1);
      static const float centres[] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 7000, 11000, 16000};
      for (int b = 0; b < 11; ++b) {
        BASS_BFX_PEAKEQ p{b, 2.0f, 0.0f, centres[b], float(b % 5 - 2), BASS_BFX_CHANALL};
        BASS_FXSetParameters(eq, &p);
      }
    }
    HSTREAM split = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE, nullptr);
    BASS_Mixer_StreamAddChannel(g.mixer, split, 0x12000);
    const float m[4] = {0.7f, 0.3f * (i % 3), 0.2f, 0.9f};
    BASS_Mixer_ChannelSetMatrix(split, m);
    g.inputs.push_back(in);
  }
}

void BM_MixRoutes(benchmark::State& state) {
  initOnce();
  const int sources = int(state.range(0));
  Graph g;
  buildRoutes(g, sources, 48000, 48000, false);
  BASS_ChannelSetAttribute(g.mixer, BASS_ATTRIB_MIXER_THREADS, float(state.range(1)));
  const DWORD frames = DWORD(state.range(2));
  const auto block = tone(frames, 2, 0.01);
  std::vector<float> out(frames * 2);
  for (auto _ : state) {
    for (HSTREAM in : g.inputs) BASS_StreamPutData(in, block.data(), DWORD(block.size() * 4));
    benchmark::DoNotOptimize(BASS_ChannelGetData(g.mixer, out.data(), DWORD(out.size() * 4)));
  }
  const double items = double(sources) * frames;
  state.counters["ns_per_source_frame"] =
      benchmark::Counter(items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(int64_t(state.iterations() * items));
}
// Args: routes, mixer threads, frames per pull. Wall-clock time: with mixer
// threads the caller's CPU time leaves out the workers'.
BENCHMARK(BM_MixRoutes)
    ->Args({64, 1, kBlock})
    ->Args({64, 2, kBlock})
    ->Args({64, 4, kBlock})
    ->Args({16, 1, kBlock})
    ->Args({16, 2, kBlock})
    ->Args({16, 4, kBlock})
    ->Args({64, 1, 1024})
    ->Args({64, 2, 1024})
    ->Args({64, 4, 1024})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same routes fed as a device graph feeds them: the blocks are queued by
// another thread (a capture device's), so they reach the mixing thread or
// threads from another core's cache, whatever the thread count. Only the pull
// is timed; the feeding thread finishes its block before the pull starts.
void BM_MixRoutesFedByAnotherThread(benchmark::State& state) {
  initOnce();
  const int sources = int(state.range(0));
  Graph g;
  buildRoutes(g, sources, 48000, 48000, false);
  BASS_ChannelSetAttribute(g.mixer, BASS_ATTRIB_MIXER_THREADS, float(state.range(1)));
  const DWORD frames = DWORD(state.range(2));
  const auto block = tone(frames, 2, 0.01);
  std::vector<float> out(frames * 2);
  // Args 4: the feeder sleeps in the kernel between its blocks, as a capture
  // device's thread waits for its next period (and the mixing threads park
  // between pulls when the feeding takes longer than they spin); else it spins.
  const bool sleeper = state.range(3) != 0;
  std::atomic<int> turn{0};  // 1: feed now, 2: fed, -1: stop
  std::thread feeder([&] {
    for (;;) {
      int t;
      while ((t = turn.load(std::memory_order_acquire)) != 1 && t != -1)
        if (sleeper)
          turn.wait(t, std::memory_order_acquire);
      if (t == -1) return;
      for (HSTREAM in : g.inputs) BASS_StreamPutData(in, block.data(), DWORD(block.size() * 4));
      turn.store(2, std::memory_order_release);
    }
  });
  for (auto _ : state) {
    turn.store(1, std::memory_order_release);
    if (sleeper)
      turn.notify_one();
    while (turn.load(std::memory_order_acquire) != 2) {
    }
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(BASS_ChannelGetData(g.mixer, out.data(), DWORD(out.size() * 4)));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  turn.store(-1, std::memory_order_release);
  turn.notify_one();
  feeder.join();
  const double items = double(sources) * frames;
  state.counters["ns_per_source_frame"] =
      benchmark::Counter(items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Args: routes, mixer threads, frames per pull, feeder sleeps.
BENCHMARK(BM_MixRoutesFedByAnotherThread)
    ->Args({64, 1, kBlock, 0})
    ->Args({64, 2, kBlock, 0})
    ->Args({64, 4, kBlock, 0})
    ->Args({16, 1, kBlock, 0})
    ->Args({16, 2, kBlock, 0})
    ->Args({16, 4, kBlock, 0})
    ->Args({64, 1, 1024, 0})
    ->Args({64, 2, 1024, 0})
    ->Args({64, 4, 1024, 0})
    ->Args({64, 1, kBlock, 1})
    ->Args({64, 2, kBlock, 1})
    ->Args({64, 4, kBlock, 1})
    ->Args({16, 1, kBlock, 1})
    ->Args({16, 2, kBlock, 1})
    ->Args({16, 4, kBlock, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// N splits of one input (one master, the rest slaves): the matrix mix without
// N push queues.
void BM_MixSplitsOfOneInput(benchmark::State& state) {
  initOnce();
  const int sources = int(state.range(0));
  HSTREAM mixer = BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | 0x3000);
  HSTREAM in = BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, STREAMPROC_PUSH, nullptr);
  for (int i = 0; i < sources; ++i) {
    HSTREAM split = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE | (i ? BASS_SPLIT_SLAVE : 0), nullptr);
    BASS_Mixer_StreamAddChannel(mixer, split, 0x12000);
    const float m[4] = {0.5f, 0.25f, 0.125f, 0.5f};
    BASS_Mixer_ChannelSetMatrix(split, m);
  }
  const auto block = tone(kBlock, 2, 0.02);
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    BASS_StreamPutData(in, block.data(), DWORD(block.size() * 4));
    benchmark::DoNotOptimize(BASS_ChannelGetData(mixer, out.data(), DWORD(out.size() * 4)));
  }
  const double items = double(sources) * kBlock;
  state.counters["ns_per_source_frame"] =
      benchmark::Counter(items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  BASS_StreamFree(mixer);
  BASS_StreamFree(in);
}
BENCHMARK(BM_MixSplitsOfOneInput)->Arg(64)->Unit(benchmark::kMicrosecond);

// Two seconds of a 16-route graph: 44.1 kHz stereo inputs with volume and an
// 11-band equalizer, into a stereo mixer, pulled in 512-frame blocks.
void BM_Pull2Seconds16Sources(benchmark::State& state) {
  initOnce();
  const auto second = tone(44100, 2, 0.03);
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    Graph g;
    buildRoutes(g, 16, 44100, DWORD(state.range(0)), state.range(1) != 0);
    for (HSTREAM in : g.inputs) {
      BASS_StreamPutData(in, second.data(), DWORD(second.size() * 4));
      BASS_StreamPutData(in, second.data(), DWORD(second.size() * 4));
    }
    // Only the pull is timed, not building and feeding the graph.
    const auto start = std::chrono::steady_clock::now();
    for (int pulled = 0; pulled < 2 * state.range(0); pulled += 512)
      benchmark::DoNotOptimize(BASS_ChannelGetData(g.mixer, out.data(), DWORD(out.size() * 4)));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["realtime_x"] =
      benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate);
}
// Args: mixer rate (48000: every source resampled; 44100: none), effects on/off.
BENCHMARK(BM_Pull2Seconds16Sources)
    ->Args({48000, 1})->Args({48000, 0})->Args({44100, 1})->Args({44100, 0})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Anchor: the same 64 x (2x2) matrix mix as a plain loop over ready buffers.
void BM_PlainMatrixLoop(benchmark::State& state) {
  const int sources = int(state.range(0));
  std::vector<std::vector<float>> in(sources, tone(kBlock, 2, 0.01));
  std::vector<float> out(kBlock * 2);
  const float m[4] = {0.7f, 0.3f, 0.2f, 0.9f};
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (int s = 0; s < sources; ++s) {
      const float* x = in[s].data();
      for (DWORD f = 0; f < kBlock; ++f) {
        out[f * 2] += m[0] * x[f * 2] + m[1] * x[f * 2 + 1];
        out[f * 2 + 1] += m[2] * x[f * 2] + m[3] * x[f * 2 + 1];
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double items = double(sources) * kBlock;
  state.counters["ns_per_source_frame"] =
      benchmark::Counter(items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainMatrixLoop)->Arg(64)->Unit(benchmark::kMicrosecond);

// Anchor for BM_MixRoutes on one thread: the same blocks queued into one
// buffer per source (as BASS_StreamPutData queues them) and the same matrix
// mix read from those buffers in place, timed together as BM_MixRoutes
// times its puts and its pull.
void BM_PlainQueuedLoop(benchmark::State& state) {
  const int sources = int(state.range(0));
  const DWORD frames = DWORD(state.range(1));
  const auto block = tone(frames, 2, 0.01);
  std::vector<std::vector<float>> queues(sources, std::vector<float>(block.size()));
  std::vector<float> out(frames * 2);
  for (auto _ : state) {
    for (auto& q : queues)
      std::memcpy(q.data(), block.data(), block.size() * sizeof(float));
    benchmark::ClobberMemory();
    std::fill(out.begin(), out.end(), 0.0f);
    float* __restrict o = out.data();
    for (int s = 0; s < sources; ++s) {
      const float m0 = 0.7f, m1 = 0.3f * float(s % 3), m2 = 0.2f, m3 = 0.9f;
      const float* __restrict x = queues[std::size_t(s)].data();
      for (std::size_t f = 0; f < frames; ++f) {
        o[f * 2] += m0 * x[f * 2] + m1 * x[f * 2 + 1];
        o[f * 2 + 1] += m2 * x[f * 2] + m3 * x[f * 2 + 1];
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double items = double(sources) * frames;
  state.counters["ns_per_source_frame"] =
      benchmark::Counter(items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Args: routes, frames per block.
BENCHMARK(BM_PlainQueuedLoop)->Args({64, kBlock})->Args({64, 1024})->Unit(benchmark::kMicrosecond);

}  // namespace
