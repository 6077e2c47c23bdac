// Loading and opening Dragonfly Room through the hosted-plug-in adapter
// (module, entry under the entry mutex, magic check, effOpen, the
// description, parameters and programs it builds) beside the bare minimum:
// dlopen, the entry, effOpen. Each iteration also closes and unloads, the
// same way in both, so that the module really loads every time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "platform/os/SharedLibrary.h"
#include "platform/vst2/host/HostCallback.h"

namespace {

constexpr const char* kDragonflyRoom = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

bool present(benchmark::State& state) {
  if (std::filesystem::exists(kDragonflyRoom))
    return true;
  state.SkipWithError("dragonfly-reverb-vst is not installed");
  return false;
}

void BM_AdapterLoadOpen(benchmark::State& state) {
  if (!present(state))
    return;
  for (auto _ : state) {
    auto plugin = Wicker::Audio::VSTHost::LoadVSTPlugin(kDragonflyRoom, 0);
    if (!plugin) {
      state.SkipWithError("the adapter did not load it");
      return;
    }
    benchmark::DoNotOptimize(plugin.get());
  }
}
BENCHMARK(BM_AdapterLoadOpen)->Unit(benchmark::kMillisecond);

void BM_BareLoadOpen(benchmark::State& state) {
  if (!present(state))
    return;
  for (auto _ : state) {
    platform::os::SharedLibrary library;
    std::string error;
    if (!library.open(kDragonflyRoom, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(library.symbol("main"));
    AEffect* effect = entry(&platform::vst2::host::hostCallback);
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    benchmark::DoNotOptimize(effect);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  }
}
BENCHMARK(BM_BareLoadOpen)->Unit(benchmark::kMillisecond);

} // namespace
