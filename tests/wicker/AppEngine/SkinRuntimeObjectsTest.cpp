// The model-side runtime objects: triggers, timers, event connectors, the
// open-URL command and the multiple-link combiners.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SkinModelTestObjects.h"
#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/CActionTrigger.h"
#include "Wicker/AppEngine/CAppEngineTimer.h"
#include "Wicker/AppEngine/CEventConnector.h"
#include "Wicker/AppEngine/COpenUrlFunctionWrapperCommand.h"
#include "Wicker/AppEngine/MuxSelectors.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/System/CMessageLoop.h"

using namespace Wicker;
using namespace Wicker::AppEngine::Testing;

namespace {

/// An invoker that keeps posted commands until Drain.
class CQueueInvoker : public System::IThreadInvoker {
public:
  // Runs what is still queued, so that commands handed over with ownership are not leaked when a
  // test ends early.
  ~CQueueInvoker() override { Drain(); }
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override {
    // Runs at once on the calling thread; the queue is for asynchronous commands only.
    command->Execute();
    if (deleteAfter)
      delete command;
    return true;
  }
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override {
    // The ownership flag travels with the pointer, because the deletion has to wait until the
    // command has run.
    queued.push_back({command, deleteAfter});
    return true;
  }
  bool IsInvokerThread() const override { return true; }
  void Drain() {
    // The queue is emptied before anything runs, so a command that posts another one adds to a
    // fresh list and does not disturb this loop. Such a late command waits for the next Drain.
    auto commands = std::move(queued);
    queued.clear();
    for (auto& [command, owned] : commands) {
      command->Execute();
      if (owned)
        delete command;
    }
  }
  std::vector<std::pair<Core::ICommand*, bool>> queued;
};

/// An action counting its runs.
struct SCountedAction {
  // Declared before the action, which holds its address, so it is built first and destroyed last.
  CCounter runs;
  DataModel::Objects::CAction action{&runs, false};
};

TEST(CActionTrigger, APausedTriggerRunsOnceOnResume) {
  SCountedAction a;
  Core::CEventProvider event;
  CActionTrigger trigger(nullptr, nullptr);
  trigger.SetEvent(&event);
  trigger.SetAction(&a.action);
  trigger.Pause(true);
  // Three events while paused must leave one pending run and not three: the count stays 0 here and
  // becomes 1 on resume, without a further event.
  for (int i = 0; i < 3; ++i)
    event.Notify();
  EXPECT_EQ(a.runs.count, 0);
  trigger.Pause(false);
  EXPECT_EQ(a.runs.count, 1);
  // After the resume the trigger follows its event directly again, and the pending mark is used
  // up: one event, one more run.
  event.Notify();
  EXPECT_EQ(a.runs.count, 2);
  trigger.Disconnect();
  event.Notify();
  EXPECT_EQ(a.runs.count, 2);
}

TEST(CActionTrigger, ConditionsOfZeroAndNaNBlock) {
  struct SCase {
    double condition;
    int runs;
  };
  // Any value other than zero lets the action run, negative and fractional ones too. NaN needs its
  // own case because it compares unequal to zero and would pass a plain "not zero" test.
  const SCase cases[] = {{0.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0.5, 1}, {-1.0, 1}};
  for (const SCase& c : cases) {
    SCountedAction a;
    DataModel::Objects::CCaptureParam condition;
    // The range is widened before the value is set, so that -1.0 lies inside it.
    condition.GetEditableInfo().SetMin(-10);
    condition.GetEditableInfo().SetMax(10);
    condition.SetValueLocked(c.condition);
    CActionTrigger trigger(nullptr, nullptr);
    trigger.SetAction(&a.action);
    trigger.SetCondition(&condition);
    trigger.Execute();
    EXPECT_EQ(a.runs.count, c.runs) << c.condition;
  }
}

TEST(CActionTrigger, AnAsyncTriggerRunsOnTheInvokerInsideTheCapture) {
  SCountedAction a;
  CQueueInvoker invoker;
  Core::CCapture tracker;
  CCounter began;
  CCounter ended;
  tracker.GetBeginCaptureEvent()->AddListener(&began);
  tracker.GetEndCaptureEvent()->AddListener(&ended);
  CActionTrigger trigger(&invoker, &tracker);
  trigger.SetAction(&a.action);
  trigger.SetAsync(true);
  // Execute only posts: the action has not run and one command is waiting. The run comes with
  // Drain, on whichever thread the invoker uses.
  trigger.Execute();
  EXPECT_EQ(a.runs.count, 0);
  ASSERT_EQ(invoker.queued.size(), 1u);
  invoker.Drain();
  EXPECT_EQ(a.runs.count, 1);
  // Not capturing: the tracker was left alone.
  EXPECT_EQ(ended.count, 0);
  // With a capture open, the same path also ends it: the end event has fired once after the drain,
  // where the run before left it at 0.
  tracker.BeginCapture();
  trigger.Execute();
  invoker.Drain();
  EXPECT_EQ(a.runs.count, 2);
  EXPECT_EQ(ended.count, 1);
  // The counters are destroyed before the tracker, as they were declared after it, so they are
  // taken off its events first.
  tracker.GetBeginCaptureEvent()->RemoveListener(&began);
  tracker.GetEndCaptureEvent()->RemoveListener(&ended);
}

/// A timer provider recording starts and stops.
class CRecordingTimers : public System::ITimerProvider {
public:
  // Keeps the period of each start in order, while running is the balance of starts and stops.
  // Together they tell a restart from a second timer left running.
  bool StartTimer(int periodMs, Core::ICommand*) override {
    periods.push_back(periodMs);
    ++running;
    return true;
  }
  bool StopTimer(Core::ICommand*, bool) override {
    --running;
    return true;
  }
  std::vector<int> periods;
  int running = 0;
};

TEST(CAppEngineTimer, EqualTimesAndStatesDoNothing) {
  CRecordingTimers timers;
  CCounter enabledChanged;
  {
    // The inner scope destroys the timer while the provider is still there to be checked.
    CAppEngineTimer timer(&timers);
    timer.GetEnabledChangedEvent()->AddListener(&enabledChanged);
    timer.SetRefreshTime(50);
    timer.SetEnabled(true);
    // Enabling twice and setting the same time again must not reach the provider: one change event
    // and one start at 50.
    timer.SetEnabled(true);
    timer.SetRefreshTime(50);
    EXPECT_EQ(enabledChanged.count, 1);
    EXPECT_EQ(timers.periods, std::vector<int>({50}));
    // A new time on a running timer restarts it. The periods become 50, 20, while running stays 1,
    // so the old start was matched by a stop.
    timer.SetRefreshTime(20);
    EXPECT_EQ(timers.periods, std::vector<int>({50, 20}));
    EXPECT_EQ(timers.running, 1);
    timer.GetEnabledChangedEvent()->RemoveListener(&enabledChanged);
  }
  // Destroying an enabled timer stops it.
  EXPECT_EQ(timers.running, 0);
}

TEST(CAppEngineTimer, AModelOwnedTimerStopsWhenTheModelClears) {
  CRecordingTimers timers;
  AppEngine::CSkinModel model(&timers, nullptr, nullptr, nullptr);
  auto* timer = new CAppEngineTimer(model.GetTimerProvider());
  AppEngine::AddOwnedObject(model, timer);
  // A null object is accepted and must not upset the model or its later Clear.
  AppEngine::AddOwnedObject<CAppEngineTimer>(model, nullptr);
  timer->SetEnabled(true);
  EXPECT_EQ(timers.running, 1);
  // The model owns the timer, so the raw pointer is not used after this call; only the provider is
  // asked.
  model.Clear();
  EXPECT_EQ(timers.running, 0);
}

TEST(CAppEngineTimer, PeriodsBelowTenMillisecondsRunAtTen) {
  // The floor applies to the period given to the provider, not to the stored setting: 3 starts at
  // 10, yet GetRefreshTime still returns 3.
  for (int ms : {0, -5, 3}) {
    CRecordingTimers timers;
    CAppEngineTimer timer(&timers);
    timer.SetRefreshTime(ms);
    timer.SetEnabled(true);
    ASSERT_EQ(timers.periods.size(), 1u);
    EXPECT_EQ(timers.periods[0], 10) << ms;
    EXPECT_EQ(timer.GetRefreshTime(), ms);
    timer.SetEnabled(false);
  }
}

TEST(CAppEngineTimer, AZeroTimerOnAMessageLoopFiresAtMostEveryTenMilliseconds) {
  System::CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  // Counted up on the loop's thread and read on this one, hence atomic.
  std::atomic<int> ticks{0};
  struct CTick : Core::ICommand {
    explicit CTick(std::atomic<int>& n) : count(n) {}
    void Execute() override { ++count; }
    std::atomic<int>& count;
  } tick(ticks);
  auto timer = std::make_unique<CAppEngineTimer>(&loop);
  // Local structs cannot reach the variables of the test, so the pointers are passed as members.
  // Running the setup as a command connects and starts the timer on the loop's own thread.
  struct CSetUp : Core::ICommand {
    void Execute() override {
      timer->GetElapsedEvent()->AddListener(tick);
      timer->SetEnabled(true);
    }
    CAppEngineTimer* timer;
    Core::ICommand* tick;
  } setUp;
  setUp.timer = timer.get();
  setUp.tick = &tick;
  // Taken before the setup, and the end time after the teardown, so the measured span covers the
  // timer's whole life and the upper bound cannot come out too small.
  const auto start = std::chrono::steady_clock::now();
  // The synchronous call returns after the command has run, which is what lets the command live on
  // the stack; false keeps the loop from deleting it.
  loop.SyncExecute(&setUp, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  struct CTearDown : Core::ICommand {
    // Holds the test's unique_ptr by reference, so the timer is destroyed on the loop's thread,
    // where its ticks run, and not in the middle of one.
    void Execute() override { owned.reset(); }
    std::unique_ptr<CAppEngineTimer>& owned;
    explicit CTearDown(std::unique_ptr<CAppEngineTimer>& t) : owned(t) {}
  } tearDown(timer);
  loop.SyncExecute(&tearDown, false);
  const double elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  loop.Stop();
  EXPECT_GE(ticks.load(), 1);
  // The bound follows the time really spent, so a slow machine does not fail: 1000 ms allow 100
  // ticks, plus 2 for the edges.
  EXPECT_LE(ticks.load(), static_cast<int>(elapsedMs / 10.0) + 2);
}

TEST(CEventConnector, RunsItsListenerUntilDisconnected) {
  Core::CEventProvider event;
  CCounter listener;
  CEventConnector connector(&event, &listener);
  event.Notify();
  connector.Disconnect();
  event.Notify();
  // A second Disconnect is harmless, and the count of 1 shows that the event between the two calls
  // did not get through.
  connector.Disconnect();
  EXPECT_EQ(listener.count, 1);
}

// Global because the command takes a plain function pointer, which cannot carry a captured list.
std::vector<std::string> gOpened;
bool RecordOpen(const char* url) {
  gOpened.emplace_back(url);
  return true;
}

TEST(COpenUrlFunctionWrapperCommand, OnlyWebAndMailAddressesReachTheOpener) {
  struct SCase {
    const char* text;
    bool opened;
  };
  // The prefix is compared byte by byte from the first character: capitals, a leading space and a
  // single slash are all refused. An accepted address is passed on unchanged, query included.
  const SCase cases[] = {{"http://example.org", true},
                         {"https://example.org/a?b=c", true},
                         {"mailto:someone@example.org", true},
                         {"file:///etc/passwd", false},
                         {"javascript:alert(1)", false},
                         {"HTTP://example.org", false},
                         {" http://example.org", false},
                         {"", false},
                         {"--help", false},
                         {"http:/x", false}};
  for (const SCase& c : cases) {
    gOpened.clear();
    DataModel::Objects::CCaptureString url;
    url.SetValue(c.text);
    COpenUrlFunctionWrapperCommand command(&RecordOpen);
    command.Execute(); // not connected: nothing
    EXPECT_TRUE(gOpened.empty());
    command.Connect(&url);
    command.Execute();
    ASSERT_EQ(gOpened.size(), c.opened ? 1u : 0u) << c.text;
    if (c.opened) {
      EXPECT_EQ(gOpened[0], c.text);
    }
    // The command is still usable after Disconnect but opens nothing, so the count stays what it
    // was.
    command.Disconnect();
    command.Execute();
    EXPECT_EQ(gOpened.size(), c.opened ? 1u : 0u);
  }
}

// A null word leaves the attribute out altogether, which is a different case from an unknown word.
Containers::CNamedAttributes Mux(const char* word) {
  Containers::CNamedAttributes attributes;
  if (word != nullptr)
    attributes.SetAttribute("mux_function", word);
  return attributes;
}

TEST(SelectParamMux, CombinesTheValuesInListOrder) {
  struct SCase {
    const char* word;
    std::vector<double> values;
    double result;
  };
  // Comparisons must hold between each pair of neighbours: {1, 2, 2} fails "<" at 2 and 2 but
  // passes "<=". With no pair to fail, an empty list or a single value gives 1, while max and mean
  // of nothing give 0. A missing or unknown word falls back to the mean, so "MAX" over {1, 3}
  // gives 2 and not 3.
  const SCase cases[] = {
      {"-mean", {1, 3}, -2.0}, {"<", {1, 2, 2}, 0.0},  {"<=", {1, 2, 2}, 1.0}, {"max", {1, 3, 2}, 3.0},
      {"min", {1, 3, 2}, 1.0}, {">", {3, 2, 1}, 1.0},  {">=", {3, 3, 1}, 1.0}, {"=", {2, 2}, 1.0},
      {"=", {2, 3}, 0.0},      {nullptr, {1, 3}, 2.0}, {"MAX", {1, 3}, 2.0},   {"<", {}, 1.0},
      {"=", {}, 1.0},          {">=", {}, 1.0},        {"max", {}, 0.0},       {"mean", {}, 0.0},
      {"<", {5}, 1.0},
  };
  for (const SCase& c : cases) {
    const auto mux = AppEngine::SelectParamMux(Mux(c.word));
    // Over no values the combiners get a null array: nothing may be read.
    const double* values = c.values.empty() ? nullptr : c.values.data();
    EXPECT_EQ(mux(values, static_cast<int>(c.values.size())), c.result) << (c.word ? c.word : "(none)");
  }
}

TEST(SelectCurveMux, MakesAnOperationOnlyForTheFourWords) {
  // Unlike the parameter combiners there is no fallback here: a missing or unknown word gives
  // null, which callers have to check for.
  EXPECT_EQ(AppEngine::SelectCurveMux(Mux(nullptr)), nullptr);
  EXPECT_EQ(AppEngine::SelectCurveMux(Mux("max")), nullptr);
  struct SCase {
    const char* word;
    const char* typeId;
    double value; // of 6 and 3
  };
  // 6 and 3 give a different result for each operation, and for - and / they also show the order
  // of the operands: 6 - 3 = 3 and 6 / 3 = 2, with the function at index 0 on the left.
  const SCase cases[] = {{"+", "{B8280134-87FF-44ae-809E-1B645160B214}", 9.0},
                         {"-", "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", 3.0},
                         {"/", "{41B8F3B2-540C-4c85-B874-FFA435C71129}", 2.0},
                         {"*", "{3D5E106B-C306-476c-8817-24E755168A5C}", 18.0}};
  Math::CConstantFunction six(6.0);
  Math::CConstantFunction three(3.0);
  for (const SCase& c : cases) {
    // The selector returns a new object that the caller has to delete.
    std::unique_ptr<Math::TNFunctionsAggregate> op(AppEngine::SelectCurveMux(Mux(c.word)));
    ASSERT_NE(op, nullptr) << c.word;
    EXPECT_STREQ(op->GetTypeId(), c.typeId);
    // A new operation has no operands and evaluates to 0, also for * and /. SetCount has to make
    // room before functions are placed by index.
    EXPECT_EQ(op->GetCount(), 0);
    EXPECT_EQ(op->Evaluate(1.0), 0.0);
    op->SetCount(2);
    op->SetFunctionAt(0, &six);
    op->SetFunctionAt(1, &three);
    EXPECT_EQ(op->Evaluate(1.0), c.value) << c.word;
  }
}

} // namespace
