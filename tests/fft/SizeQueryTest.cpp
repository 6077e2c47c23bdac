// The size query of every level: published examples, check order, and that
// the sizes cover what the level-0 setup lays out.
#include <gtest/gtest.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;

// Pins the byte counts that each level's realGetSize reports, the order of its argument checks,
// and that a built level-0 record fits in the size reported. These tests reach a level directly
// through levelApi, whatever level is current. The last test uses the entry points instead, so it
// must force a level first and set level 0 again afterwards.
struct SizeCase { int32_t level, order, spec, init, work; };

TEST(SizeQuery, ExamplesHoldAtEveryLevel) {
  std::vector<SizeCase> cases = {
      {1, 7, 2496, 0, 1088}, {2, 7, 2496, 0, 1088}, {4, 7, 2496, 0, 1088}, {0, 7, 2496, 0, 0},
      {3, 7, 2496, 0, 0},    {5, 7, 1280, 0, 0},    {6, 7, 1280, 0, 0},
      {4, 12, 67968, 8320, 32832}, {4, 17, 2163072, 262272, 1048640}, {4, 18, 3309952, 524416, 32832},
      {4, 19, 2189696, 1048704, 65600}, {4, 28, 1082705280, 536871040, 131136},
      {5, 18, 2249088, 524416, 2097216}, {6, 18, 2249088, 524416, 2097216},
      {5, 19, 2386304, 1048704, 262208}, {6, 19, 2386304, 1048704, 262208},
      {0, 12, 59776, 8320, 0}, {0, 13, 139968, 17600, 1088}, {3, 14, 237952, 32896, 0}};
  for (int32_t l : {1, 2, 4, 5, 6}) cases.push_back({l, 11, 34176, 4224, 16448});
  for (int32_t l = 0; l < 7; ++l) {
    for (int32_t o = 0; o <= 4; ++o) cases.push_back({l, o, 208, 0, 0});
    // Levels 5 and 6 already have recombination tables at order 5: they start at 192, take 128
    // bytes each, and 64 spare bytes bring the total to 512. The lower levels have none until
    // order 6, where 192 + 2 * 256 + 64 gives 768.
    cases.push_back({l, 5, l >= 5 ? 512 : 208, 0, 0});
    cases.push_back({l, 6, 768, 0, 0});
  }
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    // The sizes must not depend on the scaling flag, so one row serves all four.
    for (int32_t flag : {1, 2, 4, 8}) {
      // Zero is a valid answer for the init and work sizes, so -1 is what exposes an output that
      // was never written.
      int32_t s = -1, i = -1, w = -1;
      ASSERT_EQ(levelApi(c.level).realGetSize(c.order, flag, 7, &s, &i, &w), 0);
      EXPECT_EQ(s, c.spec);
      EXPECT_EQ(i, c.init);
      EXPECT_EQ(w, c.work);
    }
  }
}

TEST(SizeQuery, ChecksInOrderAndWritesNothingOnError) {
  struct Case { int32_t level, order, flag; bool nullOut; int32_t status; };
  // The rows show two separate order checks. Orders 31 and -1 are refused even before a null
  // output or a bad flag, but order 28 at level 0 with flag 3 reports the flag: the level's own
  // limit is tested only after it.
  const Case cases[] = {
      {0, 31, 8, true, kFftBadOrder}, {0, -1, 8, true, kFftBadOrder}, {0, 10, 8, true, kFftNullPointer},
      {0, 10, 3, false, kFftBadFlag}, {0, 28, 3, false, kFftBadFlag}, {0, 31, 3, false, kFftBadOrder},
      {0, 28, 8, false, kFftBadOrder}, {3, 28, 8, false, kFftBadOrder}, {1, 29, 8, false, kFftBadOrder},
      {6, 30, 8, false, kFftBadOrder}, {2, 28, 8, false, 0}, {4, 28, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order << " flag " << c.flag);
    int32_t s = -7, i = -7, w = -7;
    const int32_t st = levelApi(c.level).realGetSize(c.order, c.flag, 1, c.nullOut ? nullptr : &s, &i, &w);
    EXPECT_EQ(st, c.status);
    if (st != 0) { EXPECT_EQ(s, -7); }
  }
}

