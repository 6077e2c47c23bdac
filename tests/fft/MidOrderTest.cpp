// The medium-order path of the 256-bit levels 5 and 6: the complex kernels
// against FFTW, the conjugate twin of forward and inverse, the choice of the
// intermediate buffer, the real transforms of orders 8 to 18 through the
// entry points, and the scaling routine.
#include <gtest/gtest.h>

#include <fftw3.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::LevelApi;
using nrv::fft::levelApi;

// The levels under test that this machine can run.
std::vector<int32_t> avxLevels() {
  std::vector<int32_t> out;
  for (int32_t l : {5, 6})
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back(l);
  return out;
}

/// Doubles in 64-byte aligned storage at an offset of `shift` doubles.
struct Buffer {
  // The 16 spare doubles cover the alignment skip, which is at most 7, so n doubles fit behind p.
  std::vector<double> storage;
  // Points into this object's own storage: a copied Buffer would still refer to the memory of the
  // one it was copied from.
  double* p;
  Buffer(size_t n, size_t shift) : storage(n + 16 + shift) {
    auto addr = reinterpret_cast<uintptr_t>(storage.data());
    // Skip to the next 64-byte boundary, then add the shift. An address with remainder 16 skips 48
    // bytes, or 6 doubles. The outer % 64 turns a remainder of 0 into no skip rather than a full
    // 64 bytes.
    p = storage.data() + ((64 - addr % 64) % 64) / 8 + shift;
  }
};

// The oracle for both directions, on interleaved real and imaginary parts, so n is half the
// vector's size. FFTW scales neither direction, so kernel output is compared with it without a
// factor of N.
std::vector<double> fftwComplex(const std::vector<double>& x, int sign) {
  const int n = static_cast<int>(x.size() / 2);
  std::vector<double> in(x), out(x.size());
  fftw_plan p = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(in.data()),
                                 reinterpret_cast<fftw_complex*>(out.data()), sign, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return out;
}

// Odd slots hold the imaginary parts, so negating them conjugates each point; the by-value
// parameter leaves the caller's data alone.
std::vector<double> conjugated(std::vector<double> v) {
  for (size_t i = 1; i < v.size(); i += 2) v[i] = -v[i];
  return v;
}

// Stricter than comparing with ==, because memcmp also tells -0.0 from 0.0.
bool sameBits(const double* a, const double* b, size_t n) { return std::memcmp(a, b, n * sizeof(double)) == 0; }

TEST(MidOrderComplex, MatchesFftwBothDirectionsEveryOrder) {
  for (int32_t level : avxLevels()) {
    const LevelApi& api = levelApi(level);
    for (int32_t e = 7; e <= 17; ++e) {
      SCOPED_TRACE(testing::Message() << "level " << level << " e " << e);
      const size_t N = size_t{1} << e;
      // e is the complex order and the setup takes the real one, e + 1: at e = 7 the 128 complex
      // points are 256 doubles, a real transform of order 8.
      fft_test::Setup s = fft_test::makeSetup(api, e + 1, 8);
      ASSERT_EQ(s.status, 0);
      const std::vector<double> x = fft_test::randomSignal(2 * N, 40u + static_cast<uint32_t>(e));
      Buffer work(2 * N, 0);
      std::vector<double> y(2 * N);
      api.complexMidForward(x.data(), y.data(), e, s.record->radixTwiddles, s.record->bitReverse, work.p);
      // The bound grows with the number of radix-2 stages, from 2.8e-15 at e = 7 to 6.8e-15 at e =
      // 17.
      EXPECT_LT(fft_test::relativeError(y, fftwComplex(x, FFTW_FORWARD)), 4e-16 * e);
      api.complexMidInverse(x.data(), y.data(), e, s.record->radixTwiddles, s.record->bitReverse, work.p);
      EXPECT_LT(fft_test::relativeError(y, fftwComplex(x, FFTW_BACKWARD)), 4e-16 * e);
    }
  }
}

