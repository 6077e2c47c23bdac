// Record layouts of levels 1 to 6: table offsets, split layouts and work
// fields, and that each level's size query covers its own record.
#include <gtest/gtest.h>

#include <cmath>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;

ptrdiff_t off(const FftRealSpec* r, const void* p) {
  return p ? static_cast<const unsigned char*>(p) - reinterpret_cast<const unsigned char*>(r) : -1;
}

// Long-double references: a double angle would itself be off by an ulp of 2 pi.
constexpr long double kPiL = 3.141592653589793238462643383279502884L;
double cosTurn(double k, double M) { return static_cast<double>(cosl(2 * kPiL * k / M)); }
double msinTurn(double k, double M) { return static_cast<double>(-sinl(2 * kPiL * k / M)); }

struct LayoutCase {
  int32_t level, order;
  ptrdiff_t bitrev, radix, quarter, column0, fwd;
  int32_t work;
};

TEST(SetupLevels, TableOffsetsPerLevel) {
  const LayoutCase cases[] = {
      {1, 6, -1, -1, -1, -1, 192, 0},
      {1, 7, 144, 256, -1, -1, 1280, 1024},
      {5, 5, -1, -1, -1, -1, 192, 0},
      {6, 7, -1, -1, -1, -1, 192, 0},
      {1, 16, 144, 32960, -1, 65728, 327872, 32768},
      {3, 15, 144, 1280, -1, 13632, -2, 32768},
      {5, 19, 144, 2240, -1, 264384, -2, 262144},
      {6, 19, 144, 2240, -1, 264384, -2, 262144},
      {3, 7, 144, 256, -1, -1, 1088, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    fft_test::Setup s = fft_test::makeSetup(levelApi(c.level), c.order, 8, 17);
    ASSERT_EQ(s.status, 0);
    const FftRealSpec* r = s.record;
    EXPECT_EQ(r->identifier, 9u);
    EXPECT_EQ(off(r, r->bitReverse), c.bitrev);
    EXPECT_EQ(off(r, r->radixTwiddles), c.radix);
    EXPECT_EQ(off(r, r->quarterCircle), c.quarter);
    EXPECT_EQ(off(r, r->twist[0]), c.column0);
    if (c.fwd != -2) { EXPECT_EQ(off(r, r->forwardRecombine), c.fwd); }
    EXPECT_EQ(r->innerRadix[0], nullptr);
    EXPECT_EQ(r->twist[1], nullptr);
    EXPECT_EQ(r->workBytes, c.work);
  }
  // Levels 5 and 6 of orders 5 and 7: only the recombination tables.
  for (int32_t l : {5, 6}) {
    fft_test::Setup s5 = fft_test::makeSetup(levelApi(l), 5, 8);
    EXPECT_EQ(off(s5.record, s5.record->inverseRecombine), 320);
    fft_test::Setup s7 = fft_test::makeSetup(levelApi(l), 7, 8);
    EXPECT_EQ(off(s7.record, s7.record->inverseRecombine), 704);
    EXPECT_EQ(s7.record->bitReverse, nullptr);
  }
}

TEST(SetupLevels, RecombinationTablesInPairSplitLayout) {
  fft_test::Setup s = fft_test::makeSetup(levelApi(1), 6, 8);
  const double* f = s.record->forwardRecombine;
  EXPECT_NEAR(f[0], 0.5 * std::cos(M_PI / 32), 4e-16);
  EXPECT_NEAR(f[1], 0.5 * std::cos(2 * M_PI / 32), 4e-16);
  EXPECT_NEAR(f[2], 0.5 - 0.5 * std::sin(M_PI / 32), 4e-16);
  EXPECT_NEAR(f[3], 0.5 - 0.5 * std::sin(2 * M_PI / 32), 4e-16);
  // The last pair ends with k = 16: forward (0, 0), inverse (0, -1).
  EXPECT_EQ(f[29], 0.0);
  EXPECT_EQ(f[31], 0.0);
  const double* inv = s.record->inverseRecombine;
  EXPECT_EQ(inv[29], 0.0);
  EXPECT_FALSE(std::signbit(inv[29]));
  EXPECT_EQ(inv[31], -1.0);
}

TEST(SetupLevels, TwoLevelRecombinationFromEachLevelsOrder) {
  struct Case { int32_t level, order; int64_t factors; bool equal; };
  const Case cases[] = {{0, 18, 640, true}, {2, 17, 576, true}, {4, 19, 768, true}, {5, 17, 576, true},
                        {4, 18, 65536, false}, {1, 17, 32768, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    fft_test::Setup s = fft_test::makeSetup(levelApi(c.level), c.order, 8);
    ASSERT_EQ(s.status, 0);
    const FftRealSpec* r = s.record;
    EXPECT_EQ(off(r, r->inverseRecombine) - off(r, r->forwardRecombine), ((16 * c.factors + 63) / 64) * 64);
    EXPECT_EQ(off(r, r->forwardRecombine) % 64, 0);
    EXPECT_EQ(std::memcmp(r->forwardRecombine, r->inverseRecombine, 16 * c.factors) == 0, c.equal);
  }
}

TEST(SetupLevels, PlainBitReversalAndStageTables) {
  // Level 1, m = 6: plain table 0, 16, 8, 24, 4, ... and stages 2+2+2.
  fft_test::Setup s = fft_test::makeSetup(levelApi(1), 7, 8);
  const int32_t* b = s.record->bitReverse;
  const int32_t expect[17] = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30, 0};
  EXPECT_EQ(std::vector<int32_t>(b, b + 17), std::vector<int32_t>(expect, expect + 17));
  const double* t = s.record->radixTwiddles;
  // Stage d = 16, k = 0..3 in pairs, j = 1..3: pair (0, 1) j = 1 is re W^0, re W^1, im W^0, im W^1.
  EXPECT_EQ(t[0], 1.0);
  EXPECT_NEAR(t[1], cosTurn(1, 16), 4e-16);
  EXPECT_EQ(t[2], 0.0);
  EXPECT_NEAR(t[3], msinTurn(1, 16), 4e-16);
  EXPECT_NEAR(t[4 + 1], cosTurn(2, 16), 4e-16);  // j = 2 of k = 1
  // Stage d = 64 starts after 24 doubles; its last factor (k = 15, j = 3) is double 119.
  EXPECT_NEAR(t[24 + 1], cosTurn(1, 64), 4e-16);
  EXPECT_NEAR(t[119], msinTurn(45, 64), 4e-16);
  unsigned char behind[8];
  std::memcpy(behind, t + 120, 8);
  EXPECT_EQ(behind[0], 0xCD);  // the reserved region behind the last stage is not written
  // Level 5, m = 8: quad-split radix-8 stage of d = 64 first (3+3+2).
  fft_test::Setup q = fft_test::makeSetup(levelApi(5), 9, 8);
  const double* w = q.record->radixTwiddles;
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(w[k], cosTurn(k, 64), 4e-16);      // j = 1, real parts of k = 0..3
    EXPECT_NEAR(w[4 + k], msinTurn(k, 64), 4e-16);  // then the imaginary parts
    EXPECT_NEAR(w[8 + k], cosTurn(2 * k, 64), 4e-16);
  }
  EXPECT_NEAR(w[56], cosTurn(4, 64), 4e-16);  // k = 4..7 after seven groups of eight
}

