// Real transforms of levels 1 to 4 above their straight-line orders (the
// 128-bit mid-order and large-order paths of levels 1, 2 and 4, the scalar
// mid and large routes of level 3) through the entry points: the long-double DFT and FFTW both ways at the mode boundaries, in
// place against out of place, alignment, the source, the caller's work
// buffer, scaling once and the out-of-memory path.
#include <gtest/gtest.h>

#include "FftTestUtil.h"
#include "LargeOrderOracle.h"

namespace {

using large_test::AtLevel;
using large_test::EntrySetup;
using nrv::fft::levelApi;

std::vector<int32_t> levelsOneToFour() {
  std::vector<int32_t> out;
  for (int32_t l : {1, 2, 3, 4})
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back(l);
  return out;
}

bool sameBits(const double* a, const double* b, size_t n) { return std::memcmp(a, b, n * sizeof(double)) == 0; }

TEST(LevelsOneToFourReal, EachLevelServesEveryOrderAboveSixItself) {
  for (int32_t level : {1, 2, 4}) {
    SCOPED_TRACE(level);
    const nrv::fft::LevelApi& api = levelApi(level);
    ASSERT_NE(api.realMidForward, nullptr);
    EXPECT_EQ(api.realMidFirstOrder, 7);
    EXPECT_EQ(api.realMidLastOrder, 28);
  }
  // Level 3: the scalar mid orders in the second range, all others in the first.
  EXPECT_EQ(levelApi(3).realFirstOrder, 0);
  EXPECT_EQ(levelApi(3).realLastOrder, 27);
  for (int32_t level : levelsOneToFour()) {
    AtLevel at(level);
    const nrv::fft::LevelApi& api = levelApi(level);
    const auto forward = level == 3 ? api.realForward : api.realMidForward;
    const auto inverse = level == 3 ? api.realInverse : api.realMidInverse;
    for (int32_t order : {7, 16, 18, 20}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 7);
      std::vector<double> viaEntry(n), direct(n);
      ASSERT_EQ(fftRealForward(x.data(), viaEntry.data(), s.record, nullptr), 0);
      ASSERT_EQ(forward(x.data(), direct.data(), s.record, nullptr), 0);
      EXPECT_TRUE(sameBits(viaEntry.data(), direct.data(), n));
      ASSERT_EQ(fftRealInverse(x.data(), viaEntry.data(), s.record, nullptr), 0);
      ASSERT_EQ(inverse(x.data(), direct.data(), s.record, nullptr), 0);
      EXPECT_TRUE(sameBits(viaEntry.data(), direct.data(), n));
    }
  }
}

TEST(LevelsOneToFourReal, SmallerMidOrdersMatchTheLongDoubleDft) {
  for (int32_t level : levelsOneToFour()) {
    AtLevel at(level);
    for (int32_t order = 7; order <= 12; ++order) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 40u + static_cast<uint32_t>(order));
      std::vector<double> X(n);
      ASSERT_EQ(fftRealForward(x.data(), X.data(), s.record, s.work.data()), 0);
      // A few units in the last place per log2 n of the spectrum's size.
      EXPECT_LT(fft_test::relativeError(X, fft_test::referenceSpectrum(x)), 1.2e-16 * order);
    }
  }
}

// 13/14: level 3's last mid order and its first large one (m = 13, the
// radix-2 route); 14/15/16: level 1's last mid orders and its first large one; 17/18: the
// last mid order of levels 2 and 4 and their first large one, level 2's
// two-level recombination; 19: level 4's two-level recombination. The larger
// orders run in the slow test.
TEST(LevelsOneToFourReal, EveryOrderUpToNineteenMatchesFftwBothWays) {
  for (int32_t order = 7; order <= 19; ++order)
    large_test::checkAgainstFftw(order, 8, levelsOneToFour());
}

