// The paint pacer on a hand-driven clock and timer provider: what reaches
// the paint pass, when, and that the last change always does.
#include "Wicker/GUI/CPaintPacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Wicker::Core::C2DRectangle;
using Wicker::GUI::CPaintPacer;
using namespace std::chrono_literals;

/// One-shot-capable timers run by hand: Advance moves the clock and runs
/// each command whose period has passed since it was started.
class CManualTimers : public Wicker::System::ITimerProvider {
public:
  // Holds one command at a time: a second start replaces the first command and its due time.
  bool StartTimer(int periodMs, Wicker::Core::ICommand* command) override {
    mCommand = command;
    mDue = mNow + std::chrono::milliseconds(periodMs);
    ++mStarts;
    return true;
  }
  // Disarms whatever command is held, and answers true only when it was the one passed in.
  bool StopTimer(Wicker::Core::ICommand* command, bool) override {
    const bool had = mCommand == command;
    mCommand = nullptr;
    return had;
  }
  void Advance(std::chrono::milliseconds by) {
    const auto end = mNow + by;
    // A command may stop or restart the timer while it runs, so both conditions are read again
    // each round. A restart that falls due before end runs within the same call.
    while (mCommand != nullptr && mDue <= end) {
      // The clock stands at the due time while the command runs: going from 25 to 75 ms with a
      // timer due at 50, the hand-on is stamped 50, not 75.
      mNow = mDue;
      Wicker::Core::ICommand* c = mCommand;
      // Moved on before Execute, so that a StartTimer call made inside the command keeps its own
      // due time.
      mDue += std::chrono::milliseconds(1000000); // periodic until stopped
      c->Execute();
    }
    mNow = end;
  }
  CPaintPacer::Clock::time_point Now() const { return mNow; }
  bool Armed() const { return mCommand != nullptr; }
  int mStarts = 0;

private:
  // The fixture subtracts these same 100 s, so the tests read times from 0.
  CPaintPacer::Clock::time_point mNow{std::chrono::seconds(100)};
  CPaintPacer::Clock::time_point mDue{};
  Wicker::Core::ICommand* mCommand = nullptr;
};

struct CPacerFixture : testing::Test {
  struct SSent {
    long long atMs;
    C2DRectangle rect;
  };
  CManualTimers timers;
  std::vector<SSent> sent;
  // Declared after timers and sent, which its arguments use, so it is built last and destroyed
  // first.
  CPaintPacer pacer{&timers,
                    [this](const C2DRectangle& r) {
                      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          timers.Now().time_since_epoch() - std::chrono::seconds(100));
                      sent.push_back({ms.count(), r});
                    },
                    [this] { return timers.Now(); }};
};

TEST_F(CPacerFixture, WithoutARefreshTimeEveryChangeGoesOnAtOnce) {
  EXPECT_EQ(pacer.GetRefreshTime(), 0);
  for (int i = 0; i < 5; ++i)
    pacer.Invalidate({i, 0, 2, 2});
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[4].rect, C2DRectangle(4, 0, 2, 2));
  EXPECT_EQ(timers.mStarts, 0);
}

TEST_F(CPacerFixture, AChangeAfterAQuietIntervalGoesOnAtOnce) {
  pacer.SetRefreshTime(50);
  pacer.Invalidate({0, 0, 4, 4});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].atMs, 0);
  // Exactly one interval: a gap equal to the refresh time already counts as quiet.
  timers.Advance(50ms);
  pacer.Invalidate({1, 1, 4, 4});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].atMs, 50);
  EXPECT_FALSE(timers.Armed());
}

TEST_F(CPacerFixture, ChangesWithinTheIntervalAreMergedIntoOneAtItsEnd) {
  pacer.SetRefreshTime(50);
  pacer.Invalidate({10, 10, 5, 5});
  timers.Advance(20ms);
  pacer.Invalidate({0, 30, 2, 2});
  timers.Advance(5ms);
  // The merged changes arrive at 20 and 25 ms. Their hand-on is due at 50, one interval after the
  // previous hand-on and not after either change.
  pacer.Invalidate({40, 0, 10, 4});
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(pacer.HasPending());
  timers.Advance(24ms);
  EXPECT_EQ(sent.size(), 1u); // 49 ms: not yet
  timers.Advance(1ms);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].atMs, 50);
  // The first rectangle has already gone on; the pending two span x from 0 to 40 + 10 = 50 and y
  // from 0 to 30 + 2 = 32.
  EXPECT_EQ(sent[1].rect, C2DRectangle(0, 0, 50, 32)); // the three rectangles' bounds
  EXPECT_FALSE(pacer.HasPending());
  EXPECT_FALSE(timers.Armed());
}

