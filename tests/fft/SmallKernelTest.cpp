// The straight-line kernels of every level (real orders 0 to 6, and 0 to 7
// at levels 5 and 6): the long-double
// DFT, a golden table of exact values, in place and alignment, the scaled
// forms at s = 1 and s = 0, and the bit identities between levels.
#include <gtest/gtest.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::LevelApi;
using nrv::fft::levelApi;

std::vector<int32_t> avxLevels() {
  std::vector<int32_t> out;
  for (int32_t l : {5, 6})
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back(l);
  return out;
}

/// Every level this machine runs, with the last order of its straight-line path.
struct LevelRange {
  int32_t level, last;
};
std::vector<LevelRange> smallLevels() {
  std::vector<LevelRange> out;
  for (int32_t l = 0; l < nrv::fft::kLevelCount; ++l)
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back({l, l >= 5 ? 7 : 6});
  return out;
}

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::vector<double> forward(const LevelApi& api, fft_test::Setup& s, const std::vector<double>& x) {
  std::vector<double> y(x.size());
  EXPECT_EQ(api.realForward(x.data(), y.data(), s.record, s.work.empty() ? nullptr : s.work.data()), 0);
  return y;
}
std::vector<double> inverse(const LevelApi& api, fft_test::Setup& s, const std::vector<double>& x) {
  std::vector<double> y(x.size());
  EXPECT_EQ(api.realInverse(x.data(), y.data(), s.record, s.work.empty() ? nullptr : s.work.data()), 0);
  return y;
}

/// The unnormalised Hermitian inverse of a packed spectrum, in long double.
std::vector<long double> referenceInverse(const std::vector<double>& X) {
  const size_t n = X.size();
  std::vector<long double> out(n);
  const long double pi = 3.141592653589793238462643383279502884L;
  for (size_t j = 0; j < n; ++j) {
    long double v = X[0];
    if (n > 1) v += (j % 2 ? -1.0L : 1.0L) * X[1];
    for (size_t k = 1; k < n / 2; ++k)
      v += 2 * (X[2 * k] * cosl(2 * pi * j * k / n) - X[2 * k + 1] * sinl(2 * pi * j * k / n));
    out[j] = v;
  }
  return out;
}

TEST(SmallKernels, MatchLongDoubleDftBothWays) {
  for (const LevelRange& lr : smallLevels()) {
    const int32_t level = lr.level;
    const LevelApi& api = levelApi(level);
    for (int32_t order = 0; order <= lr.last; ++order) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      fft_test::Setup s = fft_test::makeSetup(api, order, 8);
      ASSERT_EQ(s.status, 0);
      const std::vector<double> x = fft_test::randomSignal(n, 17u + static_cast<uint32_t>(order));
      EXPECT_LT(fft_test::relativeError(forward(api, s, x), fft_test::referenceSpectrum(x)), 4e-16 * (order + 1));
      EXPECT_LT(fft_test::relativeError(inverse(api, s, x), referenceInverse(x)), 4e-16 * (order + 1));
    }
  }
}

TEST(SmallKernels, GoldenExactValues) {
  // Impulse at 0, a constant, (-1)^j: exact at every order and level (the
  // level-6 16-point kernel leaves rounding residues for a constant in bins 2
  // and 6, so its constant row is checked to rounding only).
  for (const LevelRange& lr : smallLevels()) {
    const int32_t level = lr.level;
    const LevelApi& api = levelApi(level);
    for (int32_t order = 1; order <= lr.last; ++order) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      fft_test::Setup s = fft_test::makeSetup(api, order, 8);
      std::vector<double> impulse(n, 0.0), constant(n, 0.75), alternating(n);
      impulse[0] = 1.0;
      for (size_t j = 0; j < n; ++j) alternating[j] = j % 2 ? -1.0 : 1.0;
      const std::vector<double> I = forward(api, s, impulse), C = forward(api, s, constant),
                                A = forward(api, s, alternating);
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(I[i], (i < 2 || i % 2 == 0) ? 1.0 : 0.0) << i;
        ASSERT_EQ(A[i], i == 1 ? static_cast<double>(n) : 0.0) << i;
        const double expect = i == 0 ? 0.75 * n : 0.0;
        if (level == 6 && order == 4) {
          ASSERT_NEAR(C[i], expect, 1e-14) << i;
        } else {
          ASSERT_EQ(C[i], expect) << i;
        }
      }
      // The inverse of the DC spectrum is n ones, of the Nyquist one (-1)^j.
      std::vector<double> dc(n, 0.0), nyquist(n, 0.0);
      dc[0] = 1.0;
      nyquist[1] = 1.0;
      const std::vector<double> d = inverse(api, s, dc), q = inverse(api, s, nyquist);
      for (size_t j = 0; j < n; ++j) {
        ASSERT_EQ(d[j], 1.0) << j;
        ASSERT_EQ(q[j], j % 2 ? -1.0 : 1.0) << j;
      }
    }
  }
  // Impulse at 1: bin 1 carries the kernels' constants bit for bit.
  struct Case { int32_t order; uint64_t re, im; };
  const Case cases[] = {
      {2, 0x0000000000000000, 0xBFF0000000000000},  // (0, -1)
      {3, 0x3FE6A09E667F3BCD, 0xBFE6A09E667F3BCD},  // (sqrt 1/2, -sqrt 1/2)
      {4, 0x3FED906BCF328D46, 0xBFD87DE2A6AEA963},  // (cos pi/8, -sin pi/8)
      {5, 0x3FEF6297CFF75CB0, 0xBFC8F8B83C69A60A},  // (cos pi/16, -sin pi/16), the latter one ulp low
  };
  for (const LevelRange& lr : smallLevels())
    for (const Case& c : cases) {
      const int32_t level = lr.level;
      if (c.order == 5 && level >= 5) continue;  // a complex kernel and the recombination there
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << c.order);
      const LevelApi& api = levelApi(level);
      fft_test::Setup s = fft_test::makeSetup(api, c.order, 8);
      std::vector<double> x(size_t{1} << c.order, 0.0);
      x[1] = 1.0;
      const std::vector<double> X = forward(api, s, x);
      EXPECT_EQ(bits(X[2]), c.re);
      EXPECT_EQ(bits(X[3]), c.im);
    }
}