TEST(LevelsOneToFourReal, InPlaceUnalignedAndOwnWorkGiveSameBits) {
  for (int32_t level : levelsOneToFour()) {
    AtLevel at(level);
    for (int32_t order : {7, 8, 15, 16, 17, 18}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 31u + static_cast<uint32_t>(order));
      std::vector<double> ref(n), refInv(n);
      ASSERT_EQ(fftRealForward(x.data(), ref.data(), s.record, s.work.data()), 0);
      ASSERT_EQ(fftRealInverse(ref.data(), refInv.data(), s.record, s.work.data()), 0);
      struct Case { size_t srcShift, dstShift; bool inPlace, ownWork; };
      for (const Case c : {Case{1, 3, false, false}, Case{0, 0, true, false}, Case{1, 1, true, true},
                           Case{0, 1, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.srcShift << "/" << c.dstShift << "/" << c.inPlace << c.ownWork);
        std::vector<double> sb(n + 8), db(n + 8);
        double* src = sb.data() + c.srcShift;
        double* dst = c.inPlace ? src : db.data() + c.dstShift;
        std::copy(x.begin(), x.end(), src);
        void* work = c.ownWork ? nullptr : s.work.data();
        ASSERT_EQ(fftRealForward(src, dst, s.record, work), 0);
        EXPECT_TRUE(sameBits(ref.data(), dst, n));
        if (!c.inPlace) {
          EXPECT_TRUE(sameBits(x.data(), src, n)) << "source changed";
        }
        std::copy(ref.begin(), ref.end(), src);
        ASSERT_EQ(fftRealInverse(src, dst, s.record, work), 0);
        EXPECT_TRUE(sameBits(refInv.data(), dst, n));
        if (!c.inPlace) {
          EXPECT_TRUE(sameBits(ref.data(), src, n)) << "spectrum changed";
        }
      }
    }
  }
}

TEST(LevelsOneToFourReal, CallerWorkFromItsNext64ByteBoundaryAndUntouchedOutOfPlace) {
  for (int32_t level : levelsOneToFour()) {
    AtLevel at(level);
    for (int32_t order : {10, 19}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      if (s.work.empty()) continue;  // level 3's mid orders need no work area
      ASSERT_GT(s.work.size(), 64u);
      std::vector<unsigned char> wb(s.work.size() + 64, 0x5A);
      unsigned char* base =
          reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(wb.data()) + 63) & ~uintptr_t{63});
      unsigned char* work = base + 8;  // the area then starts at base + 64
      const std::vector<double> x = fft_test::randomSignal(n, 5);
      std::vector<double> y(n), z(n);
      ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, work), 0);
      // In the mid range a distinct destination holds every intermediate value.
      if (order < 15) {
        for (size_t i = 0; i < wb.size(); ++i) ASSERT_EQ(wb[i], 0x5A) << "work byte " << i << " written";
      }
      ASSERT_EQ(fftRealForward(x.data(), z.data(), s.record, nullptr), 0);
      EXPECT_EQ(y, z);
      ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, work), 0);
      for (int i = 8; i < 64; ++i) EXPECT_EQ(base[i], 0x5A) << "byte " << i << " below the boundary";
      const size_t used = static_cast<size_t>(s.record->workBytes);
      for (size_t i = 64 + used; i < wb.size() - static_cast<size_t>(base - wb.data()); ++i)
        ASSERT_EQ(base[i], 0x5A) << "byte " << i << " past the area";
    }
  }
}

