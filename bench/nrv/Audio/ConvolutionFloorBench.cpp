// The floor under the equalizer's convolver: a uniformly partitioned
// double-precision convolution of the same 575 default taps at the same
// latency (partitions of 128 samples, transforms of 256), written directly
// on FFTW (FFTW_MEASURE plans) with the product pass in AVX2/FMA, beside the convolver the module runs
// (CVendrelPartitionedFir, first partition 128) on the same input, one
// channel, host blocks of 64, 512 and 4096 samples. Counter "s/sample":
// thread CPU time per sample. Run with --benchmark_enable_random_interleaving
// and repetitions to spread the machine's load.
#include "Audio/Vendrel/CDSPFIREQ.h"
#include "Audio/Vendrel/CVendrelPartitionedFir.h"

#include <Fft.h>
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kPartition = 128;
constexpr int kTransform = 2 * kPartition;
constexpr int kBins = kPartition + 1;
// Bins padded to whole vectors of four.
constexpr int kPaddedBins = (kBins + 3) / 4 * 4;
// Partitions of the longest filter the floor takes (575 taps need 5).
constexpr int kMaxParts = 16;

std::vector<double> defaultTaps() {
  // The module's default design: 12 ms at 48 kHz, 64 grid points.
  nrv::CDSPFIREQ* eq = nrv::CDSPFIREQ::getInstance(48000, 576, 64, 20, 20000, true);
  std::vector<double> gains(64), taps(std::size_t(eq->tapCount()));
  for (int k = 0; k < 64; ++k)
    gains[std::size_t(k)] = std::exp(0.11512925464970228 * 6.0 * std::sin(0.2 * k));
  eq->build(gains.data(), taps.data(), false, 0);
  nrv::CDSPFIREQ::releaseInstance(eq);
  return taps;
}

std::vector<double> signal(std::size_t n) {
  std::vector<double> x(n);
  unsigned s = 1;
  for (double& v : x) {
    s = s * 1664525u + 1013904223u;
    v = double(s >> 8) / double(1u << 24) - 0.5;
  }
  return x;
}

/// acc = the sum over the partitions of x[p] * h[p], interleaved complex
/// arrays of kBins (re, im pairs), two bins a step, the sums kept in
/// registers across the partitions; hs[p] holds h[p] with each pair's parts
/// exchanged, so a step is two fused multiply-adds and no shuffle of h.
__attribute__((target("avx2,fma"))) void productPass(double* acc, const double* const* x, const double* const* h,
                                                     const double* const* hs, int parts) {
  int k = 0;
  for (; k + 2 <= kBins; k += 2) {
    __m256d a = _mm256_setzero_pd(), b = a;
    for (int p = 0; p < parts; ++p) {
      const __m256d v = _mm256_load_pd(x[p] + 2 * k);
      a = _mm256_fmadd_pd(_mm256_movedup_pd(v), _mm256_load_pd(h[p] + 2 * k), a);
      b = _mm256_fmadd_pd(_mm256_permute_pd(v, 0xF), _mm256_load_pd(hs[p] + 2 * k), b);
    }
    // (re re' - im im', re im' + im re') per bin.
    _mm256_store_pd(acc + 2 * k, _mm256_addsub_pd(a, b));
  }
  for (; k < kBins; ++k) {
    double re = 0.0, im = 0.0;
    for (int p = 0; p < parts; ++p) {
      const double xr = x[p][2 * k], xi = x[p][2 * k + 1], hr = h[p][2 * k], hi = h[p][2 * k + 1];
      re += xr * hr - xi * hi;
      im += xr * hi + xi * hr;
    }
    acc[2 * k] = re;
    acc[2 * k + 1] = im;
  }
}

/// Aligned storage from FFTW's allocator.
struct Doubles {
  double* p;
  explicit Doubles(std::size_t n) : p(static_cast<double*>(fftw_malloc(n * sizeof(double)))) {
    std::memset(p, 0, n * sizeof(double));
  }
  ~Doubles() { fftw_free(p); }
  Doubles(const Doubles&) = delete;
  Doubles& operator=(const Doubles&) = delete;
};

/// Overlap-save with a frequency-domain delay line of P input spectra
/// (latency one partition, as the module's convolver at first size 128),
/// on FFTW's interleaved real-to-complex plans and the product pass on
/// interleaved pairs.
class FftwInterleavedConvolver {
public:
  explicit FftwInterleavedConvolver(const std::vector<double>& taps)
      : mParts(std::min(kMaxParts, int((taps.size() + kPartition - 1) / kPartition))), mWindow(kTransform),
        mTime(kTransform), mFilter(std::size_t(mParts) * 2 * kPaddedBins),
        mSwapped(std::size_t(mParts) * 2 * kPaddedBins), mInput(std::size_t(mParts) * 2 * kPaddedBins),
        mAcc(2 * kPaddedBins), mOutput(kPartition) {
    auto* spectrum = reinterpret_cast<fftw_complex*>(mAcc.p);
    mForward = fftw_plan_dft_r2c_1d(kTransform, mTime.p, spectrum, FFTW_MEASURE);
    mInverse = fftw_plan_dft_c2r_1d(kTransform, spectrum, mTime.p, FFTW_MEASURE);
    for (int p = 0; p < mParts; ++p) {
      std::memset(mTime.p, 0, sizeof(double) * kTransform);
      for (int i = 0; i < kPartition; ++i) {
        const std::size_t t = std::size_t(p * kPartition + i);
        mTime.p[i] = t < taps.size() ? taps[t] / kTransform : 0.0;
      }
      double* h = mFilter.p + p * 2 * kPaddedBins;
      fftw_execute_dft_r2c(mForward, mTime.p, reinterpret_cast<fftw_complex*>(h));
      for (int k = 0; k < kBins; ++k) {
        mSwapped.p[p * 2 * kPaddedBins + 2 * k] = h[2 * k + 1];
        mSwapped.p[p * 2 * kPaddedBins + 2 * k + 1] = h[2 * k];
      }
    }
  }
  ~FftwInterleavedConvolver() {
    fftw_destroy_plan(mForward);
    fftw_destroy_plan(mInverse);
  }