TEST(SetupLevels, ColumnGroupTableOfLevelOne) {
  // Level 1, order 16 (m = 15, b = 4, e = 11): 16 columns per group; stage 1
  // (C = 2^13): 8 column pairs x 3 factors W_C^(j x), x = column.
  fft_test::Setup s = fft_test::makeSetup(levelApi(1), 16, 8);
  const double* c = s.record->twist[0];
  EXPECT_EQ(c[0], 1.0);                                  // j = 1, column 0
  EXPECT_NEAR(c[1], cosTurn(1, 8192), 4e-16);            // j = 1, column 1
  EXPECT_NEAR(c[4 + 1], cosTurn(2, 8192), 4e-16);        // j = 2, column 1
  // After 8 x 3 x 4 doubles the final stage (C = 2^15): k = 0, x = column.
  EXPECT_NEAR(c[96 + 1], cosTurn(1, 32768), 4e-16);
  // k = 1: x = 2^11 + column.
  EXPECT_NEAR(c[96 + 64 + 1], cosTurn(2049, 32768), 4e-16);
}

TEST(SetupLevels, EverySizeQueryCoversItsRecord) {
  for (int32_t l = 1; l < 7; ++l)
    for (int32_t order = 0; order <= 22; ++order) {
      SCOPED_TRACE(testing::Message() << "level " << l << " order " << order);
      fft_test::Setup s = fft_test::makeSetup(levelApi(l), order, 8, 1);
      ASSERT_EQ(s.status, 0);
      int32_t sb, ib, wb;
      levelApi(l).realGetSize(order, 8, 1, &sb, &ib, &wb);
      EXPECT_EQ(wb, s.record->workBytes ? s.record->workBytes + 64 : 0);
      if (!s.record->inverseRecombine) continue;
      const int64_t n = int64_t{1} << order;
      const auto* end = reinterpret_cast<const unsigned char*>(s.record->inverseRecombine) +
                        (order < 17 ? 4 * n : 16 * (512 + n / 2048));
      EXPECT_LE(end, s.spec.data() + s.spec.size());
    }
}

}  // namespace