TEST(LevelsOneToFourReal, EveryValueIsScaledOnce) {
  for (int32_t level : levelsOneToFour()) {
    AtLevel at(level);
    for (int32_t order : {9, 18}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      {  // Forward 1/n: a constant 1 gives exactly 1 at DC and nothing else.
        EntrySetup s(order, 1);
        std::vector<double> v(n, 1.0);
        ASSERT_EQ(fftRealForward(v.data(), v.data(), s.record, s.work.data()), 0);
        EXPECT_EQ(v[0], 1.0);
        double rest = 0;
        for (size_t i = 1; i < n; ++i) rest = std::max(rest, std::abs(v[i]));
        EXPECT_LT(rest, 1e-13);
      }
      struct Flag { int32_t flag; double forward; };
      for (const Flag f : {Flag{4, 1.0 / std::sqrt(static_cast<double>(n))}, Flag{2, 1.0}}) {
        SCOPED_TRACE(f.flag);
        EntrySetup s(order, f.flag);
        const std::vector<double> x = fft_test::randomSignal(n, 9);
        std::vector<double> y(n);
        ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, s.work.data()), 0);
        std::vector<double> expected = large_test::fftwForward(x);
        for (double& d : expected) d *= f.forward;
        EXPECT_LT(fft_test::relativeError(y, expected), 1e-13);
        ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, s.work.data()), 0);
        EXPECT_LT(fft_test::relativeError(y, x), 1e-13);
      }
    }
  }
}

TEST(LevelsOneToFourReal, FailedWorkAllocationGivesNoMemory) {
  for (int32_t level : levelsOneToFour()) {
    AtLevel at(level);
    for (int32_t order : {8, 19}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      if (s.record->workBytes == 0) continue;  // nothing to allocate (level 3's mid orders)
      const std::vector<double> x = fft_test::randomSignal(n, 3);
      std::vector<double> y(n, 7.0);
      nrv::fft::failNextAllocations(1);
      EXPECT_EQ(fftRealForward(x.data(), y.data(), s.record, nullptr), kFftNoMemory);
      nrv::fft::failNextAllocations(1);
      EXPECT_EQ(fftRealInverse(x.data(), y.data(), s.record, nullptr), kFftNoMemory);
      // With a caller buffer nothing is allocated.
      nrv::fft::failNextAllocations(1);
      EXPECT_EQ(fftRealForward(x.data(), y.data(), s.record, s.work.data()), 0);
      nrv::fft::failNextAllocations(0);
      EXPECT_LT(fft_test::relativeError(y, large_test::fftwForward(x)), 1e-13);
    }
  }
}

}  // namespace

namespace {

// Levels 2 and 4 share the stage rule, the split tables up to complex order
// 16 and the one-table recombination below order 17: the same source on the
// same record layout gives the same bits under either instruction set.
TEST(LevelsOneToFourReal, LevelsTwoAndFourGiveTheSameBitsBelowOrderSeventeen) {
  if (!nrv::fft::hardwareRunsLevel(4)) GTEST_SKIP() << "level 4 needs SSE4.1";
  for (int32_t order : {7, 8, 11, 14, 16}) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    fft_test::Setup s2 = fft_test::makeSetup(levelApi(2), order, 4), s4 = fft_test::makeSetup(levelApi(4), order, 4);
    ASSERT_EQ(s2.status, 0);
    ASSERT_EQ(s4.status, 0);
    const std::vector<double> x = fft_test::randomSignal(n, 21);
    std::vector<double> y2(n), y4(n);
    ASSERT_EQ(levelApi(2).realMidForward(x.data(), y2.data(), s2.record, s2.work.data()), 0);
    ASSERT_EQ(levelApi(4).realMidForward(x.data(), y4.data(), s4.record, s4.work.data()), 0);
    EXPECT_TRUE(sameBits(y2.data(), y4.data(), n));
    ASSERT_EQ(levelApi(2).realMidInverse(x.data(), y2.data(), s2.record, s2.work.data()), 0);
    ASSERT_EQ(levelApi(4).realMidInverse(x.data(), y4.data(), s4.record, s4.work.data()), 0);
    EXPECT_TRUE(sameBits(y2.data(), y4.data(), n));
  }
}

}  // namespace

