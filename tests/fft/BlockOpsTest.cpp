// Gather, scatter, bit-reversal permutations and radix passes of levels 1-6.
#include <gtest/gtest.h>

#include <complex>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;
using C = std::complex<double>;

// Each test runs once per level number and reaches the routines under test through the function
// table of that level. Expected results come from plain scalar code in these tests: index
// arithmetic for the moves, a bit-by-bit reversal for the permutations, and a direct long-double
// DFT or a scalar butterfly for the radix passes.
class BlockOpsAtLevel : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so no routine of an
    // unsupported level gets executed.
    if (!nrv::fft::hardwareRunsLevel(GetParam())) GTEST_SKIP() << "processor lacks the level";
  }
  const nrv::fft::LevelApi& api() const { return levelApi(GetParam()); }
};

TEST_P(BlockOpsAtLevel, GatherAndScatterRectangles) {
  std::vector<double> src(2 * 36);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<double>(i);
  alignas(64) double block[48];
  // The arguments are a row stride of 12 complex values, 3 rows and 8 values taken per row. Row r
  // therefore starts at double 24 r in the source and is packed at 16 r in the block.
  api().gatherBlock(src.data(), block, 12, 3, 8);
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 16; ++j) ASSERT_EQ(block[16 * r + j], src[24 * r + j]);
  std::vector<double> dst(2 * 36, -1.0);
  api().scatterBlock(dst.data(), block, 12, 3, 8, 0);
  for (int i = 0; i < 36; ++i) {
    // Columns 8 to 11 of each row lie outside the rectangle and must keep the -1 fill, which shows
    // that the scatter writes no further than its width.
    const bool inside = i % 12 < 8;
    ASSERT_EQ(dst[2 * i], inside ? src[2 * i] : -1.0) << i;
  }
  // Interleaving scatter of a row 0, 1, 2, ...
  alignas(64) double row[16];
  for (int i = 0; i < 16; ++i) row[i] = i;
  double out[16];
  api().scatterBlock(out, row, 8, 1, 8, 1);
  // With the last argument 1, the row is read as groups of reals followed by imaginaries and
  // written interleaved. At width 2 the group 0 1 | 2 3 becomes 0 2 1 3; at width 4 the group 0 1
  // 2 3 | 4 5 6 7 becomes 0 4 1 5 2 6 3 7.
  const std::vector<double> two = {0, 2, 1, 3, 4, 6, 5, 7, 8, 10, 9, 11, 12, 14, 13, 15};
  const std::vector<double> four = {0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15};
  EXPECT_EQ(std::vector<double>(out, out + 16), api().splitWidth == 4 ? four : two);
  // The split-array pair is optional in the table; a null gather entry leaves this part out.
  if (api().gatherSplitBlock) {
    double re[8] = {0, 1, 2, 3, 4, 5, 6, 7}, im[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    alignas(64) double b[8];
    api().gatherSplitBlock(re, im, b, 4, 2, 2);
    EXPECT_EQ(std::vector<double>(b, b + 8), (std::vector<double>{0, 1, 10, 11, 4, 5, 14, 15}));
    double re2[8] = {}, im2[8] = {};
    api().scatterSplitBlock(re2, im2, b, 4, 2, 2);
    EXPECT_EQ(re2[5], 5);
    EXPECT_EQ(im2[4], 14);
    EXPECT_EQ(re2[2], 0);
  }
}

// Reverses the low bits of k and drops higher ones: rev(1, 3) is 4, and with bits = 0 the result
// is 0.
uint32_t rev(uint32_t k, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((k >> b) & 1u) << (bits - 1 - b);
  return r;
}

// Tables as the setup builds them: swap pairs for m bits, block table 8 rev(b).
std::vector<int32_t> swapPairTable(int m) {
  const int32_t n = 1 << (m - 2);
  std::vector<int32_t> t(n + 1, 0);
  int p = 0, q = n - 1;
  for (int32_t k = 1; k < n; ++k) {
    const uint32_t r = rev(k, m - 2);
    if (static_cast<uint32_t>(k) < r) { t[p++] = 4 * k; t[p++] = 4 * static_cast<int32_t>(r); }
    else if (static_cast<uint32_t>(k) == r) t[q--] = 4 * k;
  }
  return t;
}