namespace {

// The published stage sequences (bits per stage, first stage without table).
struct StageCase { int32_t level, m; const char* bits; };

TEST(SetupLevels, StageTwiddleTablesFollowEachLevelsStageRule) {
  // clang-format off
  const StageCase cases[] = {
      {1, 6, "2+2+2"}, {1, 7, "3+2+2"}, {1, 8, "3+3+2"}, {1, 9, "3+3+3"}, {1, 10, "3+3+2+2"},
      {1, 11, "3+3+3+2"}, {1, 12, "3+3+3+3"}, {1, 13, "3+3+3+2+2"}, {1, 14, "3+3+3+3+2"},
      {2, 6, "3+3"}, {2, 7, "2+2+3"}, {2, 8, "2+3+3"}, {2, 10, "2+3+2+3"}, {2, 11, "3+3+2+3"},
      {2, 13, "3+3+2+2+3"}, {2, 16, "3+3+3+2+2+3"}, {4, 14, "3+3+3+2+3"}, {4, 15, "3+3+3+3+3"},
      {5, 7, "3+2+2"}, {5, 8, "3+3+2"}, {5, 10, "3+3+2+2"}, {5, 11, "3+3+3+2"}, {5, 12, "2+2+2+2+2+2"},
      {5, 13, "2+3+3+3+2"}, {5, 14, "2+2+2+2+2+2+2"}, {5, 15, "2+3+3+2+3+2"}, {6, 16, "2+2+2+2+2+2+2+2"},
      {6, 17, "2+3+3+2+3+2+2"}};
  // clang-format on
  for (const StageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " m " << c.m << " " << c.bits);
    fft_test::Setup s = fft_test::makeSetup(levelApi(c.level), c.m + 1, 8);
    ASSERT_EQ(s.status, 0);
    const double* t = s.record->radixTwiddles;
    const int g = c.level >= 5 ? 4 : 2;
    std::vector<int> bits;
    for (const char* p = c.bits; *p; ++p)
      if (*p != '+') bits.push_back(*p - '0');
    int p = bits[0];
    size_t at = 0;
    for (size_t st = 1; st < bits.size(); ++st) {
      const int r = 1 << bits[st];
      p += bits[st];
      const double d = std::ldexp(1.0, p);
      for (int k0 = 0; k0 < d / r; k0 += g)
        for (int j = 1; j < r; ++j, at += 2 * g)
          for (int l = 0; l < g; ++l) {
            const double e = j * (k0 + l);
            ASSERT_NEAR(t[at + l], cosTurn(e, d), 4e-16) << "stage " << st << " k " << k0 + l << " j " << j;
            ASSERT_NEAR(t[at + g + l], msinTurn(e, d), 4e-16) << "stage " << st << " k " << k0 + l << " j " << j;
          }
    }
    EXPECT_EQ(p, c.m);
    unsigned char behind;
    std::memcpy(&behind, t + at, 1);
    EXPECT_EQ(behind, 0xCD);  // nothing written past the last stage
  }
}

}  // namespace