namespace {

// The middle bin X(n/4) is its own partner in the recombination and takes the
// same steps as every other pair, the partner's result last. The input (x0,
// x1, 0, ...) gives Z[k] = (x0, x1) at every k, so the expected value follows
// from the record's factors of that bin: on the one-table path P = Q = 0
// exactly, and a zero imaginary part comes out +0.0; on the two-level path the
// composed factor is only near (0, -1). Level 3 takes the middle bin aside
// on both of its paths: its imaginary part becomes 0 - Im Z, +0.0 for a zero.
TEST(LevelsOneToFourReal, MiddleBinTakesThePairStepsOnBothRecombinationPaths) {
  struct Case {
    int32_t level, order;
    bool twoLevel;
    double x0, x1;
  };
  const Case cases[] = {{1, 8, false, 1.0, 0.0},  {2, 8, false, 1.0, 0.0}, {4, 16, false, 1.0, 0.0},
                        {1, 17, false, 1.0, 0.0}, {1, 18, true, 0.0, 1.0}, {2, 17, true, 0.0, 1.0},
                        {4, 19, true, 0.0, 1.0},  {3, 8, false, 1.0, 0.0}, {3, 18, true, 1.0, 0.0}};
  for (const Case& c : cases) {
    if (!nrv::fft::hardwareRunsLevel(c.level))
      continue;
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    const size_t n = size_t{1} << c.order;
    const int64_t q = static_cast<int64_t>(n / 4);
    fft_test::Setup s = fft_test::makeSetup(levelApi(c.level), c.order, 8);
    ASSERT_EQ(s.status, 0);
    std::vector<double> x(n, 0.0), X(n);
    x[0] = c.x0;
    x[1] = c.x1;
    const auto forward = c.level == 3 ? levelApi(3).realForward : levelApi(c.level).realMidForward;
    ASSERT_EQ(forward(x.data(), X.data(), s.record, s.work.data()), 0);
    const double* t = s.record->forwardRecombine;
    const double a = c.x0, b = c.x1;
    double re, im;
    if (c.level == 3) {
      re = a;
      im = 0.0 - b;
    } else if (!c.twoLevel) {
      const double P = t[4 * ((q - 1) / 2) + ((q - 1) & 1)], Q = t[4 * ((q - 1) / 2) + 2 + ((q - 1) & 1)];
      const double A = a - a, B = b + b, C = P * B + Q * A, D = Q * B - P * A;
      re = a - C;
      im = D - b;
    } else {
      const int64_t j = (q - 1) & 511;
      const double cb = t[4 * (j / 2) + (j & 1)], sb = t[4 * (j / 2) + 2 + (j & 1)];
      const double* coarse = t + 1024 + 2 * ((q - 1) >> 9);
      const double ca = coarse[0], sa = coarse[1];
      const double h0 = a * 0.5, h1 = b * 0.5;
      const double S = h0 + h0, A = h0 - h0, B = h1 + h1, T = h1 - h1;
      const double cw = ca * cb - sa * sb, sw = sb * ca + cb * sa;
      const double C = B * cw + A * sw, D = B * sw - A * cw;
      re = S - C;
      im = D - T;
    }
    EXPECT_TRUE(sameBits(&X[n / 2], &re, 1)) << X[n / 2] << " against " << re;
    EXPECT_TRUE(sameBits(&X[n / 2 + 1], &im, 1)) << X[n / 2 + 1] << " against " << im;
  }
}

} // namespace

