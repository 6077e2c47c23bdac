// Level-0 real transforms: agreement with a long-double DFT and FFTW, the
// round trip, in place against out of place, scaling flags and statuses.
#include <gtest/gtest.h>

#include <fftw3.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;
const nrv::fft::LevelApi& L0() { return levelApi(0); }

// Packed spectrum by FFTW (double r2c), the oracle for large orders.
std::vector<double> fftwSpectrum(const std::vector<double>& x) {
  // Needs a length of at least 2, because slot 1 is written unconditionally; the callers start at
  // order 13.
  const int n = static_cast<int>(x.size());
  std::vector<double> in(x);
  // A real input of n values has n/2 + 1 distinct bins, the rest being conjugates.
  auto* out = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)));
  fftw_plan p = fftw_plan_dft_r2c_1d(n, in.data(), out, FFTW_ESTIMATE);
  fftw_execute(p);
  std::vector<double> packed(n);
  packed[0] = out[0][0];
  // Bins 0 and n/2 of a real signal have no imaginary part, so the second one takes the slot where
  // bin 0's would go, and n doubles hold the whole spectrum.
  packed[1] = out[n / 2][0];
  for (int k = 1; k < n / 2; ++k) { packed[2 * k] = out[k][0]; packed[2 * k + 1] = out[k][1]; }
  fftw_destroy_plan(p);
  fftw_free(out);
  return packed;
}

// One order through four runs: forward and inverse, each out of place and in place. The two runs
// of a direction also differ in whether the caller passes a work area, so the bit comparisons
// cover that choice as well.
void checkOrder(int32_t order, bool useFftw) {
  SCOPED_TRACE(order);
  const size_t n = size_t{1} << order;
  fft_test::Setup s = fft_test::makeSetup(L0(), order, 8, 5);
  ASSERT_EQ(s.status, 0);
  const std::vector<double> x = fft_test::randomSignal(n, 1234u + static_cast<uint32_t>(order));
  std::vector<double> spec(n);
  // An order that needs no work area leaves the vector empty, and null is passed then.
  ASSERT_EQ(L0().realForward(x.data(), spec.data(), s.record, s.work.empty() ? nullptr : s.work.data()), 0);
  if (useFftw) EXPECT_LT(fft_test::relativeError(spec, fftwSpectrum(x)), 1e-13);
  else EXPECT_LT(fft_test::relativeError(spec, fft_test::referenceSpectrum(x)), 1e-13);
  // In place gives the same bits, and the round trip gives n x.
  std::vector<double> inPlace(x);
  ASSERT_EQ(L0().realForward(inPlace.data(), inPlace.data(), s.record, nullptr), 0);
  EXPECT_EQ(std::memcmp(inPlace.data(), spec.data(), n * 8), 0);
  std::vector<double> back(n);
  ASSERT_EQ(L0().realInverse(spec.data(), back.data(), s.record, nullptr), 0);
  std::vector<double> scaled(x);
  // Flag 8 scales neither direction, so the round trip multiplies by n: at order 3, each value
  // comes back 8 times as large.
  for (auto& v : scaled) v *= static_cast<double>(n);
  EXPECT_LT(fft_test::relativeError(back, scaled), 1e-13);
  // This copy is taken after the out-of-place inverse, so the bit comparison at the end also
  // depends on that call having left spec unchanged.
  std::vector<double> backInPlace(spec);
  ASSERT_EQ(L0().realInverse(backInPlace.data(), backInPlace.data(), s.record,
                             s.work.empty() ? nullptr : s.work.data()), 0);
  EXPECT_EQ(std::memcmp(backInPlace.data(), back.data(), n * 8), 0);
}

TEST(RealTransformLevel0, SmallOrdersMatchLongDoubleDft) {
  for (int32_t order = 0; order <= 12; ++order) checkOrder(order, false);
}

TEST(RealTransformLevel0, MidAndLargeOrdersMatchFftw) {
  for (int32_t order = 13; order <= 21; ++order) checkOrder(order, true);
}

