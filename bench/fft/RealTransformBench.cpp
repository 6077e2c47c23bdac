// Real forward + inverse, in place, at the level this machine selects, at
// level 0, and at levels 2 and 3 over orders 7 to 15 (level 3's scalar engine
// is held to level 2's 128-bit one there), against FFTW
// (double r2c + c2r, FFTW_MEASURE and FFTW_ESTIMATE), orders 6 to 18, side by
// side in one run. Then every level this machine runs, forced in turn, at
// orders 8, 12, 16, 20 and 24 beside FFTW (BM_LevelForwardInverse/<level>/<order>;
// --benchmark_filter=BM_Level selects that table).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <string>
#include <vector>

#include "Fft.h"
#include "FftTesting.h"

namespace {

// Through the entry points at the given level (-1: the selected one) and order.
void ourForwardInverse(benchmark::State& state, int32_t level, int32_t order) {
  if (level < 0) fftSelectCpuLevel();
  else nrv::fft::forceCpuLevel(level);
  state.SetLabel("level " + std::to_string(fftGetCpuLevel()));
  int32_t sb, ib, wb;
  fftRealGetSize(order, 8, 1, &sb, &ib, &wb);
  std::vector<unsigned char> spec(sb), init(ib), work(wb);
  FftRealSpec* s = nullptr;
  fftRealInit(&s, order, 8, 1, spec.data(), ib ? init.data() : nullptr);
  const size_t n = size_t{1} << order;
  std::vector<double> x(n + 8);
  double* buf = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(x.data()) + 63) & ~uintptr_t{63});
  for (size_t i = 0; i < n; ++i) buf[i] = 1.0 / (1 + i);
  const double scale = 1.0 / static_cast<double>(n);
  for (auto _ : state) {
    fftRealForward(buf, buf, s, wb ? work.data() : nullptr);
    fftRealInverse(buf, buf, s, wb ? work.data() : nullptr);
    buf[0] *= scale;  // keeps the values bounded across iterations
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  nrv::fft::forceCpuLevel(0);
}
int32_t orderArg(const benchmark::State& state, int i) { return static_cast<int32_t>(state.range(i)); }
void BM_SelectedLevelForwardInverse(benchmark::State& state) { ourForwardInverse(state, -1, orderArg(state, 0)); }
void BM_Level0ForwardInverse(benchmark::State& state) { ourForwardInverse(state, 0, orderArg(state, 0)); }
void BM_Level2ForwardInverse(benchmark::State& state) { ourForwardInverse(state, 2, orderArg(state, 0)); }
void BM_Level3ForwardInverse(benchmark::State& state) { ourForwardInverse(state, 3, orderArg(state, 0)); }
/// Arguments (level, order).
void BM_LevelForwardInverse(benchmark::State& state) {
  ourForwardInverse(state, static_cast<int32_t>(state.range(0)), orderArg(state, 1));
}

void fftwForwardInverse(benchmark::State& state, unsigned flags) {
  const int n = 1 << state.range(0);
  double* in = fftw_alloc_real(n);
  fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
  fftw_plan f = fftw_plan_dft_r2c_1d(n, in, out, flags);
  fftw_plan b = fftw_plan_dft_c2r_1d(n, out, in, flags);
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
void BM_FftwEstimate(benchmark::State& state) { fftwForwardInverse(state, FFTW_ESTIMATE); }
void BM_FftwMeasure(benchmark::State& state) { fftwForwardInverse(state, FFTW_MEASURE); }

// Interleaved per order so that the peers run under the same machine load.
void registerAll() {
  for (int order = 6; order <= 18; ++order) {
    benchmark::RegisterBenchmark("BM_SelectedLevelForwardInverse", BM_SelectedLevelForwardInverse)->Arg(order);
    benchmark::RegisterBenchmark("BM_FftwMeasure", BM_FftwMeasure)->Arg(order);
    benchmark::RegisterBenchmark("BM_Level0ForwardInverse", BM_Level0ForwardInverse)->Arg(order);
    if (order >= 7 && order <= 15 && nrv::fft::hardwareRunsLevel(3)) {
      benchmark::RegisterBenchmark("BM_Level2ForwardInverse", BM_Level2ForwardInverse)->Arg(order);
      benchmark::RegisterBenchmark("BM_Level3ForwardInverse", BM_Level3ForwardInverse)->Arg(order);
    }
    benchmark::RegisterBenchmark("BM_FftwEstimate", BM_FftwEstimate)->Arg(order);
  }
}
/// FFTW beside the level table, argument (order): FFTW_MEASURE, at order 24
/// FFTW_ESTIMATE (measuring that plan takes minutes).
void BM_LevelTableFftw(benchmark::State& state) {
  const bool measure = state.range(0) < 24;
  state.SetLabel(measure ? "measure" : "estimate");
  fftwForwardInverse(state, measure ? FFTW_MEASURE : FFTW_ESTIMATE);
}

void registerLevelTable() {
  for (int order : {8, 12, 16, 20, 24}) {
    for (int32_t level = 0; level < nrv::fft::kLevelCount; ++level)
      if (nrv::fft::hardwareRunsLevel(level))
        benchmark::RegisterBenchmark("BM_LevelForwardInverse", BM_LevelForwardInverse)
            ->Args({level, order})
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LevelTableFftw", BM_LevelTableFftw)
        ->Arg(order)
        ->Unit(benchmark::kMicrosecond);
  }
}
const bool gRegistered = (registerAll(), registerLevelTable(), true);

}  // namespace
