// Layout of the level-0 setup record and its table builders.
#include <gtest/gtest.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;

// Checks the record that level 0's realInit builds: where its tables start, the first
// recombination factors, the scaling fields each flag sets, and what a failed init leaves behind.
// The record normally comes from fft_test::makeSetup, but the failure test calls realInit on raw
// memory to see the effect of each error. Table pointers are compared as byte offsets from the
// record, so the expected numbers do not depend on where the memory lies.
ptrdiff_t off(const FftRealSpec* r, const void* p) {
  return p ? static_cast<const unsigned char*>(p) - reinterpret_cast<const unsigned char*>(r) : -1;
}

TEST(SetupRecord, LevelZeroTableOffsets) {
  struct Case { int32_t order; ptrdiff_t bitrev, radix, quarter, fwd, inv, inner0, twist0; int32_t work; };
  // The inverse recombination table follows the forward one after 4n bytes: 256 at order 6, 512 at
  // order 7. Of the offsets listed, only the bit reversal's 144 is not a multiple of 64.
  const Case cases[] = {
      {5, -1, -1, -1, -1, -1, -1, -1, 0},
      {6, -1, -1, -1, 192, 448, -1, -1, 0},
      {7, 144, 256, -1, 1088, 1088 + 512, -1, -1, 0},
      {12, 144, 2240, 14592, 22784, 22784 + 16384, -1, -1, 0},
      {13, 144, 4288, -1, 73216, 73216 + 32768, 7424, 7680, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    fft_test::Setup s = fft_test::makeSetup(levelApi(0), c.order, 8, 3);
    ASSERT_EQ(s.status, 0);
    const FftRealSpec* r = s.record;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % 64, 0u);
    EXPECT_EQ(r->identifier, 9u);
    EXPECT_EQ(r->order, c.order);
    EXPECT_EQ(off(r, r->bitReverse), c.bitrev);
    EXPECT_EQ(off(r, r->radixTwiddles), c.radix);
    EXPECT_EQ(off(r, r->quarterCircle), c.quarter);
    EXPECT_EQ(off(r, r->forwardRecombine), c.fwd);
    EXPECT_EQ(off(r, r->inverseRecombine), c.inv);
    EXPECT_EQ(off(r, r->innerRadix[0]), c.inner0);
    EXPECT_EQ(off(r, r->twist[0]), c.twist0);
    EXPECT_EQ(r->innerRadix[1], nullptr);
    EXPECT_EQ(r->reserved72, nullptr);
    EXPECT_EQ(r->workBytes, c.work);
  }
}

TEST(SetupRecord, RecombinationTablesStartAsDocumented) {
  fft_test::Setup s = fft_test::makeSetup(levelApi(0), 6, 8);
  ASSERT_EQ(s.status, 0);
  const double* f = s.record->forwardRecombine;
  // Factors are interleaved pairs starting at k = 0: 0.5 cos(2 pi k/64), then 0.5 - 0.5 sin(2 pi
  // k/64), so k = 0 gives 0.5 twice.
  EXPECT_EQ(f[0], 0.5);
  EXPECT_EQ(f[1], 0.5);
  EXPECT_NEAR(f[2], 0.5 * std::cos(M_PI / 32), 1e-16);
  EXPECT_NEAR(f[3], 0.5 - 0.5 * std::sin(M_PI / 32), 1e-16);
  const double* inv = s.record->inverseRecombine;
  EXPECT_EQ(inv[0], 1.0);
  EXPECT_FALSE(std::signbit(inv[1]));  // +0, never -0
  // Order 18: the two-level tables, equal in both directions, 640 factors.
  fft_test::Setup big = fft_test::makeSetup(levelApi(0), 18, 8);
  ASSERT_EQ(big.status, 0);
  EXPECT_EQ(std::memcmp(big.record->forwardRecombine, big.record->inverseRecombine, 640 * 16), 0);
  // 640 is 512 + 2^18/2048; at 16 bytes each that is 10240, already a multiple of 64.
  EXPECT_EQ(off(big.record, big.record->inverseRecombine) - off(big.record, big.record->forwardRecombine),
            640 * 16);
}

TEST(SetupRecord, ScalingFieldsFollowTheFlag) {
  struct Case { int32_t flag, fwd, inv; double factor; };
  // Order 7 has n = 128. Flag 4 scales both directions by 1/sqrt(128), which makes 1/128 over a
  // round trip.
  const Case cases[] = {{8, 0, 0, 0.0}, {1, 1, 0, 1.0 / 128}, {2, 0, 1, 1.0 / 128}, {4, 1, 1, 1.0 / std::sqrt(128.0)}};
  for (const Case& c : cases) {
    fft_test::Setup s = fft_test::makeSetup(levelApi(0), 7, c.flag);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.record->forwardScaled, c.fwd);
    EXPECT_EQ(s.record->inverseScaled, c.inv);
    EXPECT_EQ(s.record->factor, c.factor);
  }
}

TEST(SetupRecord, FailedInitIsNeverValid) {
  const auto& api = levelApi(0);
  // The 0xFF fill makes the identifier nonzero, so the 0 read after the failed calls must have
  // been written by one of them.
  std::vector<unsigned char> mem(200000, 0xFF);
  FftRealSpec* spec = nullptr;
  auto* rec = reinterpret_cast<FftRealSpec*>((reinterpret_cast<uintptr_t>(mem.data()) + 63) & ~uintptr_t{63});
  EXPECT_EQ(api.realInit(nullptr, 7, 8, 1, mem.data(), nullptr), kFftNullPointer);
  EXPECT_EQ(api.realInit(&spec, 28, 8, 1, mem.data(), nullptr), kFftBadOrder);
  EXPECT_EQ(api.realInit(&spec, -1, 8, 1, mem.data(), nullptr), kFftBadOrder);
  EXPECT_EQ(api.realInit(&spec, 7, 8, 1, nullptr, nullptr), kFftNullPointer);
  EXPECT_EQ(api.realInit(&spec, 7, 3, 1, mem.data(), nullptr), kFftBadFlag);
  EXPECT_EQ(rec->identifier, 0u);
  ASSERT_EQ(api.realInit(&spec, 7, 8, 1, mem.data(), nullptr), 0);
  EXPECT_EQ(rec->identifier, 9u);
  // Order 11 without an init buffer: -8, and the earlier valid record is gone.
  EXPECT_EQ(api.realInit(&spec, 11, 8, 1, mem.data(), nullptr), kFftNullPointer);
  EXPECT_EQ(rec->identifier, 0u);
  std::vector<double> x(2048, 1.0);
  EXPECT_EQ(api.realForward(x.data(), x.data(), rec, nullptr), kFftBadSpec);
  // The pointer survives the failed re-init, so a non-null spec alone does not prove a usable
  // record; the identifier does.
  EXPECT_EQ(spec, rec);  // written only by the successful call
}

}  // namespace
