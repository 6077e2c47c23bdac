// Spectrum products at every level the processor runs, against the direct
// formulas and against level 0, for aligned and unaligned arrays.
#include <gtest/gtest.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;

// GTEST_SKIP returns from the enclosing function, so this must stand directly in a test body;
// inside a helper it would leave only the helper. The argument is expanded twice, so pass a plain
// variable.
#define SKIP_IF_MISSING(l) \
  if (!nrv::fft::hardwareRunsLevel(l)) GTEST_SKIP() << "processor lacks level " << (l)

// Buffers with an offset of 0 or 8 bytes from a 64-byte boundary.
struct Arr {
  // Room for the worst case in this file: 7 doubles of alignment skip, a shift of 6 and one guard
  // value behind the data make 14 of the 16 spare doubles.
  std::vector<double> mem;
  double* p;
  Arr(const std::vector<double>& v, int shift) : mem(v.size() + 16, 0.0) {
    // Adding 63 and clearing the low six bits rounds up to a multiple of 64: 0x1010 becomes
    // 0x1040, a skip of 6 doubles, and an aligned address stays put.
    double* base = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(mem.data()) + 63) & ~uintptr_t{63});
    p = base + shift;
    std::copy(v.begin(), v.end(), p);
  }
};

// Slot 0 is a purely real bin and is multiplied alone. An even length has a second real bin in
// slot 1; an odd one has none, so its complex pairs start at slot 1. For n = 6 the pairs are (2,3)
// and (4,5), for n = 5 they are (1,2) and (3,4).
std::vector<double> packedDirect(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = a.size();
  std::vector<double> d(n);
  d[0] = a[0] * b[0];
  size_t off = 1;
  if (n % 2 == 0) { d[1] = a[1] * b[1]; off = 2; }
  // Both k and k + 1 must lie inside the array, so lengths 1 and 2 run no pair at all.
  for (size_t k = off; k + 1 < n + 0 && k + 1 <= n - 1; k += 2) {
    d[k] = a[k] * b[k] - a[k + 1] * b[k + 1];
    d[k + 1] = a[k + 1] * b[k] + a[k] * b[k + 1];
  }
  return d;
}

// The parameter is the level; each test skips itself when the processor cannot run it.
class ProductsAtLevel : public ::testing::TestWithParam<int32_t> {};

TEST_P(ProductsAtLevel, PackedProductIsBitIdenticalToDirectFormula) {
  const int32_t l = GetParam();
  SKIP_IF_MISSING(l);
  const auto& api = levelApi(l);
  // Both parities, and lengths on either side of 8 and 32, so that leftovers after a whole number
  // of vectors are covered too.
  for (int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 31, 32, 33, 64, 255, 1024}) {
    for (int shift : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " shift " << shift);
      const auto a = fft_test::randomSignal(n, 1), b = fft_test::randomSignal(n, 2);
      const auto expect = packedDirect(a, b);
      Arr A(a, shift), B(b, shift), D(std::vector<double>(n, 0.0), shift);
      // A guard just past the result: a vector store that overruns the length would change it.
      D.p[n] = 42.0;
      ASSERT_EQ(api.mulPackedSpectra(A.p, B.p, D.p, n), 0);
      EXPECT_EQ(std::memcmp(D.p, expect.data(), n * 8), 0);
      EXPECT_EQ(D.p[n], 42.0);
      // dst == b, dst == a, and all three the same array.
      Arr B2(b, shift), A2(a, shift), S(a, shift);
      ASSERT_EQ(api.mulPackedSpectra(A.p, B2.p, B2.p, n), 0);
      EXPECT_EQ(std::memcmp(B2.p, expect.data(), n * 8), 0);
      ASSERT_EQ(api.mulPackedSpectra(A2.p, B.p, A2.p, n), 0);
      EXPECT_EQ(std::memcmp(A2.p, expect.data(), n * 8), 0);
      // Squaring in place: both parts of a pair must be read before either is stored, or the
      // second part would be computed from the first result.
      ASSERT_EQ(api.mulPackedSpectra(S.p, S.p, S.p, n), 0);
      EXPECT_EQ(std::memcmp(S.p, packedDirect(a, a).data(), n * 8), 0);
    }
  }
}

