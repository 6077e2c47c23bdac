// Real forward + inverse of the straight-line orders 0 to 8, in place, at
// level 0 and at the level this machine selects, beside FFTW (double r2c +
// c2r, FFTW_MEASURE), one order after the other in one run. Orders 7 and 8
// show where the straight-line kernels end and the radix-4 engine begins.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <string>
#include <vector>

#include "Fft.h"
#include "FftTesting.h"

namespace {

void ourForwardInverse(benchmark::State& state, int32_t level) {
  const int32_t order = static_cast<int32_t>(state.range(0));
  if (level < 0) fftSelectCpuLevel();
  else nrv::fft::forceCpuLevel(level);
  state.SetLabel("level " + std::to_string(fftGetCpuLevel()));
  int32_t sb = 0, ib = 0, wb = 0;
  fftRealGetSize(order, 8, 1, &sb, &ib, &wb);
  std::vector<unsigned char> spec(sb), init(ib), work(wb);
  FftRealSpec* s = nullptr;
  fftRealInit(&s, order, 8, 1, spec.data(), ib ? init.data() : nullptr);
  const size_t n = size_t{1} << order;
  std::vector<double> x(n + 8);
  double* buf = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(x.data()) + 63) & ~uintptr_t{63});
  for (size_t i = 0; i < n; ++i) buf[i] = 1.0 / (1 + i);
  const double scale = 1.0 / static_cast<double>(n);
  void* w = wb ? work.data() : nullptr;
  for (auto _ : state) {
    fftRealForward(buf, buf, s, w);
    fftRealInverse(buf, buf, s, w);
    buf[0] *= scale;  // keeps the values bounded across iterations
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  nrv::fft::forceCpuLevel(0);
}
void BM_Level0SmallForwardInverse(benchmark::State& state) { ourForwardInverse(state, 0); }
void BM_SelectedLevelSmallForwardInverse(benchmark::State& state) { ourForwardInverse(state, -1); }

void BM_FftwMeasureSmall(benchmark::State& state) {
  const int n = 1 << state.range(0);
  double* in = fftw_alloc_real(n);
  fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan f = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  fftw_plan b = fftw_plan_dft_c2r_1d(n, out, in, FFTW_MEASURE);
  for (int i = 0; i < n; ++i) in[i] = 1.0 / (1 + i);
  for (auto _ : state) {
    fftw_execute(f);
    fftw_execute(b);
    in[0] *= 1.0 / n;
    benchmark::DoNotOptimize(in);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  fftw_destroy_plan(f);
  fftw_destroy_plan(b);
  fftw_free(in);
  fftw_free(out);
}

void registerAll() {
  for (int order = 0; order <= 8; ++order) {
    benchmark::RegisterBenchmark("BM_Level0SmallForwardInverse", BM_Level0SmallForwardInverse)->Arg(order);
    benchmark::RegisterBenchmark("BM_SelectedLevelSmallForwardInverse", BM_SelectedLevelSmallForwardInverse)
        ->Arg(order);
    if (order >= 1) benchmark::RegisterBenchmark("BM_FftwMeasureSmall", BM_FftwMeasureSmall)->Arg(order);
  }
}
const bool gRegistered = (registerAll(), true);

}  // namespace
