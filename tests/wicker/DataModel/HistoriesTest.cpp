/*
 * Exercises the ring of timed samples and the two histories that fill such a ring, one from a
 * parameter and one from a curve. Time passes only through a hand-driven timer and clock, so each
 * Tick stands for a known number of milliseconds and sample positions can be worked out exactly.
 * Histories are read at times relative to the newest sample, with 0 for now and negative values
 * for the past.
 */
#include <gtest/gtest.h>

#include "Counter.h"
#include "ManualTimer.h"
#include "ParamFixtures.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Wicker/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::CManualClock;
using Testing::CManualTimer;
using Testing::MakeParam;

TEST(CSweptValues, CapacityRounding) {
  struct Case {
    int requested, capacity;
  };
  // Capacities go up to a power of two: 3 becomes 4 and 200 becomes 256. Zero and negative
  // requests give 1, a request for 1 gives 2, and a huge one stops at kMaxCapacity.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 4}, Case{200, 256}, Case{256, 256},
                       Case{-5, 1}, Case{1 << 30, Math::CSweptValues::kMaxCapacity}}) {
    SCOPED_TRACE(c.requested);
    EXPECT_EQ(Math::CSweptValues::RoundCapacity(c.requested), c.capacity);
  }
}

TEST(CSweptValues, InterpolatesAndRefusesOlderTimes) {
  Math::CSweptValues ring;
  ring.SetCapacity(4);
  ring.SetDefault(-1);
  EXPECT_EQ(ring.Evaluate(0), -1);
  EXPECT_TRUE(ring.Add(1.0, 10));
  EXPECT_EQ(ring.Evaluate(0), 10);
  EXPECT_EQ(ring.Evaluate(-0.5), -1) << "one sample: the default before it";
  // A sample at the time of the newest one is refused and its value dropped, so times must
  // strictly increase.
  EXPECT_FALSE(ring.Add(1.0, 20));
  EXPECT_TRUE(ring.Add(2.0, 20));
  // The newest sample is at 2.0, so -0.25 means 1.75, three quarters of the way from 10 to 20:
  // 17.5.
  EXPECT_EQ(ring.Evaluate(-0.25), 17.5);
  // This is time 0.5, before the first sample at 1.0, so the default is returned and nothing is
  // extrapolated.
  EXPECT_EQ(ring.Evaluate(-1.5), -1);
  for (int i = 3; i <= 6; ++i)
    ring.Add(i, i * 10);
  EXPECT_EQ(ring.GetCount(), 4);
  // Four slots now hold times 3 to 6. Three back from 6 is the sample at 3, worth 30; half a unit
  // further is older than everything kept.
  EXPECT_EQ(ring.Evaluate(-3), 30);
  EXPECT_EQ(ring.Evaluate(-3.5), -1) << "older samples were overwritten";
}

// The history is declared last and so destroyed first, while the parameter, clock and timer it was
// given still exist.
struct CParamHistory {
  CManualTimer timer;
  CManualClock clock;
  std::unique_ptr<CCaptureParam> param = MakeParam(0, 10, 2);
  CCurveFromParamOverTime history{nullptr, &timer, &clock};
  void Tick(int ms) { timer.Tick(clock, ms); }
};

TEST(CCurveFromParamOverTime, NewHistoryAxesRingAndValue) {
  CParamHistory h;
  const IConstParamInfo* x = h.history.GetInfo()->GetXInfo();
  EXPECT_STREQ(x->GetName(), "time");
  EXPECT_STREQ(x->GetUnit(), "s");
  EXPECT_DOUBLE_EQ(x->GetMin(), -10);
  EXPECT_EQ(x->GetMax(), 0);
  // Ten seconds at 50 ms is 200 samples, rounded up to 256.
  EXPECT_EQ(h.history.GetHistory().GetCapacity(), 256);
  EXPECT_EQ(h.timer.lastPeriod, 50);
  for (double t : {-5.0, 0.0, 1.0})
    EXPECT_EQ(h.history.GetValue().Evaluate(t), 0);
  EXPECT_FALSE(h.history.IsCapturing());
}

