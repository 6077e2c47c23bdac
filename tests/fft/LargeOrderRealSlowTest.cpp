// Real transforms of orders 24 to 28 at levels 5 and 6 against FFTW (slow):
// the recursing orders 27 and 28 included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LargeOrderLimits.h"
#include "LargeOrderOracle.h"

namespace {

// Order 27 (the first recursing order) runs by default in the optimized
// tree; order 28 needs several GiB more, so it runs only with
// LMX_FFT_MAX_ORDER=28. The sanitizer tree stops at order 25, within its
// resident budget (LargeOrderLimits.h); LMX_FFT_MAX_ORDER=27 runs the
// recursing order there too, on a machine with the memory for it.
int32_t maxOrder() { return fft_test::lastOrder(27, 25, 24, 28); }

TEST(LargeOrderRealSlow, LargestOrdersMatchFftwBothWays) {
  for (int32_t order = 24; order <= maxOrder(); ++order)
    large_test::checkAgainstFftw(order, 8, large_test::avxLevels());
  fft_test::expectWithinResidentBudget();
}

}  // namespace

namespace {

// Order 28 (complex order 27, one recursion depth with blocks of 2^15) on a
// signal of known spectrum, so that no second 2 GiB oracle is needed:
// x[j] = cos(2 pi a j / n) + 0.5 sin(2 pi b j / n) + [j = j0] has
// X[a] = n/2, X[b] = -i n/4 and e^(-2 pi i j0 k / n) added at every k.
TEST(LargeOrderRealSlow, OrderTwentyEightMatchesTheKnownSpectrumAndRoundTrips) {
  if (maxOrder() < 28)
    GTEST_SKIP() << "order 28 runs with LMX_FFT_MAX_ORDER=28";
  const int32_t order = 28;
  const size_t n = size_t{1} << order;
  const size_t a = 12345, b = 987654, j0 = 77;
  const double pi = 3.141592653589793;
  for (int32_t level : large_test::avxLevels()) {
    large_test::AtLevel at(level);
    SCOPED_TRACE(level);
    large_test::EntrySetup s(order, 8);
    std::vector<double> y(n);
    for (size_t j = 0; j < n; ++j)
      y[j] = std::cos(2 * pi * static_cast<double>((a * j) % n) / n) +
             0.5 * std::sin(2 * pi * static_cast<double>((b * j) % n) / n) + (j == j0 ? 1.0 : 0.0);
    ASSERT_EQ(fftRealForward(y.data(), y.data(), s.record, s.work.data()), 0);
    long double num = 0, den = 0;
    auto acc = [&](double got, long double want) {
      num += (got - want) * (got - want);
      den += want * want;
    };
    const long double pl = 3.141592653589793238462643383279502884L;
    acc(y[0], 1.0L);
    acc(y[1], (j0 & 1) ? -1.0L : 1.0L);
    for (size_t k = 1; k < n / 2; ++k) {
      const long double ang = -2 * pl * static_cast<long double>((j0 * k) % n) / n;
      long double re = cosl(ang), im = sinl(ang);
      if (k == a) re += static_cast<long double>(n) / 2;
      if (k == b) im -= static_cast<long double>(n) / 4;
      acc(y[2 * k], re);
      acc(y[2 * k + 1], im);
    }
    EXPECT_LT(static_cast<double>(std::sqrt(num / den)), 1e-12);
    ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, s.work.data()), 0);
    num = den = 0;
    for (size_t j = 0; j < n; ++j) {
      const long double want = (std::cos(2 * pi * static_cast<double>((a * j) % n) / n) +
                                0.5 * std::sin(2 * pi * static_cast<double>((b * j) % n) / n) +
                                (j == j0 ? 1.0 : 0.0)) * static_cast<long double>(n);
      acc(y[j], want);
    }
    EXPECT_LT(static_cast<double>(std::sqrt(num / den)), 1e-12);
  }
}

}  // namespace