TEST(RealTransformLevel0, InverseMatchesHermitianDefinition) {
  // Inverse of a random packed spectrum against the definition, small orders.
  for (int32_t order = 0; order <= 9; ++order) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    fft_test::Setup s = fft_test::makeSetup(L0(), order, 8);
    // Any n real numbers form a valid packed spectrum, since the two bins that must be real have
    // only one slot each.
    const std::vector<double> X = fft_test::randomSignal(n, 99);
    std::vector<double> x(n);
    ASSERT_EQ(L0().realInverse(X.data(), x.data(), s.record, nullptr), 0);
    std::vector<long double> ref(n);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (size_t j = 0; j < n; ++j) {
      long double v = X[0];
      // The bin at n/2 contributes cos(pi j), which is +1 for even j and -1 for odd j. A length of
      // 1 has no such slot.
      if (n > 1) v += (j % 2 ? -1.0L : 1.0L) * X[1];
      // Each stored bin also stands for its conjugate at n - k. The two together give twice the
      // real part of X e^(+2 pi i j k/n), hence the factor 2 and the minus before the sine.
      for (size_t k = 1; k < n / 2; ++k)
        v += 2 * (X[2 * k] * cosl(2 * pi * j * k / n) - X[2 * k + 1] * sinl(2 * pi * j * k / n));
      ref[j] = v;
    }
    EXPECT_LT(fft_test::relativeError(x, ref), 1e-13);
  }
}

TEST(RealTransformLevel0, ExactSmallCases) {
  fft_test::Setup s2 = fft_test::makeSetup(L0(), 2, 8);
  const double x[4] = {1, 2, 4, 8};
  double y[4];
  L0().realForward(x, y, s2.record, nullptr);
  // Bin 0 is 1+2+4+8 = 15, bin 2 is 1-2+4-8 = -5, and bin 1 is (1-4) + i(8-2) = -3 + 6i. Small
  // integers are exact in double, so equality is the right test.
  EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{15, -5, -3, 6}));
  L0().realInverse(x, y, s2.record, nullptr);
  // Now x is read as a packed spectrum: bin 0 is 1, bin 2 is 2, and bin 1 is 4 + 8i. The terms 8
  // and 16 are the doubled parts of bin 1.
  EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{1 + 2 + 8, 1 - 2 - 16, 1 + 2 - 8, 1 - 2 + 16}));
  fft_test::Setup s1 = fft_test::makeSetup(L0(), 1, 8);
  // Order 1 reads only the first two values, giving 1+2 and 1-2.
  L0().realForward(x, y, s1.record, nullptr);
  EXPECT_EQ(y[0], 3);
  EXPECT_EQ(y[1], -1);
  // Impulse: 1 in every real slot, 0 in every imaginary one (both recombination forms).
  for (int32_t order : {3, 6, 10, 17, 18}) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    fft_test::Setup s = fft_test::makeSetup(L0(), order, 8);
    std::vector<double> v(n, 0.0);
    v[0] = 1.0;
    L0().realForward(v.data(), v.data(), s.record, nullptr);
    // Slots 0 and 1 are both real bins; from slot 2 on, even slots are real parts and odd ones
    // imaginary.
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(v[i], (i < 2 || i % 2 == 0) ? 1.0 : 0.0) << i;
  }
}

TEST(RealTransformLevel0, ScalingFlags) {
  struct Case { int32_t flag; double fwd, inv; };
  for (int32_t order : {0, 3, 6, 8, 12, 14}) {
    const double n = static_cast<double>(int64_t{1} << order);
    // Flag 8 scales nothing, 1 divides the forward result by n, 2 divides the inverse by n, and 4
    // divides each direction by the square root of n.
    const Case cases[] = {{8, 1, 1}, {1, 1 / n, 1}, {2, 1, 1 / n}, {4, 1 / std::sqrt(n), 1 / std::sqrt(n)}};
    fft_test::Setup plain = fft_test::makeSetup(L0(), order, 8);
    const std::vector<double> x = fft_test::randomSignal(static_cast<size_t>(n), 5);
    std::vector<double> ref(x.size());
    L0().realForward(x.data(), ref.data(), plain.record, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << c.flag);
      fft_test::Setup s = fft_test::makeSetup(L0(), order, c.flag);
      std::vector<double> y(x.size()), z(x.size()), expect(ref);
      for (auto& v : expect) v *= c.fwd;
      L0().realForward(x.data(), y.data(), s.record, nullptr);
      EXPECT_LT(fft_test::relativeError(y, expect), 1e-14);
      L0().realInverse(y.data(), z.data(), s.record, nullptr);
      std::vector<double> expectBack(x);
      // The bare round trip gives n x, and the two factors are applied on top. At order 12 with
      // flag 4 that is 4096 * 1/64 * 1/64 = 1; only flag 8 keeps the full n.
      for (auto& v : expectBack) v *= n * c.fwd * c.inv;
      EXPECT_LT(fft_test::relativeError(z, expectBack), 1e-13);
    }
  }
}

