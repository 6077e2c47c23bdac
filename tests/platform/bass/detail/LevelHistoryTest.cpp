// The level history a channel's pulls publish and level queries read: what
// a query over a span counts, what the ring keeps, and that a query racing
// the pulls never sees a block half rewritten.
#include "detail/Engine.h"
#include "detail/LevelHistory.h"

#include <platform/os/SimdLevel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using platform::bass::detail::LevelHistory;

namespace {

constexpr int64_t kAnyAge = int64_t(1) << 60;

// `frames` stereo frames: channel 0 at `a`, channel 1 at -`b`.
std::vector<float> block(uint32_t frames, float a, float b) {
  std::vector<float> v(std::size_t(frames) * 2);
  for (uint32_t f = 0; f < frames; ++f) {
    v[f * 2] = a;
    v[f * 2 + 1] = -b;
  }
  return v;
}

TEST(LevelHistory, ASpanCountsTheNewestBlocksUntilItIsCovered) {
  LevelHistory h(2);
  h.publish(block(100, 0.5f, 0.25f).data(), 100);
  h.publish(block(100, 0.125f, 0.75f).data(), 100);
  struct Case {
    uint64_t frames;
    uint64_t counted;
    float peak0, peak1;
    double sum0, sum1;
  };
  const Case cases[] = {
      {1, 100, 0.125f, 0.75f, 100 * 0.125 * 0.125, 100 * 0.75 * 0.75},
      {100, 100, 0.125f, 0.75f, 100 * 0.125 * 0.125, 100 * 0.75 * 0.75},
      {101, 200, 0.5f, 0.75f, 100 * (0.125 * 0.125 + 0.5 * 0.5), 100 * (0.75 * 0.75 + 0.25 * 0.25)},
      {100000, 200, 0.5f, 0.75f, 100 * (0.125 * 0.125 + 0.5 * 0.5), 100 * (0.75 * 0.75 + 0.25 * 0.25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    float peaks[2];
    double sums[2];
    EXPECT_EQ(h.collect(c.frames, kAnyAge, peaks, sums), c.counted);
    EXPECT_EQ(peaks[0], c.peak0);
    EXPECT_EQ(peaks[1], c.peak1);
    EXPECT_NEAR(sums[0], c.sum0, 1e-6);
    EXPECT_NEAR(sums[1], c.sum1, 1e-6);
  }
}

TEST(LevelHistory, NothingPublishedOrNothingRecentCountsAsSilence) {
  LevelHistory h(2);
  float peaks[2] = {1, 1};
  double sums[2] = {1, 1};
  EXPECT_EQ(h.collect(100, kAnyAge, peaks, sums), 0u);
  EXPECT_EQ(peaks[0], 0.0f);
  EXPECT_EQ(sums[1], 0.0);
  h.publish(block(10, 0.5f, 0.5f).data(), 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(h.collect(100, 5000000, peaks, sums), 0u);  // older than 5 ms
  EXPECT_EQ(peaks[0], 0.0f);
  EXPECT_EQ(h.collect(100, kAnyAge, peaks, sums), 10u);
  EXPECT_EQ(peaks[0], 0.5f);
}

TEST(LevelHistory, TheRingKeepsTheNewestBlocksOnly) {
  LevelHistory h(1);
  // Blocks 1..300 of one frame each, the block's number as its sample.
  for (int i = 1; i <= 300; ++i) {
    const float v = float(i) / 1000.0f;
    h.publish(&v, 1);
  }
  float peak;
  double sum;
  EXPECT_EQ(h.collect(1000, kAnyAge, &peak, &sum), uint64_t(LevelHistory::kSlots));
  EXPECT_EQ(peak, 0.3f);
  double expected = 0.0;
  for (int i = 300 - int(LevelHistory::kSlots) + 1; i <= 300; ++i) expected += (i / 1000.0) * (i / 1000.0);
  EXPECT_NEAR(sum, expected, 1e-4);
}

TEST(LevelHistory, AQueryRacingThePullsSeesWholeBlocksOnly) {
  // Every block carries one value on all eight channels; a query that mixed
  // two blocks' channels would give channels different peaks over one block.
  constexpr uint32_t kChans = 8;
  LevelHistory h(kChans);
  std::atomic<bool> stop{false};
  // The pulls publish back to back, yielding between blocks as a device
  // thread waits between its blocks: a query still meets publishes all the
  // time, and on a loaded two-core machine it still gets a turn to finish.
  std::thread pull([&] {
    std::vector<float> frames(64 * kChans);
    for (uint32_t n = 1; !stop.load(); ++n) {
      std::fill(frames.begin(), frames.end(), float(n % 1000) / 1000.0f);
      h.publish(frames.data(), 64);
      std::this_thread::yield();
    }
  });
  uint64_t queries = 0, torn = 0;
  float peaks[kChans];
  double sums[kChans];
  // At least 300 ms of racing, longer (up to 10 s) until 200 whole queries.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent > std::chrono::seconds(10) || (spent > std::chrono::milliseconds(300) && queries >= 200))
      break;
    if (h.collect(1, kAnyAge, peaks, sums) != 64) continue;
    ++queries;
    for (uint32_t c = 1; c < kChans; ++c)
      if (peaks[c] != peaks[0] || sums[c] != sums[0]) ++torn;
  }
  stop.store(true);
  pull.join();
  EXPECT_GT(queries, 100u);
  EXPECT_EQ(torn, 0u);
}

// Every channel count and block length, the lanes' tail included: the peaks
// are those of a frame-by-frame pass, the sums the same but for rounding.
TEST(LevelHistory, EachChannelGetsThePeakAndSumOfItsOwnSamples) {
  for (uint32_t chans : {1u, 2u, 3u, 4u, 6u, 8u}) {
    for (uint32_t frames : {1u, 7u, 8u, 100u, 257u, 4096u}) {
      SCOPED_TRACE(testing::Message() << chans << " channels, " << frames << " frames");
      std::vector<float> v(std::size_t(frames) * chans);
      for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float(std::sin(0.37 * double(i)) * (1.0 + double(i % chans)) * 0.25);
      LevelHistory h(chans);
      h.publish(v.data(), frames);
      std::vector<float> peaks(chans);
      std::vector<double> sums(chans);
      ASSERT_EQ(h.collect(frames, kAnyAge, peaks.data(), sums.data()), frames);
      for (uint32_t c = 0; c < chans; ++c) {
        float peak = 0.0f;
        double sum = 0.0;
        for (uint32_t f = 0; f < frames; ++f) {
          const float x = v[std::size_t(f) * chans + c];
          peak = std::max(peak, std::fabs(x));
          sum += double(x) * x;
        }
        EXPECT_EQ(peaks[c], peak) << "channel " << c;
        EXPECT_NEAR(sums[c], sum, 1e-5 * std::max(1.0, sum)) << "channel " << c;
      }
    }
  }
}

// The processor's form of the level pass and the generic one give the same
// bits (same lanes, same order of additions), NaN and tails included.
TEST(LevelHistory, TheProcessorsFormGivesTheGenericFormsBits) {
  if (!platform::os::cpuSupportsAvx2Fma())
    GTEST_SKIP() << "no AVX2 here";
  for (uint32_t chans : {1u, 2u}) {
    for (uint32_t frames : {1u, 8u, 9u, 256u, 1000u, 4096u}) {
      SCOPED_TRACE(testing::Message() << chans << " channels, " << frames << " frames");
      std::vector<float> v(std::size_t(frames) * chans);
      for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float(std::sin(0.91 * double(i)) * 0.7);
      if (v.size() > 5)
        v[5] = std::nanf("");
      float peaks[2][2] = {}, sums[2][2] = {};
      for (int form = 0; form < 2; ++form) {
        platform::os::forceSimdLevel(form == 0 ? platform::os::SimdLevel::Generic : platform::os::SimdLevel::Avx2Fma);
        LevelHistory h(chans);
        h.publish(v.data(), frames);
        double wide[2] = {};
        ASSERT_EQ(h.collect(frames, kAnyAge, peaks[form], wide), frames);
        for (uint32_t c = 0; c < chans; ++c)
          sums[form][c] = float(wide[c]);
      }
      platform::os::resetSimdLevel();
      for (uint32_t c = 0; c < chans; ++c) {
        EXPECT_EQ(std::bit_cast<uint32_t>(peaks[0][c]), std::bit_cast<uint32_t>(peaks[1][c])) << "channel " << c;
        EXPECT_EQ(std::bit_cast<uint32_t>(sums[0][c]), std::bit_cast<uint32_t>(sums[1][c])) << "channel " << c;
      }
    }
  }
}

TEST(LevelHistory, BlocksOfOnePullCarryTheTimeTheOutermostPullFirstAskedFor) {
  using platform::bass::detail::monotonicNs;
  using platform::bass::detail::PullScope;
  const int64_t before = monotonicNs();
  int64_t first = 0;
  {
    PullScope pull;
    first = PullScope::now();
    EXPECT_GE(first, before);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(PullScope::now(), first);
    {
      PullScope nested; // a channel read inside the pull
      EXPECT_EQ(PullScope::now(), first);
    }
    // One clock reading serves every block the pull publishes.
    LevelHistory h(2);
    h.publish(block(10, 0.5f, 0.5f).data(), 10);
    h.publish(block(10, 0.25f, 0.25f).data(), 10);
    float peaks[2];
    double sums[2];
    EXPECT_EQ(h.collect(20, monotonicNs() - first + 1000000, peaks, sums), 20u);
  }
  // Outside a pull the clock is read each time; the next pull reads it anew.
  const int64_t outside = PullScope::now();
  EXPECT_GT(outside, first);
  PullScope next;
  EXPECT_GE(PullScope::now(), outside);
}

}  // namespace
