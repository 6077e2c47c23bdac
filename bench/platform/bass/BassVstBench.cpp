// A VST2 plug-in hosted by bass_vst on a 48 kHz stereo float stream
// (interleaved frames processed in place, as a channel's DSP gets them)
// beside the same plug-in's processReplacing called directly on planar
// buffers, in one run, at 64, 512 and 4096 frames. Both refill their input
// from the same noise each time with the same two copies of block floats
// (one 4096-float copy takes another path in the C library than two of
// 2048: the refill would differ, not the host), and every buffer starts on
// a cache line: the C library's large copy (rep movsb) runs some forty times
// slower on this machine's AMD cores when the destination sits 16 bytes past
// the source's line offset, so malloc's placement alone moved a 4096-frame
// row by more than the host costs.
// Both rows run inside a pull's scope, as every DSP call of a channel does:
// every exception masked and denormals flushed (detail/PullFpuState.h), so
// the two pay the same for the thread's floating-point state, and what the
// host's guard adds on top is its own.
// The plug-in is LSP's Delay Compensator Stereo from Debian (cheap, so the
// host's own cost shows); LMX_BASS_VST_BENCH_MODULE names another module.
// Counter "per_sample_ch": time per sample and channel. Run with
// --benchmark_enable_random_interleaving=true on a pinned core.
#include "VstInstance.h"
#include "detail/Engine.h"
#include "platform/vst2/host/Plugin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

namespace vst = platform::bass::vst;

std::string modulePath() {
  const char* path = std::getenv("LMX_BASS_VST_BENCH_MODULE");
  return path && *path ? path : "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";
}

/// Floats on a 64-byte boundary, zeroed (see the note on copies above).
struct LineAligned {
  static constexpr std::size_t kLine = 64;
  explicit LineAligned(std::size_t n)
      : size(n), data(static_cast<float*>(std::aligned_alloc(kLine, (n * sizeof(float) + kLine - 1) / kLine * kLine))) {
    std::fill(data, data + n, 0.0f);
  }
  ~LineAligned() { std::free(data); }
  LineAligned(LineAligned&& other) noexcept : size(other.size), data(std::exchange(other.data, nullptr)) {}
  LineAligned& operator=(LineAligned&&) = delete;
  float* begin() { return data; }
  float* end() { return data + size; }
  std::size_t size;
  float* data;
};

LineAligned noise(std::size_t samples) {
  LineAligned v(samples);
  unsigned x = 1;
  for (float& s : v) {
    x = x * 1664525u + 1013904223u;
    s = float(x >> 8) / float(1u << 24) - 0.5f;
  }
  return v;
}

std::unique_ptr<vst::Instance> load(benchmark::State& state) {
  vst::ChannelFormat format;
  format.rate = 48000;
  format.channels = 2;
  format.isFloat = true;
  int code = 0;
  auto instance = vst::Instance::load(modulePath(), format, code);
  if (!instance)
    state.SkipWithError(("cannot load " + modulePath() + ", code " + std::to_string(code)).c_str());
  return instance;
}

void count(benchmark::State& state, int block) {
  state.counters["per_sample_ch"] = benchmark::Counter(double(state.iterations()) * block * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// The plug-in's processReplacing on two planar channels, the host's buffers
/// set up once (what a planar host pays per block).
void BM_DirectProcessReplacing(benchmark::State& state) {
  const int block = int(state.range(0));
  auto instance = load(state);
  if (!instance)
    return;
  AEffect* effect = instance->plugin().effect();
  const auto source = noise(std::size_t(block) * 2);
  LineAligned in0(block), in1(block), out0(block), out1(block);
  float* ins[] = {in0.data, in1.data};
  float* outs[] = {out0.data, out1.data};
  platform::bass::detail::PullScope pull;
  for (auto _ : state) {
    std::memcpy(in0.data, source.data, std::size_t(block) * sizeof(float));
    std::memcpy(in1.data, source.data + block, std::size_t(block) * sizeof(float));
    effect->processReplacing(effect, ins, outs, block);
    benchmark::DoNotOptimize(outs[0]);
    benchmark::DoNotOptimize(outs[1]);
  }
  count(state, block);
}
BENCHMARK(BM_DirectProcessReplacing)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

/// The same plug-in as bass_vst runs it on a stereo stream: one block of
/// interleaved frames, in place.
void BM_BassVstStereoStream(benchmark::State& state) {
  const int block = int(state.range(0));
  auto instance = load(state);
  if (!instance)
    return;
  const auto source = noise(std::size_t(block) * 2);
  LineAligned buffer(source.size);
  const auto bytes = uint32_t(buffer.size * sizeof(float));
  const std::size_t half = std::size_t(block) * sizeof(float);
  platform::bass::detail::PullScope pull;
  for (auto _ : state) {
    std::memcpy(buffer.data, source.data, half);
    std::memcpy(buffer.data + block, source.data + block, half);
    vst::Instance::CALLBACK_dsp(instance->dsp, instance->channel, buffer.data, bytes, instance.get());
    benchmark::DoNotOptimize(buffer.data);
  }
  count(state, block);
}
BENCHMARK(BM_BassVstStereoStream)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
