// One block through the hosted VST3 processor (parameter scan, pieces,
// channel pointers, time context, the audio lock's try) beside calling the
// same plug-in instance's process directly with a prepared ProcessData, at
// 64, 512 and 4096 frames, stereo. The test module runs quiet (no log), so
// both sides measure the calls and the module's delay-and-gain loop.
// BM_PairedProcess runs both on one instance in alternating chunks and
// reports the medians (first: hosted, second: direct), the figure to trust
// on a loaded machine; BM_PairedProcessOwnBypass the same for a plug-in
// without a bypass parameter, whose input also feeds our bypass delay.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "PairedTiming.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Processor.h"
#include "plugins/TestIds.h"

namespace {

namespace v = platform::vst3;
namespace t = lmx::vst3test;
using namespace Wicker::Audio;

std::string ModulePath() {
  return std::string(LMX_VST3_MODULE_DIR) + "/LanternTest.vst3";
}

/// The module loaded with its processing quiet; the adapter set up for n
/// frames per block. The gain class has a bypass parameter of its own; the
/// synth class (the same processing) has none, so the hosted side also feeds
/// the input to its own bypass delay each block.
struct CPlugin {
  explicit CPlugin(int frames, const platform::vst3::Uid& cid = t::kGainClass) {
    adapter = VST3Host::LoadVST3Plugin(ModulePath(), cid, &reason);
    if (!adapter)
      return;
    // The adapter holds the module, so this handle finds the loaded copy.
    handle = dlopen(v::Module::libraryPath(ModulePath()).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
      if (auto faults = reinterpret_cast<t::SetFaultsProc>(dlsym(handle, t::kSetFaultsExport)))
        faults(t::kQuietProcess);
    Plugin::InitParams params;
    params.maxBlockSize = frames;
    params.configurationIndex = 0;
    adapter->GetVST3Processor().Init(48000.0, params);
  }
  ~CPlugin() {
    if (handle) {
      if (auto faults = reinterpret_cast<t::SetFaultsProc>(dlsym(handle, t::kSetFaultsExport)))
        faults(0);
      dlclose(handle);
    }
  }
  /// Loaded; else the benchmark is skipped with the reason.
  bool Ready(benchmark::State& state) const {
    if (!adapter)
      state.SkipWithError(reason.c_str());
    return adapter != nullptr;
  }
  std::unique_ptr<VST3Host::CVST3PluginAdapter> adapter;
  void* handle = nullptr;
  std::string reason;
};

/// Two stereo blocks of n frames, as host streams for the adapter and as
/// the prepared ProcessData of a direct call.
struct CBlock {
  explicit CBlock(int n) : frames(n) {
    for (int c = 0; c < 2; ++c) {
      in[c].assign(static_cast<std::size_t>(n), c == 0 ? 0.25f : -0.25f);
      out[c].assign(static_cast<std::size_t>(n), 0.0f);
      inStreams[c].Borrow(in[c].data(), n);
      outStreams[c].Borrow(out[c].data(), n);
      inPointers[c] = in[c].data();
      outPointers[c] = out[c].data();
    }
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.length = n;
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inPointers;
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outPointers;
    time.sampleRate = 48000.0;
    data.processMode = v::kRealtime;
    data.symbolicSampleSize = v::kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.processContext = &time;
  }
  CBlock(const CBlock&) = delete;
  CBlock& operator=(const CBlock&) = delete;

  int frames;
  std::vector<float> in[2];
  std::vector<float> out[2];
  DSP::CAudioStream inStreams[2];
  DSP::CAudioStream outStreams[2];
  DSP::CAudioStreams inputs{2, inStreams, false};
  DSP::CAudioStreams outputs{2, outStreams, false};
  Plugin::ProcessContext context;
  float* inPointers[2] = {};
  float* outPointers[2] = {};
  v::AudioBusBuffers inBus{};
  v::AudioBusBuffers outBus{};
  v::ProcessContext time{};
  v::ProcessData data{};
};

void BM_HostedProcess(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  CPlugin plugin(frames);
  if (!plugin.Ready(state))
    return;
  CBlock block(frames);
  auto& processor = plugin.adapter->GetVST3Processor();
  for (auto _ : state) {
    processor.Process(block.context);
    benchmark::DoNotOptimize(block.out[0].data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_HostedProcess)->Arg(64)->Arg(512)->Arg(4096);

void BM_DirectProcess(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  CPlugin plugin(frames);
  if (!plugin.Ready(state))
    return;
  CBlock block(frames);
  auto processor = v::queryInterfaceOf<v::IAudioProcessor>(plugin.adapter->GetComponent());
  for (auto _ : state) {
    processor->process(block.data);
    benchmark::DoNotOptimize(block.out[0].data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_DirectProcess)->Arg(64)->Arg(512)->Arg(4096);

void PairedProcess(benchmark::State& state, const platform::vst3::Uid& cid) {
  const int frames = static_cast<int>(state.range(0));
  CPlugin plugin(frames, cid);
  if (!plugin.Ready(state))
    return;
  CBlock block(frames);
  auto& hosted = plugin.adapter->GetVST3Processor();
  auto processor = v::queryInterfaceOf<v::IAudioProcessor>(plugin.adapter->GetComponent());
  lmx::bench::TimePaired(
      state, 32,
      [&] {
        hosted.Process(block.context);
        benchmark::DoNotOptimize(block.out[0].data());
      },
      [&] {
        processor->process(block.data);
        benchmark::DoNotOptimize(block.out[0].data());
      });
}
void BM_PairedProcess(benchmark::State& state) {
  PairedProcess(state, t::kGainClass);
}
void BM_PairedProcessOwnBypass(benchmark::State& state) {
  PairedProcess(state, t::kSynthClass);
}
// About half a second to a second each.
BENCHMARK(BM_PairedProcess)->Arg(64)->Iterations(40000);
BENCHMARK(BM_PairedProcess)->Arg(512)->Iterations(10000);
BENCHMARK(BM_PairedProcess)->Arg(4096)->Iterations(1500);
BENCHMARK(BM_PairedProcessOwnBypass)->Arg(64)->Iterations(40000);
BENCHMARK(BM_PairedProcessOwnBypass)->Arg(512)->Iterations(10000);
BENCHMARK(BM_PairedProcessOwnBypass)->Arg(4096)->Iterations(1500);

} // namespace