// A value written every millisecond for a second: one hand-on per interval
// and the last write's hand-on at most one interval after it.
TEST_F(CPacerFixture, ASteadyStreamGoesOnAtTheRefreshRateAndEndsWithTheLastChange) {
  struct SCase {
    int refreshMs;
    // Writes run from 0 to 999 ms. At 50 ms the hand-ons fall at 0, 50, ... 1000, which is 21; at
    // 33 ms they fall at 0, 33, ... 990 and 1023, which is 32.
    std::size_t most;
  };
  for (const SCase c : {SCase{50, 21}, SCase{20, 51}, SCase{33, 32}}) {
    sent.clear();
    // The quiet second lets write 0 go on at once. lastWrite relies on that: it takes the first
    // hand-on as the time of write 0 and adds 999.
    timers.Advance(1000ms);
    pacer.SetRefreshTime(c.refreshMs);
    for (int i = 0; i < 1000; ++i) {
      pacer.Invalidate({i % 7, 0, 1, 1});
      timers.Advance(1ms);
    }
    const long long lastWrite = sent.empty() ? 0 : sent.front().atMs + 999;
    timers.Advance(std::chrono::milliseconds(c.refreshMs));
    ASSERT_FALSE(sent.empty());
    EXPECT_LE(sent.size(), c.most) << c.refreshMs;
    EXPECT_GE(sent.size(), c.most - 2) << c.refreshMs;
    for (std::size_t i = 1; i < sent.size(); ++i)
      EXPECT_GE(sent[i].atMs - sent[i - 1].atMs, c.refreshMs) << c.refreshMs << " at " << i;
    EXPECT_FALSE(pacer.HasPending());
    EXPECT_GE(sent.back().atMs, lastWrite) << c.refreshMs;
    EXPECT_LE(sent.back().atMs, lastWrite + c.refreshMs) << c.refreshMs;
  }
}

// While a gesture runs, a stream of changes goes on at the display's pace
// (kGestureMs) whatever the refresh time; before and after it, at the
// refresh time. A refresh time shorter than that pace keeps its own.
TEST_F(CPacerFixture, DuringAGestureChangesGoOnAtTheDisplaysPace) {
  bool gesture = false;
  pacer.SetGestureTest([&] { return gesture; });
  const auto stream = [&](int refreshMs) {
    sent.clear();
    timers.Advance(1000ms);
    pacer.SetRefreshTime(refreshMs);
    for (int i = 0; i < 400; ++i) {
      pacer.Invalidate({i % 5, 0, 1, 1});
      timers.Advance(1ms);
    }
    // Longer than the refresh times used here, so the trailing hand-on is counted too.
    timers.Advance(100ms);
    return sent.size();
  };
  const std::size_t idle = stream(50);
  gesture = true;
  const std::size_t held = stream(50);
  const std::size_t shortRefresh = stream(10);
  gesture = false;
  // Hand-ons at 0, 50, ... 400 ms make 9.
  EXPECT_LE(idle, 9u) << "at the refresh time";
  EXPECT_GE(held, 400u / CPaintPacer::kGestureMs - 1) << "at the display's pace";
  EXPECT_LE(held, 400u / CPaintPacer::kGestureMs + 2);
  // sent holds only the 10 ms stream here, since each stream clears it first; the check has to
  // come before the next call.
  for (std::size_t i = 1; i < sent.size(); ++i)
    EXPECT_GE(sent[i].atMs - sent[i - 1].atMs, 10);
  EXPECT_GE(shortRefresh, 39u) << "a shorter refresh time keeps its own pace";
  EXPECT_EQ(stream(50), idle) << "after the gesture";
}

TEST_F(CPacerFixture, DroppingTheRefreshTimeHandsOnWhatIsPending) {
  pacer.SetRefreshTime(50);
  pacer.Invalidate({0, 0, 1, 1});
  pacer.Invalidate({3, 3, 1, 1});
  ASSERT_EQ(sent.size(), 1u);
  // The clock does not move, so the pending change goes on inside this call and not through the
  // timer.
  pacer.SetRefreshTime(0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].rect, C2DRectangle(3, 3, 1, 1));
  EXPECT_FALSE(timers.Armed());
  pacer.Invalidate({5, 5, 1, 1});
  EXPECT_EQ(sent.size(), 3u);
}

TEST(CPaintPacer, WithoutTimersAMergedChangeGoesOnWithTheFirstChangeAfterTheInterval) {
  auto now = CPaintPacer::Clock::time_point(std::chrono::seconds(5));
  std::vector<C2DRectangle> sent;
  CPaintPacer pacer(
      nullptr, [&](const C2DRectangle& r) { sent.push_back(r); }, [&] { return now; });
  pacer.SetRefreshTime(50);
  pacer.Invalidate({0, 0, 1, 1});
  pacer.Invalidate({2, 0, 1, 1});
  now += 60ms;
  // With no timer nothing happens when the interval ends at 50 ms. This change at 60 ms joins the
  // pending one, and both go on as a single rectangle from x 2 to 5.
  pacer.Invalidate({4, 0, 1, 1});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], C2DRectangle(2, 0, 3, 1));
  pacer.Invalidate({0, 0, 0, 5}); // empty: nothing
  EXPECT_EQ(sent.size(), 2u);
}

} // namespace
