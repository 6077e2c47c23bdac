/*
 * Drives a target param toward a new value over time and checks it at exact moments. A time link
 * reads its goal from a source param, while an animation is written directly and also follows
 * outside writes to its target. Time moves when a test ticks the manual timer and clock, so each
 * expected value is plain arithmetic on the elapsed share of the duration. Capture state travels
 * the same path, and its end waits for the glide.
 */
#include <gtest/gtest.h>

#include "Counter.h"
#include "ManualTimer.h"
#include "ParamFixtures.h"
#include "Wicker/DataModel/Objects/CCaptureParamAnimation.h"
#include "Wicker/DataModel/Objects/CCaptureParamTimeLink.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::CManualClock;
using Testing::CManualTimer;
using Testing::MakeParam;

// Link with both params at 0 in the range 0 to 10 and a glide of 100 ms. The link is declared last
// and so destroyed first, while the timer, clock and params it points to still exist.
struct CGlide {
  CManualTimer timer;
  CManualClock clock;
  std::unique_ptr<CCaptureParam> source = MakeParam(0, 10, 0);
  std::unique_ptr<CCaptureParam> target = MakeParam(0, 10, 0);
  CCaptureParamTimeLink link{&timer, nullptr, nullptr, &clock};
  CGlide() {
    link.SetTarget(target.get());
    link.SetSource(source.get());
    link.SetEnabled(true);
    link.SetDuration(100);
  }
  void Tick(int ms) { timer.Tick(clock, ms); }
};

TEST(CCaptureParamTimeLink, StartsItsTimerAt50Ms) {
  CGlide g;
  EXPECT_EQ(g.timer.timers.size(), 1u);
  EXPECT_EQ(g.timer.lastPeriod, 50);
  // Starts are compared before and after, so the count does not depend on how often the fixture's
  // setup started the timer.
  const int starts = g.timer.starts;
  g.link.SetRefreshTime(50);
  EXPECT_EQ(g.timer.starts, starts) << "the same period does not restart the timer";
}

TEST(CCaptureParamTimeLink, GlidesLinearlyAndStops) {
  CGlide g;
  g.source->SetValue(8);
  EXPECT_EQ(g.target->GetValue(), 0);
  struct Step {
    int ms;
    double value;
  };
  // The first 25 ms are a quarter of the way from 0 to 8, so 2; 50 ms give 4 and 100 ms give 8.
  // The last tick runs past the end and must not overshoot.
  for (const Step s : {Step{25, 2}, Step{25, 4}, Step{50, 8}, Step{50, 8}}) {
    g.Tick(s.ms);
    EXPECT_DOUBLE_EQ(g.target->GetValue(), s.value) << g.clock.now;
  }
  EXPECT_FALSE(g.link.IsAnimating());
}

TEST(CCaptureParamTimeLink, NewValueRestartsFromWhereTargetIs) {
  CGlide g;
  g.source->SetValue(8);
  g.Tick(50);
  EXPECT_DOUBLE_EQ(g.target->GetValue(), 4);
  g.source->SetValue(0);
  // Had the new glide kept the 50 ms left of the old one, the target would already be at 0 here.
  g.Tick(50);
  EXPECT_DOUBLE_EQ(g.target->GetValue(), 2) << "halfway from 4 back to 0 with the full duration";
  g.Tick(50);
  EXPECT_DOUBLE_EQ(g.target->GetValue(), 0);
}

TEST(CCaptureParamTimeLink, ZeroDurationAppliesAtOnce) {
  CGlide g;
  g.link.SetDuration(0);
  // No tick follows: with no duration the value passes straight through the setter.
  g.source->SetValue(6);
  EXPECT_EQ(g.target->GetValue(), 6);
}

TEST(CCaptureParamTimeLink, DurationToZeroCompletesRunningGlide) {
  CGlide g;
  g.source->SetValue(8);
  g.Tick(25);
  // The target stands at 2 after 25 ms; dropping the duration jumps it to the goal of 8 without
  // another tick.
  g.link.SetDuration(0);
  EXPECT_EQ(g.target->GetValue(), 8);
  EXPECT_FALSE(g.link.IsAnimating());
}

TEST(CCaptureParamTimeLink, CaptureHeldUntilArrival) {
  CGlide g;
  CCounter end(g.target->GetEndCaptureEvent());
  g.source->BeginCapture();
  EXPECT_TRUE(g.target->IsCapturing());
  g.source->SetValue(8);
  // The source's end is held back while the target still travels, so listeners on the target see
  // one capture around the whole movement.
  g.source->EndCapture();
  EXPECT_TRUE(g.target->IsCapturing()) << "ends only after the glide";
  g.Tick(50);
  EXPECT_TRUE(g.target->IsCapturing());
  g.Tick(50);
  EXPECT_FALSE(g.target->IsCapturing());
  EXPECT_EQ(end.count, 1);
}

