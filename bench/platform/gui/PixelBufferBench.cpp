// The 24-bit buffer's premultiplied ARGB32 shadow (what the cairo bridge
// draws into) for 800x600, each way, beside a memcpy of the 24-bit bytes.
#include <platform/gui/PixelBuffer.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace platform::gui;

constexpr int kWidth = 800, kHeight = 600;

PixelBuffer filled() {
  PixelBuffer b = PixelBuffer::allocate(kWidth, kHeight, 24);
  for (std::size_t i = 0; i < b.byteSize(); ++i)
    b.data()[i] = std::uint8_t(i * 13);
  return b;
}

void BM_Rgb24ToArgb32(benchmark::State& state) {
  const PixelBuffer b = filled();
  std::vector<std::uint32_t> shadow(std::size_t(kWidth) * kHeight);
  for (auto _ : state) {
    b.toArgb32(shadow.data(), kWidth * 4);
    benchmark::DoNotOptimize(shadow.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.byteSize()));
}
BENCHMARK(BM_Rgb24ToArgb32);

void BM_Argb32ToRgb24(benchmark::State& state) {
  PixelBuffer b = filled();
  std::vector<std::uint32_t> shadow(std::size_t(kWidth) * kHeight, 0xFF102030u);
  for (auto _ : state) {
    b.fromArgb32(shadow.data(), kWidth * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.byteSize()));
}
BENCHMARK(BM_Argb32ToRgb24);

// The anchor: the 24-bit bytes copied as they are.
void BM_MemcpyRgb24Bytes(benchmark::State& state) {
  const PixelBuffer b = filled();
  std::vector<std::uint8_t> copy(b.byteSize());
  for (auto _ : state) {
    std::memcpy(copy.data(), b.data(), b.byteSize());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(b.byteSize()));
}
BENCHMARK(BM_MemcpyRgb24Bytes);

} // namespace