template <class T>
void checkFamily(nrv::fft::BitRevInPlaceFn swapPairs, nrv::fft::BitRevCopyFn copyPairs,
                 nrv::fft::BitRevInPlaceFn swapBlocks, nrv::fft::BitRevCopyFn copyBlocks) {
  for (int m = 2; m <= 17; ++m) {
    if (m > 10 && m != 17) continue;
    const int64_t n = int64_t{1} << m;
    SCOPED_TRACE(testing::Message() << "element bytes " << sizeof(T) << " m " << m);
    std::vector<T> x(n + 1);
    // The multiplier is odd, so the values stay distinct even when cut to 32 bits, and a misplaced
    // element cannot match by chance.
    for (int64_t i = 0; i < n; ++i) x[i] = static_cast<T>(i * 2654435761u);
    // Returns the first source index whose element did not land at its reversed position, or -1
    // when all did, so a failure prints the index.
    auto expectReversed = [&](const T* y) {
      for (int64_t k = 0; k < n; ++k)
        if (std::memcmp(&y[rev(static_cast<uint32_t>(k), m)], &x[k], sizeof(T)) != 0) return k;
      return int64_t{-1};
    };
    const std::vector<int32_t> pairs = swapPairTable(m);
    std::vector<T> y(x);
    swapPairs(y.data(), n, pairs.data());
    EXPECT_EQ(expectReversed(y.data()), -1);
    std::vector<T> z(n);
    copyPairs(x.data(), z.data(), n, pairs.data());
    EXPECT_EQ(expectReversed(z.data()), -1);
    if (m >= 3) {
      std::vector<int32_t> blocks(std::max<int64_t>(n / 16, 1) + 1);
      // For m = 6 the four entries are 0, 16, 8, 24. At m = 3 there is no whole block of 16 and
      // the table stays zero.
      if (m >= 4) for (int64_t b = 0; b < n / 16; ++b) blocks[b] = 8 * static_cast<int32_t>(rev(static_cast<uint32_t>(b), m - 4));
      std::vector<T> u(x);
      swapBlocks(u.data(), n, blocks.data());
      EXPECT_EQ(expectReversed(u.data()), -1);
      std::vector<T> v(n);
      copyBlocks(x.data(), v.data(), n, blocks.data());
      EXPECT_EQ(expectReversed(v.data()), -1);
    }
  }
}

struct E128 { uint64_t a, b; };

TEST_P(BlockOpsAtLevel, BitReversalFamilyReversesEveryWidth) {
  const auto& f = api().bitRev;
  checkFamily<uint32_t>(f.swapPairs32, f.copyPairs32, f.swapBlocks32, f.copyBlocks32);
  checkFamily<uint64_t>(f.swapPairs64, f.copyPairs64, f.swapBlocks64, f.copyBlocks64);
  // Complex-double elements: the family has no pair copy of this width.
  for (int m : {2, 3, 4, 5, 8, 12, 17}) {
    const int64_t n = int64_t{1} << m;
    std::vector<E128> x(n);
    // The second word is the complement of the first, so the two halves of an element can be told
    // apart.
    for (int64_t i = 0; i < n; ++i) x[i] = {static_cast<uint64_t>(i), ~static_cast<uint64_t>(i)};
    const auto pairs = swapPairTable(m);
    std::vector<E128> y(x);
    f.swapPairs128(y.data(), n, pairs.data());
    for (int64_t k = 0; k < n; ++k) ASSERT_EQ(y[rev(static_cast<uint32_t>(k), m)].a, static_cast<uint64_t>(k)) << m;
    if (m < 3) continue;
    std::vector<int32_t> blocks(std::max<int64_t>(n / 16, 1) + 1);
    if (m >= 4) for (int64_t b = 0; b < n / 16; ++b) blocks[b] = 8 * static_cast<int32_t>(rev(static_cast<uint32_t>(b), m - 4));
    std::vector<E128> u(x), v(n);
    f.swapBlocks128(u.data(), n, blocks.data());
    f.copyBlocks128(x.data(), v.data(), n, blocks.data());
    for (int64_t k = 0; k < n; ++k) {
      ASSERT_EQ(u[rev(static_cast<uint32_t>(k), m)].a, static_cast<uint64_t>(k)) << m;
      ASSERT_EQ(v[rev(static_cast<uint32_t>(k), m)].b, ~static_cast<uint64_t>(k)) << m;
    }
  }
}