TEST(SmallKernels, InPlaceAlignmentAndScaledForms) {
  for (const LevelRange& lr : smallLevels()) {
    const int32_t level = lr.level;
    const LevelApi& api = levelApi(level);
    for (int32_t order = 0; order <= lr.last; ++order) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      fft_test::Setup plain = fft_test::makeSetup(api, order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 3);
      const std::vector<double> F = forward(api, plain, x), B = inverse(api, plain, x);
      // In place, and every 8-byte offset of source and destination.
      for (size_t shift : {0, 1, 2, 3}) {
        std::vector<double> buf(n + 4);
        std::copy(x.begin(), x.end(), buf.begin() + static_cast<ptrdiff_t>(shift));
        double* p = buf.data() + shift;
        ASSERT_EQ(api.realForward(p, p, plain.record, nullptr), 0);
        EXPECT_TRUE(sameBits(std::vector<double>(p, p + n), F)) << shift;
        std::copy(x.begin(), x.end(), p);
        ASSERT_EQ(api.realInverse(p, p, plain.record, nullptr), 0);
        EXPECT_TRUE(sameBits(std::vector<double>(p, p + n), B)) << shift;
      }
      // Scaled forms: factor 1 gives the plain bits, factor 0 zeros.
      fft_test::Setup both = fft_test::makeSetup(api, order, 4);
      both.record->factor = 1.0;
      EXPECT_TRUE(sameBits(forward(api, both, x), F));
      EXPECT_TRUE(sameBits(inverse(api, both, x), B));
      both.record->factor = 0.0;
      for (double v : forward(api, both, x)) ASSERT_EQ(v, 0.0);
      for (double v : inverse(api, both, x)) ASSERT_EQ(v, 0.0);
      // The real kernels scale their first pass: a power of two scales the
      // plain bits exactly.
      if (order <= 5 && (level < 5 || order <= 4)) {
        both.record->factor = 0.125;
        std::vector<double> F8(F), B8(B);
        for (auto& v : F8) v *= 0.125;
        for (auto& v : B8) v *= 0.125;
        EXPECT_TRUE(sameBits(forward(api, both, x), F8));
        EXPECT_TRUE(sameBits(inverse(api, both, x), B8));
      }
    }
  }
}

TEST(SmallKernels, CrossLevelBitIdentity) {
  if (avxLevels().size() < 2) GTEST_SKIP() << "level 6 needs AVX2 and FMA";
  // Levels 5 and 6 share the real kernels of 1 to 8 points and the inverse
  // real kernels; the 16-point forward and the complex kernels differ by
  // rounding only.
  for (int32_t order = 0; order <= 7; ++order) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    for (int32_t flag : {8, 4}) {
      fft_test::Setup s5 = fft_test::makeSetup(levelApi(5), order, flag);
      fft_test::Setup s6 = fft_test::makeSetup(levelApi(6), order, flag);
      const std::vector<double> x = fft_test::randomSignal(n, 77);
      const std::vector<double> f5 = forward(levelApi(5), s5, x), f6 = forward(levelApi(6), s6, x);
      if (order <= 3) {
        EXPECT_TRUE(sameBits(f5, f6));
      } else {
        EXPECT_LT(fft_test::relativeError(f5, f6), 1e-15);
      }
      if (order <= 4) {
        EXPECT_TRUE(sameBits(inverse(levelApi(5), s5, x), inverse(levelApi(6), s6, x)));
      }
    }
  }
}

