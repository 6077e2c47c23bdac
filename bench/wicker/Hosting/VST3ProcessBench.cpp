// One block through the hosted VST3 processor (parameter scan, pieces,
// channel pointers, time context, the audio lock's try) beside calling the
// same plug-in instance's process directly with a prepared ProcessData, at
// 64, 512 and 4096 frames, stereo. The test module runs quiet (no log), so
// both sides measure the calls and the module's delay-and-gain loop.
// BM_PairedProcess runs both on one instance in alternating chunks and
// reports the medians (first: hosted, second: direct), the figure to trust
// on a loaded machine.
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
/// frames per block.
struct CPlugin {
  explicit CPlugin(int frames) {
    adapter = VST3Host::LoadVST3Plugin(ModulePath(), t::kGainClass, &reason);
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
  std::unique_ptr<VST3Host::CVST3PluginAdapter> adapter;
  void* handle = nullptr;
  std::string reason;
};

void BM_HostedProcess(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  CPlugin plugin(frames);
  if (!plugin.adapter) {
    state.SkipWithError(plugin.reason.c_str());
    return;
  }
  std::vector<float> in[2] = {std::vector<float>(frames, 0.25f), std::vector<float>(frames, -0.25f)};
  std::vector<float> out[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  DSP::CAudioStream inStreams[2];
  DSP::CAudioStream outStreams[2];
  for (int c = 0; c < 2; ++c) {
    inStreams[c].Borrow(in[c].data(), frames);
    outStreams[c].Borrow(out[c].data(), frames);
  }
  DSP::CAudioStreams inputs(2, inStreams, false);
  DSP::CAudioStreams outputs(2, outStreams, false);
  Plugin::ProcessContext context;
  context.inputs = &inputs;
  context.outputs = &outputs;
  context.length = frames;
  auto& processor = plugin.adapter->GetVST3Processor();
  for (auto _ : state) {
    processor.Process(context);
    benchmark::DoNotOptimize(out[0].data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_HostedProcess)->Arg(64)->Arg(512)->Arg(4096);

void BM_DirectProcess(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  CPlugin plugin(frames);
  if (!plugin.adapter) {
    state.SkipWithError(plugin.reason.c_str());
    return;
  }
  auto processor = v::queryInterfaceOf<v::IAudioProcessor>(plugin.adapter->GetComponent());
  std::vector<float> in[2] = {std::vector<float>(frames, 0.25f), std::vector<float>(frames, -0.25f)};
  std::vector<float> out[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  float* inPointers[2] = {in[0].data(), in[1].data()};
  float* outPointers[2] = {out[0].data(), out[1].data()};
  v::AudioBusBuffers inBus{};
  inBus.numChannels = 2;
  inBus.channelBuffers32 = inPointers;
  v::AudioBusBuffers outBus{};
  outBus.numChannels = 2;
  outBus.channelBuffers32 = outPointers;
  v::ProcessContext time{};
  time.sampleRate = 48000.0;
  v::ProcessData data{};
  data.processMode = v::kRealtime;
  data.symbolicSampleSize = v::kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.processContext = &time;
  for (auto _ : state) {
    processor->process(data);
    benchmark::DoNotOptimize(out[0].data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_DirectProcess)->Arg(64)->Arg(512)->Arg(4096);

void BM_PairedProcess(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  CPlugin plugin(frames);
  if (!plugin.adapter) {
    state.SkipWithError(plugin.reason.c_str());
    return;
  }
  std::vector<float> in[2] = {std::vector<float>(frames, 0.25f), std::vector<float>(frames, -0.25f)};
  std::vector<float> out[2] = {std::vector<float>(frames), std::vector<float>(frames)};
  DSP::CAudioStream inStreams[2];
  DSP::CAudioStream outStreams[2];
  for (int c = 0; c < 2; ++c) {
    inStreams[c].Borrow(in[c].data(), frames);
    outStreams[c].Borrow(out[c].data(), frames);
  }
  DSP::CAudioStreams inputs(2, inStreams, false);
  DSP::CAudioStreams outputs(2, outStreams, false);
  Plugin::ProcessContext context;
  context.inputs = &inputs;
  context.outputs = &outputs;
  context.length = frames;
  auto& hosted = plugin.adapter->GetVST3Processor();
  auto processor = v::queryInterfaceOf<v::IAudioProcessor>(plugin.adapter->GetComponent());
  float* inPointers[2] = {in[0].data(), in[1].data()};
  float* outPointers[2] = {out[0].data(), out[1].data()};
  v::AudioBusBuffers inBus{};
  inBus.numChannels = 2;
  inBus.channelBuffers32 = inPointers;
  v::AudioBusBuffers outBus{};
  outBus.numChannels = 2;
  outBus.channelBuffers32 = outPointers;
  v::ProcessContext time{};
  time.sampleRate = 48000.0;
  v::ProcessData data{};
  data.processMode = v::kRealtime;
  data.symbolicSampleSize = v::kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.processContext = &time;
  lmx::bench::TimePaired(
      state, 32,
      [&] {
        hosted.Process(context);
        benchmark::DoNotOptimize(out[0].data());
      },
      [&] {
        processor->process(data);
        benchmark::DoNotOptimize(out[0].data());
      });
}
// About half a second to a second each.
BENCHMARK(BM_PairedProcess)->Arg(64)->Iterations(40000);
BENCHMARK(BM_PairedProcess)->Arg(512)->Iterations(10000);
BENCHMARK(BM_PairedProcess)->Arg(4096)->Iterations(1500);

} // namespace