TEST(SizeQuery, EveryOrderGivesPositiveAlignedSizesAtEveryLevel) {
  for (int32_t l = 0; l < 7; ++l)
    for (int32_t o = 0; o <= 28; ++o) {
      int32_t s = 0, i = 0, w = 0;
      const int32_t st = levelApi(l).realGetSize(o, 8, 1, &s, &i, &w);
      // Levels 0 and 3 stop at order 27; the others accept 28.
      if ((l == 0 || l == 3) && o == 28) { EXPECT_EQ(st, kFftBadOrder); continue; }
      ASSERT_EQ(st, 0) << "level " << l << " order " << o;
      EXPECT_GE(s, 208);
      // A record without tables takes 208 bytes, which leaves 16 modulo 64; once a level has
      // tables, the size is a multiple of 64.
      EXPECT_EQ(s % 64, (l >= 5 ? o <= 4 : o <= 5) ? 208 % 64 : 0) << l << " " << o;
      // Comparing the two conditions tests both directions: no init buffer up to order 10, and
      // always one from 11 on.
      EXPECT_EQ(i == 0, o <= 10);
      EXPECT_GE(w, 0);
    }
}

// Every table of the level-0 record ends inside the memory the query asked
// for, even when the caller's block starts just past a 64-byte boundary.
TEST(SizeQuery, LevelZeroSizesCoverTheRecord) {
  for (int32_t order = 6; order <= 22; ++order) {
    SCOPED_TRACE(order);
    fft_test::Setup s = fft_test::makeSetup(levelApi(0), order, 8, 1);
    ASSERT_EQ(s.status, 0);
    const int64_t n = int64_t{1} << order;
    // The inverse recombination table is taken as the record's last, so its end bounds the others.
    // It holds 4n bytes below order 18, then 512 + n/2048 factors of 16 bytes, for example 10240
    // bytes at order 18.
    const auto* end = reinterpret_cast<const unsigned char*>(s.record->inverseRecombine) +
                      (order < 18 ? 4 * n : 16 * (512 + n / 2048));
    EXPECT_LE(end, s.spec.data() + s.spec.size());
    int32_t sb, ib, wb;
    levelApi(0).realGetSize(order, 8, 1, &sb, &ib, &wb);
    // The query adds 64 bytes to a nonzero work size, as in 1024 to 1088 at order 13, but zero
    // stays zero.
    EXPECT_EQ(wb, s.record->workBytes ? s.record->workBytes + 64 : 0);
  }
}

// Through the entry points each level answers with its own highest order: an
// order above it is out of range there even where a lower level carries it.
// The order is tested before the memory, so a null spec memory shows it.
TEST(SizeQuery, EntryPointsAnswerWithTheCurrentLevelsHighestOrder) {
  struct Case {
    int32_t level, order, sizeStatus, initStatus;
  };
  const Case cases[] = {{3, 28, kFftBadOrder, kFftBadOrder},
                        {0, 28, kFftBadOrder, kFftBadOrder},
                        {3, 27, 0, kFftNullPointer},
                        {2, 28, 0, kFftNullPointer},
                        {1, 29, kFftBadOrder, kFftBadOrder}};
  for (const Case& c : cases) {
    if (!nrv::fft::hardwareRunsLevel(c.level))
      continue;
    SCOPED_TRACE(testing::Message() << "level " << c.level << " order " << c.order);
    nrv::fft::forceCpuLevel(c.level);
    int32_t s = -7, i = -7, w = -7;
    // The checks from here on are EXPECT, not ASSERT, because an early return would skip the reset
    // to level 0 below.
    EXPECT_EQ(fftRealGetSize(c.order, 8, 1, &s, &i, &w), c.sizeStatus);
    if (c.sizeStatus != 0) {
      EXPECT_EQ(s, -7);
    }
    FftRealSpec* record = nullptr;
    EXPECT_EQ(fftRealInit(&record, c.order, 8, 1, nullptr, nullptr), c.initStatus);
    EXPECT_EQ(record, nullptr);
    nrv::fft::forceCpuLevel(0);
  }
}

}  // namespace