TEST_P(ProductsAtLevel, PackedProductStatuses) {
  const int32_t l = GetParam();
  SKIP_IF_MISSING(l);
  const auto& api = levelApi(l);
  double a[4] = {1, 2, 3, 4}, d[4] = {5, 6, 7, 8};
  EXPECT_EQ(api.mulPackedSpectra(nullptr, d, d, 4), kFftNullPointer);
  EXPECT_EQ(api.mulPackedSpectra(a, nullptr, d, 4), kFftNullPointer);
  EXPECT_EQ(api.mulPackedSpectra(a, d, nullptr, 4), kFftNullPointer);
  EXPECT_EQ(api.mulPackedSpectra(a, d, d, 0), kFftBadLength);
  EXPECT_EQ(api.mulPackedSpectra(a, a + 0, d, -3), kFftBadLength);
  // With two errors at once, the null pointer is reported before the bad length.
  EXPECT_EQ(api.mulPackedSpectra(nullptr, d, d, 0), kFftNullPointer);
  // None of the rejected calls above may have written to the destination.
  EXPECT_EQ(d[0], 5);
  EXPECT_EQ(api.complexMulAdd(nullptr, a, d, 2), kFftNullPointer);
  EXPECT_EQ(api.complexMulAdd(a, a, nullptr, 2), kFftNullPointer);
  EXPECT_EQ(api.complexMulAdd(a, a, d, 0), kFftBadLength);
  EXPECT_EQ(d[0], 5);
}

// The accumulation order of the level's group, written out per value.
std::vector<double> macDirect(int32_t level, const std::vector<double>& a, const std::vector<double>& b,
                              std::vector<double> d) {
  for (size_t k = 0; k + 1 < a.size(); k += 2) {
    const double ar = a[k], ai = a[k + 1], br = b[k], bi = b[k + 1];
    double re, im;
    // The grouping decides the rounding, so each level needs its own formula for a bit comparison.
    // With d = 1 and both products equal to 2^53, (2^53 + 1) - 2^53 gives 0 because the 1 is
    // rounded away, while 1 + (2^53 - 2^53) gives 1. Levels 0 and 1 to 4 differ only in which
    // product joins the imaginary part first.
    if (level == 0) { re = (ar * br + d[k]) - ai * bi; im = (ar * bi + d[k + 1]) + ai * br; }
    else if (level <= 4) { re = (ar * br + d[k]) - ai * bi; im = (ai * br + d[k + 1]) + ar * bi; }
    else { re = d[k] + (ar * br - ai * bi); im = d[k + 1] + (ai * br + ar * bi); }
    d[k] = re;
    d[k + 1] = im;
  }
  return d;
}

TEST_P(ProductsAtLevel, MultiplyAddFollowsItsGroupsOrderExactly) {
  const int32_t l = GetParam();
  SKIP_IF_MISSING(l);
  const auto& api = levelApi(l);
  // Counts are complex values, so the arrays hold twice as many doubles and the comparison below
  // covers 16 bytes per value.
  for (int32_t count : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 21, 100, 682, 683, 1000}) {
    for (int shift : {0, 1, 2, 3, 6}) {  // accumulator at 0, 8, 16, 24 and 48 mod 64
      SCOPED_TRACE(testing::Message() << "count " << count << " shift " << shift);
      const auto a = fft_test::randomSignal(2 * count, 3), b = fft_test::randomSignal(2 * count, 4);
      const auto d0 = fft_test::randomSignal(2 * count, 5);
      // Only the accumulator takes the full range of offsets; a alternates between 0 and 8 bytes,
      // and b stays aligned.
      Arr A(a, shift % 2), B(b, 0), D(d0, shift);
      D.p[2 * count] = 42.0;
      ASSERT_EQ(api.complexMulAdd(A.p, B.p, D.p, count), 0);
      const auto expect = macDirect(l, a, b, d0);
      EXPECT_EQ(std::memcmp(D.p, expect.data(), 16 * count), 0);
      EXPECT_EQ(D.p[2 * count], 42.0);
    }
  }
}

TEST_P(ProductsAtLevel, MultiplyAddWithAccumulatorAliasingAnInput) {
  const int32_t l = GetParam();
  SKIP_IF_MISSING(l);
  const auto a = fft_test::randomSignal(22, 6), d0 = fft_test::randomSignal(22, 7);
  std::vector<double> d(d0);
  ASSERT_EQ(levelApi(l).complexMulAdd(a.data(), d.data(), d.data(), 11), 0);
  // The second factor is the accumulator before the call, hence d0 for both: each value must be
  // read in full before its sum is stored.
  EXPECT_EQ(d, macDirect(l, a, d0, d0));
}

