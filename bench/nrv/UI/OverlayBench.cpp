// The gradient overlay's and the spotlight's pixel loops over a whole window
// of the equalizer's size (640 × 400): the gradient each row at its own
// weight of a 1.0 / 1.2 / 1.0 profile at opacity 0.66, the spotlight with the
// definitions' light (radius 300, centre at 30 % / 20 % of the window, full
// brightness), in the generic and the best form (argument 0 and 1), beside
// pixman compositing a half-covered solid OVER the same area. Cycles per
// pixel from the time-stamp counter.
#include "SimdForms.h"
#include "UI/Views/CSpotlightBase.h"
#include "UI/Views/OverlayKernels.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <x86intrin.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Measures the two overlay kernels and a pixman composite over one 640 by 400 picture, 256000
// pixels a round. Each benchmark sums time-stamp counter differences taken around the pixel work
// and hands the sum to perPixel after its loop. The two kernel benchmarks choose the SIMD form
// first, fetch the kernel table inside the measured span and renew the picture while timing is
// paused.
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 400;

std::vector<std::uint8_t> window() {
  std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i * 13);
  return pixels;
}

std::vector<std::uint32_t> rowWeights() {
  std::vector<std::uint32_t> k(kHeight);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    const double t = double(y) / kHeight;
    const double u = t < 0.5 ? 2 * t : 2 * t - 1;
    const double m = t < 0.5 ? 1.0 * (1 - u) + 1.2 * u : 1.2 * (1 - u) + 1.0 * u;
    k[std::size_t(y)] = std::uint32_t(std::trunc((1 + (m - 1) * 0.66) * 65536));
  }
  return k;
}

// Must run after the timing loop, when iterations() covers the same rounds as the summed cycles:
// 5120000 cycles over 10 rounds are 2 per pixel.
void perPixel(benchmark::State& state, std::uint64_t cycles) {
  const double pixels = double(state.iterations()) * kWidth * kHeight;
  state.counters["cycles/px"] = double(cycles) / pixels;
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void bmGradientOverlay(benchmark::State& state) {
  lmx::test::forceGenericSimd(state.range(0) == 0);
  std::vector<std::uint8_t> pixels = window();
  const std::vector<std::uint32_t> k = rowWeights();
  std::uint64_t cycles = 0;
  for (auto _ : state) {
    const std::uint64_t start = __rdtsc();
    const nrv::COverlayKernels& kernels = nrv::overlayKernels();
    for (std::int32_t y = 0; y < kHeight; ++y)
      kernels.multiplySpan(pixels.data() + std::size_t(y) * kWidth * 4, kWidth, k[std::size_t(y)]);
    cycles += __rdtsc() - start;
    benchmark::DoNotOptimize(pixels.data());
    // The multiplier drifts the picture toward white; start each round alike.
    state.PauseTiming();
    pixels = window();
    state.ResumeTiming();
  }
  lmx::test::forceGenericSimd(false);
  perPixel(state, cycles);
}
BENCHMARK(bmGradientOverlay)->Arg(0)->Arg(1);

void bmSpotlight(benchmark::State& state) {
  lmx::test::forceGenericSimd(state.range(0) == 0);
  std::vector<std::uint8_t> pixels = window();
  double weights[nrv::kSpotlightTableSize], slopes[nrv::kSpotlightTableSize];
  for (std::int32_t i = 0; i < nrv::kSpotlightTableSize; ++i)
    weights[i] = 32768.0 * nrv::CSpotlightBase::falloffEntry(i);
  for (std::int32_t i = 0; i + 1 < nrv::kSpotlightTableSize; ++i)
    slopes[i] = weights[i + 1] - weights[i];
  // The last entry has no successor to take a difference from, so the loop stops one short and the
  // slope is set here.
  slopes[nrv::kSpotlightTableSize - 1] = 0;
  nrv::CSpotlightRow row;
  // The radius enters as an inverse square to match squared distances: twice the radius would give
  // a quarter of k.
  row.k = (100.0 / 7.0) * (1.5 / 300.0) * (1.5 / 300.0);
  row.weights = weights;
  row.slopes = slopes;
  row.red = 230;
  row.green = 160;
  row.blue = 40;
  row.centerX = 0.3 * kWidth;
  const double centerY = 0.2 * kHeight;
  std::uint64_t cycles = 0;
  for (auto _ : state) {
    const std::uint64_t start = __rdtsc();
    const nrv::COverlayKernels& kernels = nrv::overlayKernels();
    for (std::int32_t y = 0; y < kHeight; ++y) {
      const double dy = double(y) - centerY;
      // The vertical part is the same for a whole row: with centerY at 80, row 0 gives 6400 and
      // row 80 gives 0.
      row.dy2 = dy * dy;
      kernels.spotlightSpan(pixels.data() + std::size_t(y) * kWidth * 4, kWidth, row);
    }
    cycles += __rdtsc() - start;
    benchmark::DoNotOptimize(pixels.data());
    state.PauseTiming();
    pixels = window();
    state.ResumeTiming();
  }
  lmx::test::forceGenericSimd(false);
  perPixel(state, cycles);
}
BENCHMARK(bmSpotlight)->Arg(0)->Arg(1);

void bmPixmanOver(benchmark::State& state) {
  std::vector<std::uint8_t> pixels = window();
  // The image borrows the vector's memory, so pixels must not be reassigned or resized before dst
  // is released. The stride is in bytes.
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                                 reinterpret_cast<std::uint32_t*>(pixels.data()), kWidth * 4);
  pixman_color_t shade{0xe6e6, 0xa0a0, 0x2828, 0xffff};
  pixman_image_t* solid = pixman_image_create_solid_fill(&shade);
  // Only the alpha of the mask counts here: 0xa8f5 of 0xffff is about 0.66.
  pixman_color_t part{0, 0, 0, 0xa8f5};
  pixman_image_t* mask = pixman_image_create_solid_fill(&part);
  std::uint64_t cycles = 0;
  for (auto _ : state) {
    const std::uint64_t start = __rdtsc();
    pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    cycles += __rdtsc() - start;
    benchmark::DoNotOptimize(pixels.data());
  }
  pixman_image_unref(mask);
  pixman_image_unref(solid);
  pixman_image_unref(dst);
  perPixel(state, cycles);
}
BENCHMARK(bmPixmanOver);

} // namespace