TEST(RealTransformLevel0, StatusesInOrderAndSourceUntouched) {
  fft_test::Setup s = fft_test::makeSetup(L0(), 7, 8);
  // keep is copied from x within the same declaration, which works because declarators are
  // initialized from left to right.
  std::vector<double> x = fft_test::randomSignal(128, 3), keep(x), y(128, 0.0);
  EXPECT_EQ(L0().realForward(nullptr, nullptr, nullptr, nullptr), kFftNullPointer);
  FftRealSpec bad{};
  bad.identifier = 7;
  // The source is null as well, so this fixes the order of checks: the record's identifier is
  // examined before the array pointers.
  EXPECT_EQ(L0().realForward(nullptr, y.data(), &bad, nullptr), kFftBadSpec);
  EXPECT_EQ(L0().realInverse(x.data(), y.data(), &bad, nullptr), kFftBadSpec);
  EXPECT_EQ(L0().realForward(nullptr, y.data(), s.record, nullptr), kFftNullPointer);
  EXPECT_EQ(L0().realInverse(x.data(), nullptr, s.record, nullptr), kFftNullPointer);
  // The rejected calls must not have touched the destination. This has to come before the
  // successful call, which fills it.
  EXPECT_EQ(std::vector<double>(128, 0.0), y);
  EXPECT_EQ(L0().realForward(x.data(), y.data(), s.record, nullptr), 0);
  EXPECT_EQ(x, keep);
}

TEST(RealTransformLevel0, OwnWorkBufferAndAllocatedOneAgree) {
  for (int32_t order : {13, 16, 22}) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    fft_test::Setup s = fft_test::makeSetup(L0(), order, 4);
    // Without a work area the two calls below would take the same path and the comparison would
    // prove nothing.
    ASSERT_GT(s.record->workBytes, 0);
    const std::vector<double> x = fft_test::randomSignal(n, 8);
    std::vector<double> a(n), b(n);
    // The pointer starts one element into the vector, so the result may not depend on the work
    // area's alignment, nor on who supplied it.
    L0().realForward(x.data(), a.data(), s.record, s.work.data() + 1);
    L0().realForward(x.data(), b.data(), s.record, nullptr);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), n * 8), 0);
  }
}

TEST(RealTransformLevel0, EntryPointsRoundTripAtEveryLevel) {
  // Each order runs one family whole (the level's own or the one below), so
  // the sizes the entry reports always cover the record the entry builds.
  for (int32_t l = 0; l < nrv::fft::kLevelCount; ++l) {
    // Force the level before asking for sizes: the size query, the setup and both transforms must
    // all see the same one.
    nrv::fft::forceCpuLevel(l);
    int32_t sb, ib, wb;
    ASSERT_EQ(fftRealGetSize(12, 8, 1, &sb, &ib, &wb), 0);
    // mem backs the record that spec refers to, so it has to outlive both transforms.
    std::vector<unsigned char> mem(static_cast<size_t>(sb)), init(static_cast<size_t>(ib));
    FftRealSpec* spec = nullptr;
    ASSERT_EQ(fftRealInit(&spec, 12, 8, 1, mem.data(), init.data()), 0);
    std::vector<double> x = fft_test::randomSignal(4096, 2), y(4096);
    ASSERT_EQ(fftRealForward(x.data(), y.data(), spec, nullptr), 0);
    ASSERT_EQ(fftRealInverse(y.data(), y.data(), spec, nullptr), 0);
    // Flag 8 again leaves the round trip unscaled, so the expected signal is 4096 times the input.
    for (auto& v : x) v *= 4096;
    EXPECT_LT(fft_test::relativeError(y, x), 1e-13);
  }
  nrv::fft::forceCpuLevel(0);
}

}  // namespace