// Range excludes its end, so this covers levels 0 to 6.
INSTANTIATE_TEST_SUITE_P(Levels, ProductsAtLevel, ::testing::Range(0, 7));

TEST(ProductsDispatch, EntryPointsFollowTheForcedLevel) {
  for (int32_t l = 0; l < 7; ++l) {
    if (!nrv::fft::hardwareRunsLevel(l)) continue;
    // The forced level is global state that the entry points below consult, unlike the calls
    // through levelApi.
    nrv::fft::forceCpuLevel(l);
    const auto a = fft_test::randomSignal(8, 1), b = fft_test::randomSignal(8, 2), d0 = fft_test::randomSignal(8, 3);
    std::vector<double> d(d0);
    ASSERT_EQ(fftComplexMulAdd(a.data(), b.data(), d.data(), 4), 0);
    EXPECT_EQ(d, macDirect(l, a, b, d0));
    // The length here counts doubles, while the 4 above counted complex values. The product
    // overwrites d, so the sums left in it do not matter.
    ASSERT_EQ(fftMulPackedSpectra(a.data(), b.data(), d.data(), 8), 0);
    EXPECT_EQ(d, packedDirect(a, b));
  }
  // Leave level 0 in force for the tests that run afterwards.
  nrv::fft::forceCpuLevel(0);
}

}  // namespace

namespace {

// The four-wide multiply-accumulate of levels 5 and 6: every head, body and
// prefetch variant gives the same bits.
TEST(FourWideMulAdd, VariantsAgreeBitForBit) {
  for (int32_t l : {5, 6}) {
    if (!nrv::fft::hardwareRunsLevel(l)) continue;
    const auto& api = nrv::fft::levelApi(l);
    ASSERT_NE(api.fourWideMulAdd, nullptr);
    struct Case { int32_t count; int shift; };  // shift in doubles from a 64-byte boundary
    for (const Case c : {Case{1, 6}, Case{3, 2}, Case{21, 0}, Case{21, 4}, Case{8, 0}, Case{683, 2}}) {
      SCOPED_TRACE(testing::Message() << "level " << l << " count " << c.count << " shift " << c.shift);
      const auto a = fft_test::randomSignal(2 * c.count, 1), b = fft_test::randomSignal(2 * c.count, 2);
      const auto d0 = fft_test::randomSignal(2 * c.count, 3);
      std::vector<double> m1(2 * c.count + 16), m2(2 * c.count + 16);
      double* p1 = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(m1.data()) + 63) & ~uintptr_t{63}) + c.shift;
      double* p2 = reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(m2.data()) + 63) & ~uintptr_t{63}) + c.shift;
      std::copy(d0.begin(), d0.end(), p1);
      std::copy(d0.begin(), d0.end(), p2);
      api.fourWideMulAdd(a.data(), b.data(), p1, c.count, 0, 0, 0);
      // Same data, same offset, different last three arguments: they may change how the loop runs
      // but not a single result bit.
      api.fourWideMulAdd(a.data(), b.data(), p2, c.count, 256, 256, 256);
      EXPECT_EQ(std::memcmp(p1, p2, 16 * c.count), 0);
      for (int32_t k = 0; k < c.count; ++k) {
        const double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
        // The product is completed before it is added to the accumulator, the same grouping that
        // macDirect uses above level 4.
        ASSERT_EQ(p1[2 * k], d0[2 * k] + (ar * br - ai * bi));
        ASSERT_EQ(p1[2 * k + 1], d0[2 * k + 1] + (ai * br + ar * bi));
      }
    }
  }
}

TEST(ZeroMemory, StatusesAtEveryLevel) {
  for (int32_t l = 0; l < 7; ++l) {
    if (!nrv::fft::hardwareRunsLevel(l)) continue;
    const auto& api = nrv::fft::levelApi(l);
    unsigned char b[40];
    std::memset(b, 7, sizeof b);
    // The null pointer takes precedence over the zero length.
    EXPECT_EQ(api.zeroMemory(nullptr, 0), kFftNullPointer);
    EXPECT_EQ(api.zeroMemory(b, 0), kFftBadLength);
    EXPECT_EQ(b[0], 7);
    // An odd start and an odd length: bytes 1 to 33 are cleared, and the checks below look at the
    // neighbours 0 and 34 and at the last cleared byte.
    EXPECT_EQ(api.zeroMemory(b + 1, 33), 0);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[33], 0);
    EXPECT_EQ(b[34], 7);
  }
}

}  // namespace
