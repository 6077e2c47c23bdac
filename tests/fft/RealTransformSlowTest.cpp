// Level-0 real transforms of the largest orders against FFTW (slow).
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cstdlib>

#include "FftTestUtil.h"
#include "LargeOrderLimits.h"

namespace {

// Orders 26 and 27 hold 1.5 and 3 GiB of arrays: the optimized tree runs
// them, the sanitizer tree stops at 25 (LargeOrderLimits.h).
int32_t maxOrder() { return fft_test::lastOrder(27, 25, 22, 27); }

TEST(RealTransformLevel0Slow, LargestOrdersMatchFftwAndRoundTrip) {
  const auto& api = nrv::fft::levelApi(0);
  for (int32_t order = 22; order <= maxOrder(); ++order) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    fft_test::Setup s = fft_test::makeSetup(api, order, 8);
    ASSERT_EQ(s.status, 0);
    const std::vector<double> x = fft_test::randomSignal(n, 77);
    std::vector<double> y(x);
    ASSERT_EQ(api.realForward(y.data(), y.data(), s.record, s.work.data()), 0);
    {
      // The real forward transform out of place keeps its input (FFTW's
      // default for it), and FFTW_ESTIMATE plans without touching the
      // arrays: x itself is the input, no copy of it is needed.
      auto* out = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)));
      fftw_plan p = fftw_plan_dft_r2c_1d(static_cast<int>(n), const_cast<double*>(x.data()), out, FFTW_ESTIMATE);
      fftw_execute(p);
      long double num = 0, den = 0;
      auto acc = [&](double a, double b) { num += (long double)(a - b) * (a - b); den += (long double)b * b; };
      acc(y[0], out[0][0]);
      acc(y[1], out[n / 2][0]);
      for (size_t k = 1; k < n / 2; ++k) { acc(y[2 * k], out[k][0]); acc(y[2 * k + 1], out[k][1]); }
      EXPECT_LT(std::sqrt(num / den), 1e-13);
      fftw_destroy_plan(p);
      fftw_free(out);
    }
    ASSERT_EQ(api.realInverse(y.data(), y.data(), s.record, s.work.data()), 0);
    long double num = 0, den = 0;
    for (size_t i = 0; i < n; ++i) {
      const long double e = static_cast<long double>(x[i]) * n;
      num += (y[i] - e) * (y[i] - e);
      den += e * e;
    }
    EXPECT_LT(std::sqrt(num / den), 1e-13);
  }
  fft_test::expectWithinResidentBudget();
}

}  // namespace

namespace {

// Level 3 splits twice for complex orders 25 and 26: three column-group
// tables, and the reported sizes still hold the whole record.
TEST(SetupLevelsSlow, LevelThreeRecursesToDepthTwo) {
  const auto& api = nrv::fft::levelApi(3);
  fft_test::Setup s = fft_test::makeSetup(api, 26, 8);
  ASSERT_EQ(s.status, 0);
  const FftRealSpec* r = s.record;
  EXPECT_NE(r->twist[0], nullptr);
  EXPECT_NE(r->twist[1], nullptr);
  EXPECT_NE(r->twist[2], nullptr);
  EXPECT_LT(reinterpret_cast<const void*>(r->radixTwiddles), reinterpret_cast<const void*>(r->twist[2]));
  EXPECT_LT(reinterpret_cast<const void*>(r->twist[2]), reinterpret_cast<const void*>(r->twist[1]));
  EXPECT_LT(reinterpret_cast<const void*>(r->twist[1]), reinterpret_cast<const void*>(r->twist[0]));
  EXPECT_EQ(r->innerRadix[0], nullptr);
  EXPECT_EQ(r->workBytes, 65536);
  const auto* end = reinterpret_cast<const unsigned char*>(r->inverseRecombine) + 16 * (512 + (1 << 26) / 2048);
  EXPECT_LE(end, s.spec.data() + s.spec.size());
  fft_test::expectWithinResidentBudget();
}

}  // namespace
