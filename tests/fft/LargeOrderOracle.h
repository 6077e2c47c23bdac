#pragma once
// Shared pieces of the large-order tests: the AVX levels this machine runs,
// a forced level, setups through the entry points and the FFTW oracle.
#include <gtest/gtest.h>

#include <fftw3.h>

#include "FftTestUtil.h"

namespace large_test {

inline std::vector<int32_t> avxLevels() {
  std::vector<int32_t> out;
  for (int32_t l : {5, 6})
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back(l);
  return out;
}

/// The entry points at one forced level, reset to level 0 afterwards.
struct AtLevel {
  explicit AtLevel(int32_t l) { nrv::fft::forceCpuLevel(l); }
  ~AtLevel() { nrv::fft::forceCpuLevel(0); }
};

/// A setup made through the entry points.
struct EntrySetup {
  std::vector<unsigned char> spec, init, work;
  FftRealSpec* record = nullptr;
  EntrySetup(int32_t order, int32_t flag) {
    int32_t sb = 0, ib = 0, wb = 0;
    EXPECT_EQ(fftRealGetSize(order, flag, 1, &sb, &ib, &wb), 0);
    spec.resize(static_cast<size_t>(sb));
    init.resize(static_cast<size_t>(ib));
    work.resize(static_cast<size_t>(wb));
    EXPECT_EQ(fftRealInit(&record, order, flag, 1, spec.data(), ib ? init.data() : nullptr), 0);
    std::vector<unsigned char>().swap(init);  // scratch of the set-up only
  }
};

/// Unscaled packed spectrum of x by FFTW.
inline std::vector<double> fftwForward(const std::vector<double>& x) {
  const size_t n = x.size();
  // FFTW's out-of-place real forward transforms keep their input
  // (FFTW_PRESERVE_INPUT is their default) and FFTW_ESTIMATE plans without
  // touching the arrays, so x serves as the input without a copy.
  std::vector<double> out(n + 2);
  fftw_plan p = fftw_plan_dft_r2c_1d(static_cast<int>(n), const_cast<double*>(x.data()),
                                     reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  // Packed in place: bin n/2's real part moves to slot 1, the rest stays.
  out[1] = out[n];
  out.resize(n);
  return out;
}

/// Unscaled inverse of a packed spectrum by FFTW.
inline std::vector<double> fftwInverse(const std::vector<double>& packed) {
  const size_t n = packed.size();
  std::vector<double> in(n + 2, 0.0), out(n);
  in[0] = packed[0];
  in[n] = packed[1];
  for (size_t i = 2; i < n; ++i) in[i] = packed[i];
  fftw_plan p = fftw_plan_dft_c2r_1d(static_cast<int>(n), reinterpret_cast<fftw_complex*>(in.data()), out.data(),
                                     FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return out;
}

/// Forward and inverse of one order at each of levels, out of place and in
/// place, against FFTW. The signals and FFTW's answers do not depend on the
/// level and cost most of a large order's time (generating, allocating,
/// FFTW itself): they are made once for all levels, and each pass holds
/// three arrays at a time, as a pass at one level does.
inline void checkAgainstFftw(int32_t order, int32_t flag, const std::vector<int32_t>& levels) {
  const size_t n = size_t{1} << order;
  {
    // Scoped: the forward pass's arrays go before the inverse pass's come.
    const std::vector<double> x = fft_test::randomSignal(n, 500u + static_cast<uint32_t>(order));
    const std::vector<double> want = fftwForward(x);
    std::vector<double> X(n);
    for (int32_t level : levels) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order << " forward");
      AtLevel at(level);
      EntrySetup s(order, flag);
      ASSERT_EQ(fftRealForward(x.data(), X.data(), s.record, s.work.data()), 0);
      EXPECT_LT(fft_test::relativeError(X, want), 2e-15 * order);
    }
  }
  const std::vector<double> spectrum = fft_test::randomSignal(n, 900u + static_cast<uint32_t>(order));
  const std::vector<double> expected = fftwInverse(spectrum);
  std::vector<double> y(n);
  for (int32_t level : levels) {
    SCOPED_TRACE(testing::Message() << "level " << level << " order " << order << " inverse");
    AtLevel at(level);
    EntrySetup s(order, flag);
    y = spectrum; // in place: each level starts from the spectrum
    ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, s.work.data()), 0);
    EXPECT_LT(fft_test::relativeError(y, expected), 2e-15 * order);
  }
}

}  // namespace large_test
