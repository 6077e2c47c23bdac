// Timer-refreshed parameter proxies against a manual timer.

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <string>
#include <thread>

#include "../Counter.h"
#include "../ManualTimer.h"
#include "ProxyThreads.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CConstCaptureParamTimerProxy.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::CManualClock;
using Testing::CManualTimer;
// Compares unequal even to itself, so a plain inequality test would report a change on every poll.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Proxies are created inside the test bodies and die before these members, so they can still
// detach from the parameter and the timer.
class TimerProxy : public ::testing::Test {
protected:
  // The tests write values of up to 300, which would be clamped without a wider range.
  void SetUp() override { param.GetEditableInfo().SetMax(1000.0); }
  void Tick() { timer.Tick(clock, 50); }
  CCaptureParam param;
  CManualTimer timer;
  CManualClock clock;
};

TEST_F(TimerProxy, HundredChangesGiveOneNotificationPerTick) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  EXPECT_EQ(timer.lastPeriod, 50);
  EXPECT_EQ(proxy.GetRefreshTime(), 50);
  CCounter changed(proxy.GetValueChangedEvent());
  for (int tick = 0; tick < 3; ++tick) {
    for (int i = 1; i <= 100; ++i)
      param.SetValue(tick * 100 + i);
    // On the second round the source runs from 101 to 200 while the proxy still returns 100; the
    // tick then moves it to 200 with a single event.
    EXPECT_EQ(proxy.GetValue(), tick == 0 ? 0.0 : tick * 100.0); // nothing until the tick
    Tick();
    EXPECT_EQ(changed.count, tick + 1);
    EXPECT_EQ(proxy.GetValue(), tick * 100 + 100.0);
  }
  Tick(); // nothing new
  EXPECT_EQ(changed.count, 3);
}

TEST_F(TimerProxy, CaptureBetweenTicksIsInvisibleAndOrderIsBeginValueEnd) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  std::string order;
  // Three of these append to one shared string, which records the order across different events
  // and not just their counts.
  struct CMark : Core::ICommand {
    CMark(std::string* o, char c) : out(o), mark(c) {}
    void Execute() override { *out += mark; }
    std::string* out;
    char mark;
  } begin(&order, 'b'), value(&order, 'v'), end(&order, 'e');
  proxy.GetBeginCaptureEvent()->AddListener(&begin);
  proxy.GetValueChangedEvent()->AddListener(&value);
  proxy.GetEndCaptureEvent()->AddListener(&end);
  // A capture that opens and closes between two ticks leaves the state the proxy last saw, so
  // neither event is delivered.
  param.BeginCapture();
  param.EndCapture();
  Tick();
  EXPECT_EQ(order, "");
  param.BeginCapture();
  param.SetValue(3);
  Tick();
  EXPECT_EQ(order, "bv");
  EXPECT_TRUE(proxy.IsCapturing());
  // The value and the end are both pending at the next tick. The value is delivered first, so a
  // listener gets the final value while the capture is still open.
  param.SetValue(4);
  param.EndCapture();
  Tick();
  EXPECT_EQ(order, "bvve");
  // The marks are declared after the proxy and so destroyed before it; left registered, they would
  // leave dangling pointers in its events.
  proxy.GetBeginCaptureEvent()->RemoveListener(&begin);
  proxy.GetValueChangedEvent()->RemoveListener(&value);
  proxy.GetEndCaptureEvent()->RemoveListener(&end);
}

TEST_F(TimerProxy, PausedDeliversNothing) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  CCounter changed(proxy.GetValueChangedEvent());
  EXPECT_FALSE(proxy.SetPaused(true));
  EXPECT_TRUE(proxy.IsPaused());
  param.SetValue(7);
  Tick();
  Tick();
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(proxy.GetValue(), 0.0);
  // The change made during the pause is not lost: the first tick after resuming delivers 7 with
  // one event.
  proxy.SetPaused(false);
  Tick();
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(proxy.GetValue(), 7.0);
  // Updates switched off: the tick runs, Update does nothing.
  proxy.EnableUpdates(false);
  param.SetValue(8);
  Tick();
  EXPECT_EQ(changed.count, 1);
}

TEST_F(TimerProxy, PollEveryTickNotifiesRealChangesAndNaNIsNoChange) {
  // The source is read on every tick whatever it reported.
  struct Case {
    const char* name;
    double next;
    bool notifies;
  };
  // The rows form a sequence, each compared with the value read just before. A step into or out of
  // NaN is silent, but the value is still taken over: 5.0 replaces NaN without an event, and 6.0
  // then differs from 5.0 and notifies.
  const Case cases[] = {
      {"same value", 0.0, false}, {"real change", 2.0, true}, {"to NaN", kNaN, false},
      {"from NaN", 5.0, false},   {"after NaN", 6.0, true},   {"same again", 6.0, false},
  };
  CManualTimer localTimer;
  // An unclamped source: a plain parameter would turn NaN into its maximum.
  class CRawParam : public CCaptureParam {
  public:
    void Store(double v) { SetValueLocked(v); }
  } raw;
  raw.GetEditableInfo().SetMax(100);
  CConstCaptureParamTimerProxy proxy(&raw, &localTimer);
  proxy.SetPollEveryTick(true);
  CCounter changed(proxy.GetValueChangedEvent());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = changed.count;
    raw.Store(c.next);
    localTimer.Tick(clock, 50);
    EXPECT_EQ(changed.count - before, c.notifies ? 1 : 0);
  }
}