// Split-layout helpers: complex value c of a block with group width G.
struct SplitBlock {
  int G;
  std::vector<double> d;
  SplitBlock(int g, size_t n) : G(g), d(2 * n + 8, 0.0) {}
  double* data() { return d.data(); }
  // Each group stores G reals and then G imaginaries. With G = 4, value 5 has its real part at 9
  // and its imaginary part at 13.
  C get(size_t c) const { return {d[2 * G * (c / G) + c % G], d[2 * G * (c / G) + c % G + G]}; }
  void set(size_t c, C v) { d[2 * G * (c / G) + c % G] = v.real(); d[2 * G * (c / G) + c % G + G] = v.imag(); }
};

std::vector<C> dft(const std::vector<C>& x) {
  const size_t n = x.size();
  std::vector<C> X(n);
  for (size_t k = 0; k < n; ++k) {
    std::complex<long double> s = 0;
    // Reducing j k modulo n first keeps the angle within one turn, so large products cost no
    // precision.
    for (size_t j = 0; j < n; ++j) s += std::complex<long double>(x[j]) * std::polar(1.0L, -2 * 3.141592653589793238462643383279502884L * (j * k % n) / n);
    X[k] = C(static_cast<double>(s.real()), static_cast<double>(s.imag()));
  }
  return X;
}

// One pass with table W_(R m)^(s k) builds the R m-point DFT from R sub-DFTs
// of the bit-reversed subsequences placed at legs 0, m, .. (R - 1) m.
void checkPassBuildsDft(const nrv::fft::LevelApi& api, int R, int m, bool finalForm, bool inverse) {
  SCOPED_TRACE(testing::Message() << "radix " << R << " m " << m << (finalForm ? " final" : "") << (inverse ? " inverse" : ""));
  const int G = api.splitWidth, N = R * m;
  const int bits = R == 4 ? 2 : 3;
  std::vector<C> x(N);
  const auto sig = fft_test::randomSignal(2 * N, 11);
  for (int i = 0; i < N; ++i) x[i] = C(sig[2 * i], sig[2 * i + 1]);
  SplitBlock blk(G, N);
  for (int p = 0; p < R; ++p) {
    std::vector<C> sub(m);
    // For R = 4, legs 0 to 3 take the samples with residues 0, 2, 1, 3. Conjugating before and
    // after the forward DFT gives the unnormalised inverse, so one reference serves both
    // directions.
    for (int j = 0; j < m; ++j) sub[j] = inverse ? std::conj(x[j * R + static_cast<int>(rev(p, bits))]) : x[j * R + static_cast<int>(rev(p, bits))];
    auto S = dft(sub);
    for (int k = 0; k < m; ++k) blk.set(p * m + k, inverse ? std::conj(S[k]) : S[k]);
  }
  std::vector<double> table;
  // The final form stores two factors per position, for the first m / 2 positions; W^3k and the
  // upper half are absent from its table. The general form stores R - 1 factors for all m
  // positions.
  const int tw = finalForm ? 2 : R - 1;
  const int positions = finalForm ? m / 2 : m;
  table.resize(static_cast<size_t>(2 * tw * positions) + 8);
  for (int k = 0; k < positions; ++k)
    for (int s = 1; s <= tw; ++s) {
      const int e = finalForm ? (s == 1 ? k : 2 * k) : s * k;  // L = W^k, E = W^2k
      const C w = std::polar(1.0, -2 * M_PI * e / N);
      // A record covers G positions and holds tw groups of G reals and G imaginaries. With G = 4,
      // tw = 2, k = 5 and s = 2, the real part goes to 25 and the imaginary part to 29.
      double* rec = table.data() + 2 * G * tw * (k / G);
      rec[2 * G * (s - 1) + k % G] = w.real();
      rec[2 * G * (s - 1) + k % G + G] = w.imag();
    }
  auto pass = R == 4 ? (inverse ? api.radix4PassInverse : api.radix4Pass) : (inverse ? api.radix8PassInverse : api.radix8Pass);
  pass(blk.data(), m, 1, table.data());
  std::vector<C> X = dft(inverse ? [&] { std::vector<C> c(x); for (auto& v : c) v = std::conj(v); return c; }() : x);
  double err = 0, ref = 0;
  for (int k = 0; k < N; ++k) {
    const C want = inverse ? std::conj(X[k]) : X[k];
    err += std::norm(blk.get(k) - want);
    ref += std::norm(want);
  }
  // This is the root of error energy over reference energy, so the bound does not depend on signal
  // scale.
  EXPECT_LT(std::sqrt(err / ref), 1e-14);
}

