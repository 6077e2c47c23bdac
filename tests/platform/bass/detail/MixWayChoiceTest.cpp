// A mixer's choice between its pool and the pulling thread alone, fed with
// made-up block costs: it takes the cheaper way, tries the other one now and
// then, ends a trial far behind at once and waits longer after each trial the
// way in use won.
#include "detail/MixWayChoice.h"

#include <gtest/gtest.h>

using platform::bass::detail::MixWayChoice;

namespace {

struct Tally {
  uint32_t pool = 0;
  uint32_t trials = 0; ///< runs of blocks on the way not preferred before them
};

/// Runs `blocks` blocks costing `alone` and `pool` per source frame.
Tally run(MixWayChoice& w, uint32_t blocks, float alone, float pool) {
  Tally t;
  bool inTrial = false;
  for (uint32_t b = 0; b < blocks; ++b) {
    const bool preferred = w.prefersPool();
    const bool onPool = w.next();
    const bool trial = onPool != preferred;
    if (trial && !inTrial)
      ++t.trials;
    inTrial = trial;
    t.pool += onPool;
    w.note(onPool, onPool ? pool : alone);
  }
  return t;
}

TEST(MixWayChoice, TakesTheCheaperWayWhicheverItIs) {
  const struct {
    const char* name;
    float alone, pool;
    bool pooled;
  } cases[] = {{"pool cheaper", 2.0f, 1.0f, true}, {"alone cheaper", 1.0f, 1.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MixWayChoice w;
    run(w, 200, c.alone, c.pool);
    EXPECT_EQ(w.prefersPool(), c.pooled);
  }
}

/// The first trial (of the pulling thread alone, at 10 times less than the
/// pool) done: alone preferred, trials at their first spacing.
void settleAlone(MixWayChoice& w) {
  run(w, 16 + MixWayChoice::kTrialBlocks, 1.0f, 10.0f);
  ASSERT_FALSE(w.prefersPool());
  ASSERT_EQ(w.trialEvery(), MixWayChoice::kTrialEvery);
}

TEST(MixWayChoice, ATrialFarBehindEndsAtItsFirstCountedBlock) {
  MixWayChoice w;
  settleAlone(w);
  // Each trial of the pool: its warm blocks and the one counted block.
  const Tally t = run(w, 5000, 1.0f, 10.0f);
  ASSERT_GT(t.trials, 0u);
  EXPECT_EQ(t.pool, t.trials * (MixWayChoice::kTrialWarm + 1));
  EXPECT_FALSE(w.prefersPool());
}

TEST(MixWayChoice, TrialsTheWayInUseWinsComeLessOftenUpToALimit) {
  MixWayChoice w;
  settleAlone(w);
  const uint32_t trialLength = MixWayChoice::kTrialWarm + 1;
  uint32_t every = w.trialEvery();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(every);
    const Tally t = run(w, every + trialLength, 1.0f, 10.0f);
    EXPECT_EQ(t.trials, 1u);
    EXPECT_EQ(w.trialEvery(), std::min(2 * every, MixWayChoice::kTrialEveryMost));
    every = w.trialEvery();
  }
  EXPECT_EQ(every, MixWayChoice::kTrialEveryMost);
  const Tally t = run(w, 4 * (every + trialLength), 1.0f, 10.0f);
  EXPECT_EQ(t.trials, 4u);
  EXPECT_EQ(t.pool, 4 * trialLength);
}

TEST(MixWayChoice, AWayThatBecameCheaperIsTakenAtItsNextTrialAndTrialsComeOftenAgain) {
  MixWayChoice w;
  settleAlone(w);
  run(w, 3000, 1.0f, 10.0f);
  const uint32_t every = w.trialEvery();
  ASSERT_GT(every, MixWayChoice::kTrialEvery);
  // The pool now costs half as much: tried and taken within one wait.
  uint32_t blocks = 0;
  while (!w.prefersPool() && blocks <= every + MixWayChoice::kTrialBlocks) {
    run(w, 1, 1.0f, 0.5f);
    ++blocks;
  }
  EXPECT_TRUE(w.prefersPool());
  EXPECT_EQ(w.trialEvery(), MixWayChoice::kTrialEvery);
}

} // namespace
