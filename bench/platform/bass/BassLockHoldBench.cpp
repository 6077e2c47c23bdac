// How long the audio side waits for the API side over a run of typical
// changes: routes (splits into mixers) added and removed, matrices and
// envelopes set, effects added, set and removed, and a device listing, while
// another thread pulls a 16-input, 4-pair graph in 128-frame blocks as a
// device would. The API side holds no lock a pull takes (it publishes
// snapshots), so the counters are the longest time a pull tried the audio
// lock (goal under 50 us; only another pull can hold it), the pulls that
// found it held, the missed pulls (blocks the puller could not run), and on
// the API side the publications and the longest grace period it waited for
// a running pull. The listing time is reported beside them: it holds no
// engine lock.
#include "bass.h"
#include "bass_fx.h"
#include "bassmix.h"
#include "detail/Engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kDecodeFloat = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE;
constexpr int kInputs = 16, kPairs = 4, kBlock = 128;

void BM_EditHoldsUnderTypicalChanges(benchmark::State& state) {
  static bool init = BASS_Init(0, 48000, 0, nullptr, nullptr);
  (void)init;
  BASS_SetDevice(0);
  HSTREAM inputs[kInputs], mixers[kPairs];
  std::vector<HSTREAM> routes;
  for (HSTREAM& m : mixers) m = BASS_Mixer_StreamCreate(48000, 2, kDecodeFloat | 0x3000);
  for (int i = 0; i < kInputs; ++i) {
    inputs[i] = BASS_StreamCreate(48000, 2, kDecodeFloat, STREAMPROC_PUSH, nullptr);
    const HSTREAM split = BASS_Split_StreamCreate(inputs[i], BASS_STREAM_DECODE, nullptr);
    BASS_Mixer_StreamAddChannel(mixers[i % kPairs], split, 0x12000);
    routes.push_back(split);
  }
  std::atomic<bool> stop{false};
  std::thread puller([&] {
    std::vector<float> in(kBlock * 2, 0.1f), out(kBlock * 2);
    while (!stop.load()) {
      for (HSTREAM h : inputs) BASS_StreamPutData(h, in.data(), DWORD(in.size() * 4));
      for (HSTREAM m : mixers) BASS_ChannelGetData(m, out.data(), DWORD(out.size() * 4));
      std::this_thread::sleep_for(std::chrono::microseconds(2667));
    }
  });
  auto& engine = platform::bass::detail::Engine::instance();
  engine.resetGraceStats();
  engine.audio().resetWaitStats();
  const uint64_t missed0 = engine.missedPulls();
  const float matrix[4] = {0.7f, 0.1f, 0.2f, 0.9f};
  const BASS_MIXER_NODE env[3] = {{0, 1.0f}, {48000 * 8, 0.5f}, {96000 * 8, 1.0f}};
  BASS_BFX_PEAKEQ eq{0, 2.0f, 0.0f, 1000.0f, 3.0f, -1};
  BASS_BFX_VOLUME vol{0, 0.8f};
  double listNs = 0;
  int64_t lists = 0;
  unsigned i = 0;
  for (auto _ : state) {
    const HSTREAM in = inputs[i % kInputs];
    const HSTREAM extra = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
    BASS_Mixer_StreamAddChannel(mixers[(i + 1) % kPairs], extra, 0x12000);
    BASS_Mixer_ChannelSetMatrixEx(extra, matrix, 0.05f);
    BASS_Mixer_ChannelSetEnvelope(extra, BASS_MIXER_ENV_VOL, env, 3);
    const HFX fx = BASS_ChannelSetFX(extra, BASS_FX_BFX_PEAKEQ, 0);
    for (int b = 0; b < 11; ++b) {
      eq.lBand = b;
      BASS_FXSetParameters(fx, &eq);
    }
    const HFX v = BASS_ChannelSetFX(routes[i % routes.size()], BASS_FX_VOLUME, 0);
    BASS_FXSetParameters(v, &vol);
    BASS_ChannelRemoveFX(routes[i % routes.size()], v);
    BASS_Mixer_ChannelRemove(extra);
    BASS_StreamFree(extra);
    if (i % 64 == 0) {
      const auto t0 = std::chrono::steady_clock::now();
      BASS_DEVICEINFO info{};
      for (DWORD d = 1; BASS_GetDeviceInfo(d, &info); ++d) {
      }
      listNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
      ++lists;
    }
    ++i;
  }
  stop.store(true);
  puller.join();
  const auto grace = engine.graceStats();
  state.counters["longest_pull_wait_us"] = double(engine.audio().longestWaitNs()) / 1000.0;
  state.counters["contended_pulls"] = double(engine.audio().contended());
  state.counters["publications"] = double(grace.publications);
  state.counters["publications_per_iter"] = double(grace.publications) / double(state.iterations());
  state.counters["longest_grace_us"] = double(grace.longestNs) / 1000.0;
  state.counters["mean_grace_us"] = grace.waits ? double(grace.totalNs) / double(grace.waits) / 1000.0 : 0.0;
  state.counters["missed_pulls"] = double(engine.missedPulls() - missed0);
  state.counters["listing_ms"] = lists ? listNs / double(lists) / 1e6 : 0.0;
  for (HSTREAM h : inputs) BASS_StreamFree(h);
  for (HSTREAM m : mixers) BASS_StreamFree(m);
}
BENCHMARK(BM_EditHoldsUnderTypicalChanges)->MinTime(3.0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