TEST_F(TimerProxy, ReportedChangeToSameValueStillNotifiesWithoutPolling) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  CCounter changed(proxy.GetValueChangedEvent());
  // The source goes from 0 to 1 and back before the tick. Without polling, its reports decide and
  // not a comparison of values, so one event follows.
  param.SetValue(1);
  param.SetValue(0); // back where the proxy saw it
  Tick();
  EXPECT_EQ(changed.count, 1);
}

TEST_F(TimerProxy, OwnWriteIsNotEchoed) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  CCounter changed(proxy.GetValueChangedEvent());
  // A write through the proxy notifies at once and reaches the source immediately. The source's
  // own report of that write must not cause a second event at the next tick.
  proxy.SetValue(12);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(param.GetValue(), 12.0);
  Tick();
  EXPECT_EQ(changed.count, 1);
  proxy.SetValue(12); // unchanged, nothing pending
  EXPECT_EQ(changed.count, 1);
  CCounter begins(proxy.GetBeginCaptureEvent());
  proxy.BeginCapture();
  proxy.BeginCapture();
  EXPECT_EQ(begins.count, 1);
  EXPECT_TRUE(param.IsCapturing());
  proxy.EndCapture();
  EXPECT_FALSE(param.IsCapturing());
}

TEST_F(TimerProxy, SetRefreshTimeRestartsTheTimer) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  // Construction already started the timer, so the check is made against this count. Changing the
  // period must stop the old entry and start one new one, leaving a single timer registered.
  const int starts = timer.starts;
  proxy.SetRefreshTime(20);
  EXPECT_EQ(timer.stops, 1);
  EXPECT_EQ(timer.starts, starts + 1);
  EXPECT_EQ(timer.lastPeriod, 20);
  EXPECT_EQ(proxy.GetRefreshTime(), 20);
  EXPECT_EQ(timer.timers.size(), 1u);
}

// Changes the refresh time on every notification, so the proxy replaces its timer while that
// timer's command is still running.
class CRetimer : public Core::ICommand {
public:
  void Execute() override {
    proxy->SetRefreshTime(10);
    ++calls;
  }
  CConstCaptureParamTimerProxy* proxy = nullptr;
  int calls = 0;
};

TEST_F(TimerProxy, RetimingFromInsideTheTickIsSafe) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  CRetimer listener;
  listener.proxy = &proxy;
  proxy.GetValueChangedEvent()->AddListener(&listener);
  param.SetValue(1);
  Tick(); // the running tick command is stopped from inside itself
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(timer.lastPeriod, 10);
  EXPECT_EQ(timer.timers.size(), 1u);
  param.SetValue(2);
  Tick(); // the new command delivers
  EXPECT_EQ(listener.calls, 2);
  proxy.GetValueChangedEvent()->RemoveListener(&listener);
}

TEST_F(TimerProxy, DestructionRemovesListenersAndTimer) {
  auto* proxy = new CConstCaptureParamTimerProxy(&param, &timer);
  EXPECT_EQ(timer.timers.size(), 1u);
  // Deletion goes through one of the proxy's interfaces, which requires a virtual destructor
  // there. The proxy must then leave both the timer and the source's events.
  delete static_cast<Core::IRefreshTime*>(proxy);
  EXPECT_TRUE(timer.timers.empty());
  EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(*param.GetBeginCaptureEvent()).GetListenerCount(), 0);
  EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(*param.GetEndCaptureEvent()).GetListenerCount(), 0);
  // A listener or timer entry left behind would be called on the deleted proxy by these two steps.
  param.SetValue(3);
  Tick();
}

TEST_F(TimerProxy, SourceListenersAllocateNothingAndNeverWait) {
  CCaptureParamTimerProxy proxy(&param, &timer);
  // The host changes the parameter on its own thread while the model
  // thread is inside a tick's notification.
  struct CAudioWhileTicking : Core::ICommand {
    explicit CAudioWhileTicking(CCaptureParam* p) : param(p) {}
    void Execute() override {
      // Limits the worker to one run, even if further notifications arrive.
      if (done)
        return;
      done = true;
      // std::launch::async forces a separate thread. Allocation counting starts and stops inside
      // it, around the loop alone.
      auto audio = std::async(std::launch::async, [this] {
        Testing::SAllocationCounter::Start();
        for (int i = 0; i < 1000; ++i) {
          param->BeginCapture();
          param->SetValue(i % 500);
          param->EndCapture();
        }
        return Testing::SAllocationCounter::Stop();
      });
      // This wait takes place inside the tick's notification, so source listeners that waited for
      // the tick to end could not finish the loop.
      finished = audio.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
      if (finished)
        allocations = audio.get();
    }
    CCaptureParam* param;
    bool done = false;
    bool finished = false;
    // Starts at -1 so that a loop that never finished cannot pass for one without allocations.
    int allocations = -1;
  } audio(&param);
  proxy.GetValueChangedEvent()->AddListener(&audio);
  param.SetValue(1);
  Tick();
  EXPECT_TRUE(audio.finished);
  EXPECT_EQ(audio.allocations, 0);
  proxy.GetValueChangedEvent()->RemoveListener(&audio);
  Tick();
  // The last write is 999 % 500 = 499. It was made during the previous tick's notification and
  // must still arrive with this one.
  EXPECT_EQ(proxy.GetValue(), 999.0 - 500.0);
}

} // namespace
} // namespace Wicker::DataModel::Objects