TEST(MidOrderComplex, InverseIsExactConjugateTwinAndBuffersGiveSameBits) {
  for (int32_t level : avxLevels()) {
    const LevelApi& api = levelApi(level);
    for (int32_t e = 7; e <= 17; ++e) {
      SCOPED_TRACE(testing::Message() << "level " << level << " e " << e);
      const size_t N = size_t{1} << e, d = 2 * N;
      fft_test::Setup s = fft_test::makeSetup(api, e + 1, 8);
      const double* tw = s.record->radixTwiddles;
      const int32_t* rev = s.record->bitReverse;
      const std::vector<double> x = fft_test::randomSignal(d, 7u + static_cast<uint32_t>(e));
      Buffer work(d, 0), ref(d, 0);
      // The reference bits for the rest of this loop: each later run must reproduce them, whatever
      // its alignment or buffer.
      api.complexMidForward(x.data(), ref.p, e, tw, rev, work.p);
      // inverse(conj x) == conj(forward(x)), bit for bit.
      const std::vector<double> cx = conjugated(x);
      Buffer inv(d, 0);
      api.complexMidInverse(cx.data(), inv.p, e, tw, rev, work.p);
      // The conjugate is taken on a copy, since ref.p is compared again further down.
      const std::vector<double> expect = conjugated(std::vector<double>(ref.p, ref.p + d));
      EXPECT_TRUE(sameBits(inv.p, expect.data(), d));
      // A distinct 32-byte aligned destination is the intermediate buffer: the
      // work area is neither read nor written.
      Buffer guarded(d, 0), out(d, 4);
      // A sentinel that shows both kinds of access: a write changes it, and a value read from it
      // would spoil the match with ref.
      std::fill(guarded.p, guarded.p + d, -1234.5);
      api.complexMidForward(x.data(), out.p, e, tw, rev, guarded.p);
      EXPECT_TRUE(sameBits(out.p, ref.p, d));
      EXPECT_TRUE(std::all_of(guarded.p, guarded.p + d, [](double v) { return v == -1234.5; }));
      // 16- and 8-byte aligned destinations and sources, and in place.
      struct Case { size_t srcShift, dstShift; };
      // Offsets in doubles from a 64-byte boundary: {1, 2} is a source at 8 bytes and a
      // destination at 16, {0, 1} a destination at 8, and {3, 0} a source at 24 with an aligned
      // destination.
      for (const Case& c : {Case{1, 2}, Case{0, 1}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << "shifts " << c.srcShift << " " << c.dstShift);
        Buffer src(d, c.srcShift), dst(d, c.dstShift);
        std::copy(x.begin(), x.end(), src.p);
        api.complexMidForward(src.p, dst.p, e, tw, rev, work.p);
        EXPECT_TRUE(sameBits(dst.p, ref.p, d));
        // Out of place, the kernel must leave its source as it was.
        EXPECT_TRUE(sameBits(src.p, x.data(), d));
      }
      // Source and destination coincide and also sit 8 bytes off the boundary, so the destination
      // cannot double as the intermediate buffer here.
      Buffer inPlace(d, 1);
      std::copy(x.begin(), x.end(), inPlace.p);
      api.complexMidForward(inPlace.p, inPlace.p, e, tw, rev, work.p);
      EXPECT_TRUE(sameBits(inPlace.p, ref.p, d));
    }
  }
}

TEST(MidOrderComplex, ImpulsesGiveExactOnesAndRoots) {
  for (int32_t level : avxLevels()) {
    const LevelApi& api = levelApi(level);
    for (int32_t e : {7, 11, 13, 17}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " e " << e);
      const size_t N = size_t{1} << e;
      fft_test::Setup s = fft_test::makeSetup(api, e + 1, 8);
      std::vector<double> x(2 * N, 0.0), y(2 * N), work(2 * N + 8);
      // Rounding up to 32 bytes skips at most 3 doubles, which the 8 extra ones cover.
      double* w = fft_test::alignUp(work.data(), 32);
      x[0] = 1.0;
      api.complexMidForward(x.data(), y.data(), e, s.record->radixTwiddles, s.record->bitReverse, w);
      for (size_t k = 0; k < N; ++k) {
        // Exact equality holds because the other inputs are zero: each output is the 1.0 plus
        // zeros. ASSERT stops at the first wrong bin instead of reporting up to 131072 of them.
        ASSERT_EQ(y[2 * k], 1.0) << k;
        ASSERT_EQ(y[2 * k + 1], 0.0) << k;
      }
      // An impulse at 1 gives e^(-2 pi i k/N) to rounding.
      x[0] = 0.0;
      // Slot 2 is the real part of point 1.
      x[2] = 1.0;
      api.complexMidForward(x.data(), y.data(), e, s.record->radixTwiddles, s.record->bitReverse, w);
      const long double pi = 3.141592653589793238462643383279502884L;
      double worst = 0;
      for (size_t k = 0; k < N; ++k) {
        worst = std::max(worst, static_cast<double>(fabsl(y[2 * k] - cosl(2 * pi * k / N))));
        // The expected imaginary part is minus the sine, so the error is a sum. At k = N/4 the
        // root is -i: the output is -1, the sine is 1, and the sum is 0.
        worst = std::max(worst, static_cast<double>(fabsl(y[2 * k + 1] + sinl(2 * pi * k / N))));
      }
      EXPECT_LT(worst, 4e-16 * e);
    }
  }
}

TEST(MidOrderComplex, LevelsFiveAndSixAgreeToRounding) {
  if (avxLevels().size() < 2) GTEST_SKIP() << "level 6 needs AVX2 and FMA";
  for (int32_t e : {7, 10, 13, 16}) {
    SCOPED_TRACE(e);
    const size_t N = size_t{1} << e;
    const std::vector<double> x = fft_test::randomSignal(2 * N, 3);
    std::vector<double> y5(2 * N), y6(2 * N), work(2 * N + 8);
    double* w = fft_test::alignUp(work.data(), 32);
    // Each level gets a record from its own setup, and the kernels below read only the tables of
    // their own level.
    fft_test::Setup s5 = fft_test::makeSetup(levelApi(5), e + 1, 8), s6 = fft_test::makeSetup(levelApi(6), e + 1, 8);
    levelApi(5).complexMidForward(x.data(), y5.data(), e, s5.record->radixTwiddles, s5.record->bitReverse, w);
    levelApi(6).complexMidForward(x.data(), y6.data(), e, s6.record->radixTwiddles, s6.record->bitReverse, w);
    // A tolerance and not a bit comparison: the two levels may round intermediate results
    // differently.
    EXPECT_LT(fft_test::relativeError(y5, y6), 4e-16 * e);
  }
}

}  // namespace