namespace {

// The forward scaling multiplies the complex spectrum, before the DC/Nyquist
// step and the recombination, and in the large orders each row right after
// its block transform, before the column passes. In the mid orders the input
// (x0, x1, 0, ...) has Z[k] = (x0, x1) at every k; in the large orders the
// input (z0, z1, 0, ...) puts z0 and z1 into two rows whose block transforms
// are the constants z0 and z1, all other rows zero. Either way the scaled
// spectrum is bit for bit the unscaled spectrum of the input times s. Odd
// orders under flag 4 have a factor 1/sqrt(n) that is no power of two, so a
// scaling at another step rounds differently.
TEST(LevelsOneToFourReal, ForwardScalingActsOnTheComplexSpectrum) {
  struct Case {
    int32_t level, order, values;
  };
  const Case cases[] = {{1, 9, 2},  {2, 9, 2},  {4, 9, 2},  {3, 9, 2},  {1, 17, 4},
                        {2, 19, 4}, {4, 19, 4}, {3, 15, 4}, {3, 19, 4}, {3, 21, 4}};
  for (const Case& c : cases) {
    if (!nrv::fft::hardwareRunsLevel(c.level))
      continue;
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    const size_t n = size_t{1} << c.order;
    const auto forward = c.level == 3 ? levelApi(3).realForward : levelApi(c.level).realMidForward;
    fft_test::Setup scaled = fft_test::makeSetup(levelApi(c.level), c.order, 4);
    fft_test::Setup plain = fft_test::makeSetup(levelApi(c.level), c.order, 8);
    ASSERT_EQ(scaled.status, 0);
    ASSERT_EQ(plain.status, 0);
    const double s = scaled.record->factor;
    const double values[4] = {0.3, 0.7, -0.45, 0.2};
    std::vector<double> x(n, 0.0), xs(n, 0.0), y(n), expected(n);
    for (int32_t i = 0; i < c.values; ++i) {
      x[i] = values[i];
      xs[i] = s * values[i];
    }
    ASSERT_EQ(forward(x.data(), y.data(), scaled.record, scaled.work.data()), 0);
    ASSERT_EQ(forward(xs.data(), expected.data(), plain.record, plain.work.data()), 0);
    EXPECT_TRUE(sameBits(y.data(), expected.data(), n));
  }
}

} // namespace

namespace {

// The inverse recombination takes the middle bin X(n/4) through the same
// steps as every other pair, from both ends, the back result stored last:
// Z(N/2) = (sr - t) + i (u - di) with the record's factor (c, -s) of that bin.
// On the two-level tables that factor is composed of a fine and a coarse one,
// and its sine is not always exactly 1, so Z(N/2) is not always 2 conj X(n/4).
// Z(N/2) alone has the exact inverse DFT (-1)^j Z(N/2).
TEST(LevelsOneToFourReal, InverseMiddleBinTakesThePairStepsOnTwoLevelTables) {
  struct Case {
    int32_t level, order;
  };
  const Case cases[] = {{1, 18}, {1, 19}, {2, 17}, {2, 19}, {4, 19}, {4, 20}, {5, 17}, {6, 19}};
  for (const Case& c : cases) {
    if (!nrv::fft::hardwareRunsLevel(c.level))
      continue;
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    const size_t n = size_t{1} << c.order;
    const int64_t N = static_cast<int64_t>(n / 2), k = N / 2;
    const nrv::fft::LevelApi& api = levelApi(c.level);
    const auto inverse = c.level >= 5 ? api.realInverse : api.realMidInverse;
    fft_test::Setup s = fft_test::makeSetup(api, c.order, 8);
    ASSERT_EQ(s.status, 0);
    const double* t = s.record->inverseRecombine;
    // cos(phi + theta) and -sin(phi + theta) from the fine and coarse parts.
    const int64_t j = (k - 1) & 511;
    const double fc = t[4 * (j / 2) + (j & 1)], fms = t[4 * (j / 2) + 2 + (j & 1)];
    const double* coarse = t + 1024 + 2 * ((k - 1) >> 9);
    const double cw = coarse[0] * fc - coarse[1] * fms, sw = -(fms * coarse[0] + fc * coarse[1]);
    const double a = 0.3, b = 0.7;
    const double sr = a + a, dr = a - a, si = b + b, di = b - b;
    const double tt = -sw * dr - cw * si, u = cw * dr - sw * si;
    const double re = sr - tt, im = u - di;
    std::vector<double> X(n, 0.0), x(n);
    X[N] = a;
    X[N + 1] = b;
    ASSERT_EQ(inverse(X.data(), x.data(), s.record, s.work.data()), 0);
    for (int64_t i = 0; i < N; i += N / 8 + 1) {
      const double sign = (i & 1) ? -1.0 : 1.0;
      EXPECT_EQ(x[2 * i], sign * re) << i;
      EXPECT_EQ(x[2 * i + 1], sign * im) << i << ": " << std::hexfloat << x[2 * i + 1] << " against " << sign * im;
    }
  }
}

} // namespace
