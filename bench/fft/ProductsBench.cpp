// Spectrum products per processor level (the convolution's inner loop).
#include <benchmark/benchmark.h>

#include <vector>

#include "Fft.h"
#include "FftTesting.h"

namespace {

// The arguments are the level and the number of complex values. Each value takes two doubles, so
// 511 values mean arrays of 1022. acc is not cleared between iterations.
void BM_ComplexMulAdd(benchmark::State& state) {
  const int32_t level = static_cast<int32_t>(state.range(0)), count = static_cast<int32_t>(state.range(1));
  // Checked before the level's kernels are fetched, so one registered list serves every machine
  // and unsupported levels show up as skipped.
  if (!nrv::fft::hardwareRunsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  std::vector<double> a(2 * count, 0.5), b(2 * count, 0.25), acc(2 * count, 0.0);
  const auto& api = nrv::fft::levelApi(level);
  for (auto _ : state) {
    api.complexMulAdd(a.data(), b.data(), acc.data(), count);
    benchmark::DoNotOptimize(acc.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Here n counts doubles, not pairs, so items per second are not comparable with BM_ComplexMulAdd:
// 1024 items cover about as much data as 511 there.
void BM_MulPackedSpectra(benchmark::State& state) {
  const int32_t level = static_cast<int32_t>(state.range(0)), n = static_cast<int32_t>(state.range(1));
  if (!nrv::fft::hardwareRunsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  std::vector<double> a(n, 0.5), b(n, 0.25), dst(n, 0.0);
  const auto& api = nrv::fft::levelApi(level);
  for (auto _ : state) {
    api.mulPackedSpectra(a.data(), b.data(), dst.data(), n);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ComplexMulAdd)->ArgsProduct({{0, 1, 4, 5, 6}, {511, 4095}});
BENCHMARK(BM_MulPackedSpectra)->ArgsProduct({{0, 1, 4, 5, 6}, {1024, 8192}});

}  // namespace
