#include "WidgetTestScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;
using platform::gui::Window;
using Wicker::Testing::CCountingCommand;
using Wicker::Testing::CCountingListener;
using Wicker::Testing::CRecordingWidget;
namespace msg = platform::gui::msg;

namespace {

class CWin32WindowThreadInvokerTest : public ::testing::Test {
protected:
  /// Runs the loop until done() or a generous limit (a loaded machine).
  bool RunUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit)
        return false;
      scene.ui->iterate(std::chrono::milliseconds(5));
    }
    return true;
  }

  Testing::CWidgetScene scene;
};

TEST_F(CWin32WindowThreadInvokerTest, SyncExecuteOnTheWindowsThreadRunsBeforeReturning) {
  CRecordingWidget widget;
  ASSERT_NE(scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50)), nullptr);
  EXPECT_TRUE(widget.GetThreadInvoker()->IsInvokerThread());
  int runs = 0;
  bool destroyed = false;
  EXPECT_TRUE(widget.GetThreadInvoker()->SyncExecute(new CCountingCommand(&runs, &destroyed), true));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(widget.GetInvoker().GetPendingCount(), 0u);
}

TEST_F(CWin32WindowThreadInvokerTest, PendingWorkRunsOnceDuringDestroy) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  int runs = 0;
  bool destroyed = false;
  bool windowAliveWhenRun = false;
  auto* command =
      new CCountingCommand(&runs, &destroyed, [&] { windowAliveWhenRun = FindWindow(widget.GetHandle()) != nullptr; });
  ASSERT_TRUE(widget.GetThreadInvoker()->AsyncExecute(command, true));
  EXPECT_EQ(runs, 0);
  window->destroy();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(windowAliveWhenRun);
  scene.Pump(); // the posted message finds no record any more
  EXPECT_EQ(runs, 1);
}

TEST_F(CWin32WindowThreadInvokerTest, AfterDestroyWorkIsRefusedAndOwnedCommandsDestroyed) {
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  int runs = 0;
  bool asyncDestroyed = false;
  bool syncDestroyed = false;
  bool answeredAsync = true;
  bool answeredSync = true;
  widget.onMessage = [&](INativeEvent& e) {
    if (e.GetMessageId() == msg::kDestroy) { // after the invoker was told
      answeredAsync = widget.GetThreadInvoker()->AsyncExecute(new CCountingCommand(&runs, &asyncDestroyed), true);
      answeredSync = widget.GetThreadInvoker()->SyncExecute(new CCountingCommand(&runs, &syncDestroyed), true);
    }
    return false;
  };
  window->destroy();
  EXPECT_FALSE(answeredAsync);
  EXPECT_FALSE(answeredSync);
  EXPECT_TRUE(asyncDestroyed);
  EXPECT_TRUE(syncDestroyed);
  EXPECT_EQ(runs, 0);
  CCountingCommand notOwned(&runs);
  EXPECT_FALSE(widget.GetThreadInvoker()->AsyncExecute(&notOwned, false));
  EXPECT_FALSE(widget.GetThreadInvoker()->IsInvokerThread());
}

TEST_F(CWin32WindowThreadInvokerTest, CancelDropsPendingWorkUnrun) {
  CWin32WindowThreadInvoker invoker;
  CRecordingWidget widget;
  Window* window = scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50));
  ASSERT_NE(window, nullptr);
  invoker.SetWindow(window->handle());
  int runs = 0;
  bool destroyed = false;
  ASSERT_TRUE(invoker.AsyncExecute(new CCountingCommand(&runs, &destroyed), true));
  invoker.CancelAll();
  EXPECT_TRUE(destroyed);
  scene.Pump(); // reaches the widget, whose own invoker does not know the record
  EXPECT_EQ(runs, 0);
}