TEST(SmallKernels, RealKernelsAreOneFamilyAcrossLevels) {
  // Levels 0 to 4 give the same bits at orders 0 to 5 and level 5 the same at
  // orders 0 to 4, forward and inverse, plain and scaled.
  for (const LevelRange& lr : smallLevels()) {
    const int32_t level = lr.level;
    if (level == 0 || level == 6) continue;
    for (int32_t order = 0; order <= (level == 5 ? 4 : 5); ++order)
      for (int32_t flag : {8, 4}) {
        SCOPED_TRACE(testing::Message() << "level " << level << " order " << order << " flag " << flag);
        const size_t n = size_t{1} << order;
        fft_test::Setup s0 = fft_test::makeSetup(levelApi(0), order, flag);
        fft_test::Setup sl = fft_test::makeSetup(levelApi(level), order, flag);
        const std::vector<double> x = fft_test::randomSignal(n, 31);
        EXPECT_TRUE(sameBits(forward(levelApi(0), s0, x), forward(levelApi(level), sl, x)));
        EXPECT_TRUE(sameBits(inverse(levelApi(0), s0, x), inverse(levelApi(level), sl, x)));
      }
  }
}

TEST(SmallKernels, LevelsOneTwoAndFourShareTheOrderSixKernels) {
  for (int32_t flag : {8, 4}) {
    SCOPED_TRACE(flag);
    const std::vector<double> x = fft_test::randomSignal(64, 8);
    fft_test::Setup s1 = fft_test::makeSetup(levelApi(1), 6, flag);
    const std::vector<double> f1 = forward(levelApi(1), s1, x), b1 = inverse(levelApi(1), s1, x);
    for (int32_t level : {2, 4}) {
      if (!nrv::fft::hardwareRunsLevel(level)) continue;
      fft_test::Setup s = fft_test::makeSetup(levelApi(level), 6, flag);
      EXPECT_TRUE(sameBits(forward(levelApi(level), s, x), f1)) << level;
      EXPECT_TRUE(sameBits(inverse(levelApi(level), s, x), b1)) << level;
    }
  }
}

TEST(SmallKernels, LevelsZeroAndThreeShareTheOrderSixInverse) {
  // The scalar 32-point inverse and its pre-processing are one kernel at
  // levels 0 and 3; level 3's split-radix forward differs from level 0's
  // 4 x 8 kernel by rounding only.
  if (!nrv::fft::hardwareRunsLevel(3)) GTEST_SKIP() << "level 3 needs SSSE3 and MOVBE";
  for (int32_t flag : {8, 4, 2}) {
    SCOPED_TRACE(flag);
    fft_test::Setup s0 = fft_test::makeSetup(levelApi(0), 6, flag);
    fft_test::Setup s3 = fft_test::makeSetup(levelApi(3), 6, flag);
    for (uint32_t seed : {5u, 6u, 7u}) {
      const std::vector<double> x = fft_test::randomSignal(64, seed);
      EXPECT_TRUE(sameBits(inverse(levelApi(0), s0, x), inverse(levelApi(3), s3, x))) << seed;
      EXPECT_LT(fft_test::relativeError(forward(levelApi(0), s0, x), forward(levelApi(3), s3, x)), 2e-16 * 7);
    }
  }
}

TEST(SmallKernels, OrderSixInverseOfABinAndItsConjugate) {
  // Bin k0 = 5 set to 1 gives 2 cos(2 pi 5 j/64); set to i, -2 sin: the sign
  // convention of the inverse, at every level with a direct order-6 inverse.
  const long double pi = 3.141592653589793238462643383279502884L;
  for (const LevelRange& lr : smallLevels()) {
    if (lr.level >= 5) continue;
    SCOPED_TRACE(lr.level);
    const LevelApi& api = levelApi(lr.level);
    fft_test::Setup s = fft_test::makeSetup(api, 6, 8);
    std::vector<double> re(64, 0.0), im(64, 0.0);
    re[10] = 1.0;
    im[11] = 1.0;
    const std::vector<double> c = inverse(api, s, re), d = inverse(api, s, im);
    for (int j = 0; j < 64; ++j) {
      ASSERT_NEAR(c[size_t(j)], static_cast<double>(2 * cosl(2 * pi * 5 * j / 64)), 4e-15) << j;
      ASSERT_NEAR(d[size_t(j)], static_cast<double>(-2 * sinl(2 * pi * 5 * j / 64)), 4e-15) << j;
    }
  }
}

}  // namespace