TEST_P(BlockOpsAtLevel, RadixPassesBuildLargerTransforms) {
  if (!api().radix4Pass) GTEST_SKIP() << "level 3 does its column work with its own code";
  const int G = api().splitWidth;
  for (bool inv : {false, true}) {
    // With m = 4 G the halved table still spans two records, so stepping from one record to the
    // next is exercised.
    checkPassBuildsDft(api(), 4, 4 * G, true, inv);
    checkPassBuildsDft(api(), 4, 16, true, inv);
    checkPassBuildsDft(api(), 8, 2 * G, false, inv);
    checkPassBuildsDft(api(), 8, 16, false, inv);
  }
}

TEST_P(BlockOpsAtLevel, RadixFourGeneralFormMatchesItsSteps) {
  if (!api().radix4Pass) GTEST_SKIP();
  const int G = api().splitWidth, m = 2 * G, l = 3;
  SplitBlock blk(G, 4 * m * l);
  const auto v = fft_test::randomSignal(8 * m * l, 3);
  for (int i = 0; i < 4 * m * l; ++i) blk.set(i, C(v[2 * i], v[2 * i + 1]));
  const SplitBlock orig = blk;
  // Random factors will do, even off the unit circle, because this test compares arithmetic steps
  // and not a transform. Three complex factors for m positions make 6 m doubles.
  const auto tw = fft_test::randomSignal(6 * m, 4);
  std::vector<double> table(tw);
  api().radix4Pass(blk.data(), m, l, table.data());
  auto twid = [&](int k, int s) {
    const double* rec = table.data() + 6 * G * (k / G);
    return C(rec[2 * G * (s - 1) + k % G], rec[2 * G * (s - 1) + k % G + G]);
  };
  auto mul = [&](C x, C w) {
    // The comparisons below are exact, so rounding must agree too. Level 6 is matched with a fused
    // operation, in which one product is rounded before the sum and the other is not.
    if (GetParam() == 6) return C(std::fma(x.real(), w.real(), -(x.imag() * w.imag())), std::fma(x.imag(), w.real(), x.real() * w.imag()));
    return C(x.real() * w.real() - x.imag() * w.imag(), x.imag() * w.real() + x.real() * w.imag());
  };
  // The l groups of 4 m values lie one after another and share the same factors, which depend on k
  // alone.
  for (int g = 0; g < l; ++g)
    for (int k = 0; k < m; ++k) {
      const int b = g * 4 * m + k;
      // Leg 1 takes factor 2 and leg 2 takes factor 1, because the legs are in bit-reversed order.
      const C x0 = orig.get(b), t1 = mul(orig.get(b + m), twid(k, 2)), t2 = mul(orig.get(b + 2 * m), twid(k, 1)),
              t3 = mul(orig.get(b + 3 * m), twid(k, 3));
      const C a = x0 + t1, bb = x0 - t1, c = t2 + t3, d = t2 - t3;
      ASSERT_EQ(blk.get(b), a + c);
      ASSERT_EQ(blk.get(b + 2 * m), a - c);
      // This is bb - i d, written as a swap of parts with a sign change and no multiplication; leg
      // 3 gets bb + i d.
      ASSERT_EQ(blk.get(b + m), C(bb.real() + d.imag(), bb.imag() - d.real()));
      ASSERT_EQ(blk.get(b + 3 * m), C(bb.real() - d.imag(), bb.imag() + d.real()));
    }
  // l = 0 leaves the block alone.
  SplitBlock same = orig;
  api().radix4Pass(same.data(), m, 0, table.data());
  EXPECT_EQ(same.d, orig.d);
}

// Range leaves out its end value, so 7 is what brings in level 6.
INSTANTIATE_TEST_SUITE_P(Levels, BlockOpsAtLevel, ::testing::Range(1, 7));

}  // namespace
