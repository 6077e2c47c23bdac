// A record built through the entry points keeps the level it was built for:
// after a level change the transforms still run that level's code on it
// (the tables of one level are laid out for its kernels only).
#include <gtest/gtest.h>

#include <memory>

#include "LargeOrderOracle.h"

namespace {

using large_test::AtLevel;
using large_test::EntrySetup;

std::vector<int32_t> runnableLevels() {
  std::vector<int32_t> out;
  for (int32_t l = 0; l < nrv::fft::kLevelCount; ++l)
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back(l);
  return out;
}

TEST(SetupLevelChange, RecordRunsTheCodeOfTheLevelThatBuiltIt) {
  const std::vector<int32_t> levels = runnableLevels();
  // Orders of the straight-line, mid and large paths of the levels.
  for (int32_t order : {6, 12, 19}) {
    const size_t n = size_t{1} << order;
    const std::vector<double> x = fft_test::randomSignal(n, 70u + static_cast<uint32_t>(order));
    // Each level's record used at the lowest and the highest level.
    for (int32_t made : levels)
      for (int32_t used : {levels.front(), levels.back()}) {
        if (made == used) continue;
        SCOPED_TRACE(testing::Message() << "order " << order << " made at " << made << " used at " << used);
        std::unique_ptr<EntrySetup> s;
        std::vector<double> expectFwd(n), expectInv(n), fwd(n), inv(n);
        {
          AtLevel at(made);
          s = std::make_unique<EntrySetup>(order, 2);
          ASSERT_EQ(fftRealForward(x.data(), expectFwd.data(), s->record, s->work.data()), 0);
          ASSERT_EQ(fftRealInverse(x.data(), expectInv.data(), s->record, s->work.data()), 0);
        }
        AtLevel at(used);
        ASSERT_EQ(fftRealForward(x.data(), fwd.data(), s->record, s->work.data()), 0);
        ASSERT_EQ(fftRealInverse(x.data(), inv.data(), s->record, s->work.data()), 0);
        EXPECT_EQ(std::memcmp(fwd.data(), expectFwd.data(), n * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(inv.data(), expectInv.data(), n * sizeof(double)), 0);
      }
  }
}

TEST(SetupLevelChange, RecordsOfUnknownOriginTakeTheCurrentLevel) {
  // Built by level 0's own init, the record carries no level and the entry
  // points hand it to level 0 (the current level here).
  fft_test::Setup s = fft_test::makeSetup(nrv::fft::levelApi(0), 10, 8);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.record->madeAtLevel, 0);
  const std::vector<double> x = fft_test::randomSignal(1024, 4);
  std::vector<double> viaEntry(1024), direct(1024);
  AtLevel at(0);
  ASSERT_EQ(fftRealForward(x.data(), viaEntry.data(), s.record, s.work.data()), 0);
  ASSERT_EQ(nrv::fft::levelApi(0).realForward(x.data(), direct.data(), s.record, s.work.data()), 0);
  EXPECT_EQ(viaEntry, direct);
}

}  // namespace