TEST_F(CWin32WindowThreadInvokerTest, SyncExecuteFromASecondThread) {
  CRecordingWidget widget;
  ASSERT_NE(scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50)), nullptr);
  std::atomic<int> runs{0};
  std::atomic<bool> answered{false};
  std::atomic<bool> done{false};
  std::thread::id ranOn;
  struct CCommand : Core::ICommand {
    std::atomic<int>* runs;
    std::thread::id* ranOn;
    void Execute() override {
      *ranOn = std::this_thread::get_id();
      ++*runs;
    }
  } command;
  command.runs = &runs;
  command.ranOn = &ranOn;
  std::thread other([&] {
    answered = widget.GetThreadInvoker()->SyncExecute(&command, false) && runs.load() == 1;
    done = true;
  });
  EXPECT_TRUE(RunUntil([&] { return done.load(); }));
  other.join();
  EXPECT_TRUE(answered.load());
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(CWin32WindowThreadInvokerTest, TimersStartedBeforeCreationArmAtCreation) {
  CRecordingWidget widget;
  int runs = 0;
  bool destroyed = false;
  auto* command = new CCountingCommand(&runs, &destroyed);
  auto* timers = dynamic_cast<TGUIWin32TimerProvider<IWidget>*>(widget.GetTimerProvider());
  EXPECT_TRUE(timers->StartTimer(5, command));
  EXPECT_TRUE(timers->StartTimer(7, command)); // one entry
  EXPECT_EQ(timers->GetTimerCount(), 1u);
  scene.Pump();
  EXPECT_EQ(runs, 0);
  ASSERT_NE(scene.Create(widget, nullptr, Rect::ofSize(0, 0, 50, 50)), nullptr);
  EXPECT_TRUE(RunUntil([&] { return runs >= 2; }));
  EXPECT_TRUE(timers->StopTimer(command, true));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(timers->GetTimerCount(), 0u);
  EXPECT_FALSE(timers->OnTimer(reinterpret_cast<std::uintptr_t>(command))); // a stale tick
}

TEST_F(CWin32WindowThreadInvokerTest, SettersFromASecondThreadRaiseOnTheWindowsThread) {
  CRecordingWidget parent;
  CRecordingWidget child;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 100, 100));
  Window* window = scene.Create(child, root, Rect::ofSize(0, 0, 40, 40));
  ASSERT_NE(window, nullptr);
  const std::thread::id ui = std::this_thread::get_id();
  struct CThreadListener : Core::ICommand {
    std::thread::id ui;
    int onUi = 0;
    int elsewhere = 0;
    void Execute() override { (std::this_thread::get_id() == ui ? onUi : elsewhere)++; }
  } visible, enabled;
  visible.ui = ui;
  enabled.ui = ui;
  child.GetVisibleChangedEvent()->AddListener(&visible);
  child.GetEnabledChangedEvent()->AddListener(&enabled);
  std::atomic<bool> done{false};
  std::thread other([&] {
    for (int i = 0; i < 20; ++i) {
      child.SetVisible(i % 2 == 1);
      child.SetEnabled(i % 2 == 1);
    }
    child.SetVisible(false);
    child.SetEnabled(false);
    done = true;
  });
  // The window's thread keeps painting meanwhile.
  EXPECT_TRUE(RunUntil([&] {
    window->invalidate();
    return done.load() && child.GetInvoker().GetPendingCount() == 0;
  }));
  other.join();
  scene.Pump();
  EXPECT_EQ(visible.elsewhere, 0);
  EXPECT_EQ(enabled.elsewhere, 0);
  // One event per change at least. The last setter's value stands on the
  // widget and its window, even when it was stored while the window's
  // thread was passing an earlier one on (whose enable message must not
  // take the flag back).
  EXPECT_GE(visible.onUi, 21);
  EXPECT_GE(enabled.onUi, 21);
  EXPECT_FALSE(child.GetVisible());
  EXPECT_FALSE(child.IsEnabled());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->isEnabled());
  child.GetVisibleChangedEvent()->RemoveListener(&visible);
  child.GetEnabledChangedEvent()->RemoveListener(&enabled);
}

TEST_F(CWin32WindowThreadInvokerTest, SettersFromASecondThreadDuringTeardown) {
  auto widget = std::make_unique<CRecordingWidget>();
  Window* window = scene.Create(*widget, nullptr, Rect::ofSize(0, 0, 40, 40));
  ASSERT_NE(window, nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::thread other([&] {
    for (bool b = false; !stop.load(); b = !b) {
      widget->SetVisible(b);
      widget->SetEnabled(b);
      ++calls;
    }
  });
  EXPECT_TRUE(RunUntil([&] { return calls.load() > 50; }));
  window->destroy();
  scene.Pump();
  EXPECT_TRUE(RunUntil([&] { return calls.load() > 100; }));
  stop = true;
  other.join();
  scene.Pump();
  EXPECT_FALSE(widget->HasHandle());
}

} // namespace