  void process(const double* in, double* out, int n) {
    while (n > 0) {
      const int c = n < kPartition - mFill ? n : kPartition - mFill;
      std::memcpy(mWindow.p + kPartition + mFill, in, sizeof(double) * std::size_t(c));
      std::memcpy(out, mOutput.p + mFill, sizeof(double) * std::size_t(c));
      mFill += c;
      in += c;
      out += c;
      n -= c;
      if (mFill == kPartition) {
        partition();
        mFill = 0;
      }
    }
  }

private:
  void partition() {
    mNewest = mNewest == 0 ? mParts - 1 : mNewest - 1;
    fftw_execute_dft_r2c(mForward, mWindow.p, reinterpret_cast<fftw_complex*>(mInput.p + mNewest * 2 * kPaddedBins));
    const double* x[kMaxParts];
    const double* h[kMaxParts];
    const double* hs[kMaxParts];
    for (int p = 0, j = mNewest; p < mParts; ++p, j = j + 1 == mParts ? 0 : j + 1) {
      x[p] = mInput.p + j * 2 * kPaddedBins;
      h[p] = mFilter.p + p * 2 * kPaddedBins;
      hs[p] = mSwapped.p + p * 2 * kPaddedBins;
    }
    productPass(mAcc.p, x, h, hs, mParts);
    fftw_execute_dft_c2r(mInverse, reinterpret_cast<fftw_complex*>(mAcc.p), mTime.p);
    std::memcpy(mOutput.p, mTime.p + kPartition, sizeof(double) * kPartition);
    std::memcpy(mWindow.p, mWindow.p + kPartition, sizeof(double) * kPartition);
  }

  int mParts;
  Doubles mWindow, mTime, mFilter, mSwapped, mInput, mAcc, mOutput;
  fftw_plan mForward = nullptr, mInverse = nullptr;
  int mFill = 0, mNewest = 0;
};

/// The largest difference between a convolver's output and the direct sum
/// of the taps over the input delayed by one partition (counter
/// "max_error"): a floor that computes something else would be no floor.
template <class Convolver> double maxError(Convolver& convolver, const std::vector<double>& taps) {
  const auto x = signal(4096);
  std::vector<double> y(x.size());
  convolver.process(x.data(), y.data(), int(x.size()));
  double worst = 0.0;
  for (std::size_t t = 2048; t < x.size(); ++t) {
    double sum = 0.0;
    for (std::size_t k = 0; k < taps.size(); ++k)
      sum += taps[k] * x[t - kPartition - k];
    worst = std::fmax(worst, std::fabs(sum - y[t]));
  }
  return worst;
}

template <class Convolver> void run(benchmark::State& state, Convolver& convolver) {
  const int block = int(state.range(0));
  const auto in = signal(std::size_t(block) * 16);
  std::vector<double> out(static_cast<std::size_t>(block));
  std::size_t pos = 0;
  for (int i = 0; i < 64; ++i) {
    convolver.process(in.data() + pos, out.data(), block);
    pos = (pos + std::size_t(block)) % in.size();
  }
  for (auto _ : state) {
    convolver.process(in.data() + pos, out.data(), block);
    benchmark::DoNotOptimize(out.data());
    pos = (pos + std::size_t(block)) % in.size();
  }
  state.counters["s/sample"] =
      benchmark::Counter(double(state.iterations()) * block, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FloorFftwInterleaved(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    state.SkipWithError("no AVX2+FMA");
    return;
  }
  const auto taps = defaultTaps();
  FftwInterleavedConvolver check(taps), convolver(taps);
  state.counters["max_error"] = maxError(check, taps);
  run(state, convolver);
}

void BM_ModuleConvolver(benchmark::State& state) {
  fftSelectCpuLevel();
  const auto taps = defaultTaps();
  nrv::CVendrelPartitionedFir check(nrv::CVendrelBlockSource::heap(), kPartition, taps.data(),
                                    std::int32_t(taps.size()));
  nrv::CVendrelPartitionedFir fir(nrv::CVendrelBlockSource::heap(), kPartition, taps.data(), std::int32_t(taps.size()));
  state.counters["max_error"] = maxError(check, taps);
  state.counters["segments"] = fir.segmentCount();
  run(state, fir);
}

} // namespace

BENCHMARK(BM_FloorFftwInterleaved)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_ModuleConvolver)->Arg(64)->Arg(512)->Arg(4096);