TEST(CCaptureParamTimeLink, EqualValueDeliversPendingEndAtOnce) {
  CGlide g;
  g.source->BeginCapture();
  g.source->SetValue(8);
  g.source->EndCapture();
  g.target->SetValue(5);
  // The target was moved to 5 by hand, so the new goal needs no glide. The held end then has no
  // arrival to wait for and must go out at once.
  g.source->SetValue(5);
  EXPECT_FALSE(g.target->IsCapturing());
}

TEST(CCaptureParamTimeLink, ClampingTargetStopsAtProgressOne) {
  CGlide g;
  // The goal of 8 is out of reach: halfway gives 4, and the last step is clamped to 5. A stop that
  // waited for the target to equal 8 would never come, so elapsed time has to end the glide.
  g.target->GetEditableInfo().SetMax(5);
  g.source->SetValue(8);
  g.Tick(50);
  EXPECT_DOUBLE_EQ(g.target->GetValue(), 4);
  g.Tick(50);
  EXPECT_EQ(g.target->GetValue(), 5);
  EXPECT_FALSE(g.link.IsAnimating());
}

TEST(CCaptureParamTimeLink, DestructionStopsTimer) {
  CManualTimer timer;
  {
    CCaptureParamTimeLink link(&timer);
    EXPECT_EQ(timer.timers.size(), 1u);
  }
  EXPECT_TRUE(timer.timers.empty());
}

TEST(CCaptureParamAnimation, ConnectCopiesValueAndDescription) {
  CManualTimer timer;
  CManualClock clock;
  auto target = MakeParam(0, 10, 3);
  target->GetEditableInfo().SetName("Gain");
  CCaptureParamAnimation animation(&timer, target.get(), &clock);
  EXPECT_EQ(animation.GetValue(), 3);
  EXPECT_STREQ(animation.GetInfo()->GetName(), "Gain");
  EXPECT_EQ(animation.GetInfo()->GetMax(), 10);
  // Edited after the connection, so the description is followed and not just copied once.
  target->GetEditableInfo().SetUnit("dB");
  EXPECT_STREQ(animation.GetInfo()->GetUnit(), "dB");
}

TEST(CCaptureParamAnimation, WrittenValueGlidesAndTargetWritesCancel) {
  CManualTimer timer;
  CManualClock clock;
  auto target = MakeParam(0, 10, 0);
  CCaptureParamAnimation animation(&timer, target.get(), &clock);
  animation.SetDuration(100);
  animation.SetValue(10);
  EXPECT_EQ(target->GetValue(), 0);
  timer.Tick(clock, 50);
  EXPECT_DOUBLE_EQ(target->GetValue(), 5);
  EXPECT_EQ(animation.GetValue(), 10) << "the glide's own steps do not move the animation";
  // A write from outside wins over the running glide: the animation takes over the 2, and the next
  // tick must not pull the target back toward 10.
  target->SetValue(2);
  EXPECT_EQ(animation.GetValue(), 2);
  timer.Tick(clock, 50);
  EXPECT_EQ(target->GetValue(), 2) << "the glide was cancelled";
}

TEST(CCaptureParamAnimation, DisabledAppliesAtOnce) {
  CManualTimer timer;
  CManualClock clock;
  auto target = MakeParam(0, 10, 0);
  CCaptureParamAnimation animation(&timer, target.get(), &clock);
  CCounter enabled(animation.GetEnabledChangedEvent());
  animation.SetEnabled(false);
  animation.SetValue(7);
  EXPECT_EQ(target->GetValue(), 7);
  EXPECT_EQ(enabled.count, 1);
}

TEST(CCaptureParamAnimation, GrabDuringGlideHoldsTargetCapture) {
  CManualTimer timer;
  CManualClock clock;
  auto target = MakeParam(0, 10, 0);
  CCaptureParamAnimation animation(&timer, target.get(), &clock);
  animation.SetDuration(100);
  animation.SetValue(10);
  animation.BeginCapture();
  animation.EndCapture();
  // The grab is already over, but the target stays captured until the glide arrives at 100 ms.
  EXPECT_TRUE(target->IsCapturing());
  timer.Tick(clock, 100);
  EXPECT_FALSE(target->IsCapturing());
}

} // namespace
} // namespace Wicker::DataModel::Objects