TEST(CCurveFromParamOverTime, CapacityFollowsDurationAndRefresh) {
  struct Case {
    int durationMs, refreshMs, capacity, period;
  };
  // 5000 ms at 50 ms is 100 samples, hence 128. A refresh time of 0 causes no division by zero:
  // the capacity is 8192, the next power of two above 5000. A negative duration leaves one slot,
  // and the longest one meets the cap.
  for (const Case c : {Case{5000, 50, 128, 50}, Case{10000, 50, 256, 50}, Case{5000, 0, 8192, 0},
                       Case{-100, 50, 1, 50}, Case{2000000000, 50, Math::CSweptValues::kMaxCapacity, 50}}) {
    SCOPED_TRACE(std::to_string(c.durationMs) + "/" + std::to_string(c.refreshMs));
    CParamHistory h;
    h.history.SetRefreshTime(c.refreshMs);
    h.history.SetDuration(c.durationMs);
    EXPECT_EQ(h.history.GetHistory().GetCapacity(), c.capacity);
    EXPECT_EQ(h.timer.lastPeriod, c.period);
  }
}

TEST(CCurveFromParamOverTime, SamplesTicksAndPauses) {
  CParamHistory h;
  h.history.SetParam(h.param.get());
  CCounter changed(h.history.GetValueChangedEvent());
  h.Tick(50);
  h.param->SetValue(4);
  h.Tick(50);
  EXPECT_EQ(h.history.GetHistory().GetCount(), 2);
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(h.history.GetValue().Evaluate(0), 4);
  // The ticks recorded 2 and then 4, 0.05 s apart, so half a tick back reads 3.
  EXPECT_NEAR(h.history.GetValue().Evaluate(-0.025), 3, 1e-5);
  h.history.SetPaused(true);
  EXPECT_TRUE(h.history.IsPaused());
  h.Tick(50);
  EXPECT_EQ(h.history.GetHistory().GetCount(), 2) << "a tick while paused adds nothing";
  EXPECT_EQ(changed.count, 2);
  h.history.SetPaused(false);
  h.Tick(50);
  EXPECT_EQ(h.history.GetHistory().GetCount(), 3);
  h.history.SetDuration(5000);
  EXPECT_EQ(h.history.GetHistory().GetCount(), 0) << "a new duration discards the record";
}

TEST(CCurveFromParamOverTime, FollowsParamDescription) {
  CParamHistory h;
  h.param->GetEditableInfo().SetDefault(3);
  h.param->GetEditableInfo().SetName("Level");
  h.history.SetParam(h.param.get());
  EXPECT_STREQ(h.history.GetInfo()->GetYInfo()->GetName(), "Level");
  // With no sample recorded yet, the parameter's default of 3 is returned, not its current value
  // of 2.
  EXPECT_EQ(h.history.GetValue().Evaluate(-1), 3);
  h.param->GetEditableInfo().SetName("Gain");
  EXPECT_STREQ(h.history.GetInfo()->GetYInfo()->GetName(), "Gain");
  h.history.Disconnect();
  h.Tick(50);
  EXPECT_EQ(h.history.GetHistory().GetCount(), 0);
}

TEST(CCaptureSurfaceFromCurveOverTime, SamplesCurves) {
  CManualTimer timer;
  CManualClock clock;
  CCaptureCurve curve;
  CCaptureSurfaceFromCurveOverTime history(&curve, &timer, &clock);
  EXPECT_EQ(history.GetHistory().GetCapacity(), 128);
  EXPECT_EQ(timer.lastPeriod, 100);
  history.SetDuration(5000);
  EXPECT_EQ(history.GetHistory().GetCapacity(), 64);
  timer.Tick(clock, 100);
  curve.SetValue(Math::CConstantFunction(5));
  timer.Tick(clock, 100);
  EXPECT_EQ(history.GetValue().Evaluate(0, 2), 5);
  // The first tick recorded the identity curve, and that record must survive the later SetValue on
  // the source. At x = 2 it gives 2 and the newer curve gives 5, so half a tick back reads 3.5.
  EXPECT_NEAR(history.GetValue().Evaluate(-0.1, 2), 2, 1e-5) << "the identity curve at 2, one tick back";
  EXPECT_NEAR(history.GetValue().Evaluate(-0.05, 2), 3.5, 1e-5);
}

} // namespace
} // namespace Wicker::DataModel::Objects
