// LSP's comp-delay (stereo, a pure 64-sample delay) run through the hosted
// processor (time information, stream resolution, the bypass delay feed,
// processReplacing) beside calling its processReplacing directly on the same
// initialised instance, at blocks of 64, 512 and 4096 samples (one slice
// each: the block size promised at Init is the block's). BM_Paired runs
// both on one instance in alternating chunks and reports the medians
// (first: the adapter, second: processReplacing), the figure to trust on a
// loaded machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "PairedTiming.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace {

using namespace Wicker::Audio;

constexpr const char* kCompDelay = "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";

/// A loaded, initialised comp-delay and two stereo blocks of noise.
struct Setup {
  std::unique_ptr<VSTHost::CVSTPluginAdapter> plugin;
  std::vector<float> in, out;
  std::vector<DSP::CAudioStream> inStreams, outStreams;
  std::unique_ptr<DSP::CAudioStreams> inView, outView;

  bool Open(benchmark::State& state, int block) {
    if (!std::filesystem::exists(kCompDelay)) {
      state.SkipWithError("lsp-plugins-vst is not installed");
      return false;
    }
    plugin = VSTHost::LoadVSTPlugin(kCompDelay, 0);
    if (!plugin) {
      state.SkipWithError("the adapter did not load it");
      return false;
    }
    Plugin::InitParams params;
    params.maxBlockSize = block;
    params.inputs = 2;
    params.outputs = 2;
    plugin->GetAudioProcessor().Init(48000.0, params);
    // Parameter 3 is the delay in samples / 10000.
    plugin->GetAudioProcessor().SetParameter(3, 0.0064);
    in.resize(2 * static_cast<std::size_t>(block));
    out.resize(2 * static_cast<std::size_t>(block));
    std::uint32_t seed = 1;
    for (float& x : in) {
      seed = seed * 1664525u + 1013904223u;
      x = static_cast<float>(seed >> 9) / static_cast<float>(1u << 23) - 0.5f;
    }
    for (int c = 0; c < 2; ++c) {
      inStreams.emplace_back(in.data() + c * block, block, 0, 1, false);
      outStreams.emplace_back(out.data() + c * block, block, 0, 1, false);
    }
    inView = std::make_unique<DSP::CAudioStreams>(2, inStreams.data(), false);
    outView = std::make_unique<DSP::CAudioStreams>(2, outStreams.data(), false);
    context.inputs = inView.get();
    context.outputs = outView.get();
    context.length = block;
    processor = &plugin->GetAudioProcessor();
    effect = plugin->GetEffect();
    frames = block;
    for (int c = 0; c < 2; ++c) {
      inPointers[c] = in.data() + c * block;
      outPointers[c] = out.data() + c * block;
    }
    return true;
  }
  /// One block through the adapter.
  void Hosted() {
    processor->Process(context);
    benchmark::DoNotOptimize(out.data());
  }
  /// One block through processReplacing.
  void Direct() {
    effect->processReplacing(effect, inPointers, outPointers, frames);
    benchmark::DoNotOptimize(out.data());
  }

  Plugin::ProcessContext context;
  Plugin::IAudioProcessor* processor = nullptr;
  AEffect* effect = nullptr;
  float* inPointers[2] = {};
  float* outPointers[2] = {};
  int frames = 0;
};

void BM_Adapter(benchmark::State& state) {
  Setup s;
  if (!s.Open(state, static_cast<int>(state.range(0))))
    return;
  for (auto _ : state)
    s.Hosted();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Direct(benchmark::State& state) {
  Setup s;
  if (!s.Open(state, static_cast<int>(state.range(0))))
    return;
  for (auto _ : state)
    s.Direct();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Paired(benchmark::State& state) {
  Setup s;
  if (s.Open(state, static_cast<int>(state.range(0))))
    lmx::bench::TimePaired(
        state, 32, [&] { s.Hosted(); }, [&] { s.Direct(); });
}

BENCHMARK(BM_Adapter)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_Direct)->Arg(64)->Arg(512)->Arg(4096);
// About half a second to a second each.
BENCHMARK(BM_Paired)->Arg(64)->Iterations(40000);
BENCHMARK(BM_Paired)->Arg(512)->Iterations(20000);
BENCHMARK(BM_Paired)->Arg(4096)->Iterations(3000);

} // namespace
