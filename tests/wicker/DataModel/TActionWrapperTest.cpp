// Command templates and action wrappers: nesting, enable relays and the
// asynchronous action's running state.

#include <gtest/gtest.h>

#include <vector>

#include "Counter.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/Core/TReturnCommand.h"
#include "Wicker/DataModel/Objects/TActionWrapper.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;

class COwner {
public:
  // With self set, the action runs itself again from inside its own run. The depth test lets the
  // first two runs do so and stops the third, which gives three runs in all. With probe set, it
  // notes whether the action counts as running at that very moment.
  void Run() {
    ++runs;
    if (self != nullptr && depth++ < 2)
      self->Execute();
    if (probe != nullptr)
      runningSeen.push_back(probe->IsRunning());
  }
  bool IsOn() { return on; }
  // Stores the value before notifying, so a listener that asks IsOn gets the new state. It
  // notifies even if the value is the same.
  void SetOn(bool v) {
    on = v;
    ++sets;
    changed.Notify();
  }
  Core::IEventProvider* GetChanged() { return &changed; }
  bool Answer() { return true; }

  int runs = 0;
  int depth = 0;
  int sets = 0;
  bool on = true;
  Core::ICommand* self = nullptr;
  IConstAction* probe = nullptr;
  std::vector<bool> runningSeen;
  Core::CEventProvider changed;
};

TEST(TActionWrapper, RunningChangedOnlyAtOutermostExecute) {
  COwner owner;
  TActionWrapper<COwner> action(&owner, &COwner::Run);
  // Set after construction, because the action needs the owner's address and the owner needs the
  // action's.
  owner.self = &action;
  CCounter running(action.GetRunningChangedEvent());
  action.Execute();
  EXPECT_EQ(owner.runs, 3);
  // The outermost run fires once when it starts and once when it ends; the two nested runs fire
  // nothing.
  EXPECT_EQ(running.count, 2);
  EXPECT_FALSE(action.IsRunning());
}

TEST(TActionWrapper, EnableStates) {
  struct Case {
    const char* name;
    bool getter, setter, event;
    int ownEvents; // after SetEnabled(false)
    int ownerSets;
  };
  // One event is due in each row, by different ways. Without an owner event the wrapper fires its
  // own. With one, SetOn notifies and the wrapper relays that, so firing its own as well would
  // give 2.
  const Case cases[] = {
      {"nothing bound", false, false, false, 1, 0},
      {"setter only", false, true, false, 1, 1},
      {"setter and owner event", true, true, true, 1, 1}, // through the relay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COwner owner;
    TActionWrapper<COwner> action(&owner, &COwner::Run, c.getter ? &COwner::IsOn : nullptr,
                                  c.event ? &COwner::GetChanged : nullptr, c.setter ? &COwner::SetOn : nullptr);
    CCounter enabled(action.GetEnabledChangedEvent());
    EXPECT_TRUE(action.IsEnabled());
    action.SetEnabled(true); // current value: nothing
    EXPECT_EQ(enabled.count, 0);
    EXPECT_EQ(owner.sets, 0);
    action.SetEnabled(false);
    EXPECT_EQ(enabled.count, c.ownEvents);
    EXPECT_EQ(owner.sets, c.ownerSets);
    // The first two rows have no getter, so there the wrapper has to remember the state itself.
    EXPECT_FALSE(action.IsEnabled());
  }
}

// Runs synchronous commands at once and holds asynchronous ones until Drain, so a test can look at
// the state between posting and running without a second thread.
class CQueueInvoker : public System::IThreadInvoker {
public:
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override {
    command->Execute();
    if (deleteAfter)
      delete command;
    return true;
  }
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override {
    queue.push_back({command, deleteAfter});
    return true;
  }
  bool IsInvokerThread() const override { return true; }
  void Drain() {
    // Works on a copy of the emptied queue, so a command that posts again neither disturbs this
    // loop nor runs before the next Drain.
    auto items = queue;
    queue.clear();
    for (auto& [command, owned] : items) {
      command->Execute();
      if (owned)
        delete command;
    }
  }
  std::vector<std::pair<Core::ICommand*, bool>> queue;
};

TEST(TConstAsyncActionWrapper, RunningWhilePostingAndWhileRunning) {
  CQueueInvoker invoker;
  COwner owner;
  TConstAsyncActionWrapper<COwner> action(&invoker, &owner, &COwner::Run);
  owner.probe = &action;
  CCounter running(action.GetRunningChangedEvent());
  EXPECT_TRUE(action.IsEnabled());
  action.Execute();
  // Execute only posts the command; the owner's method waits for Drain.
  EXPECT_EQ(owner.runs, 0);
  EXPECT_EQ(running.count, 2); // on and off around the post
  EXPECT_FALSE(action.IsRunning());
  ASSERT_EQ(invoker.queue.size(), 1u);
  // The invoker is told not to delete the posted command, so that command has to stay alive until
  // the queue is drained.
  EXPECT_FALSE(invoker.queue[0].second);
  invoker.Drain();
  EXPECT_EQ(owner.runs, 1);
  EXPECT_EQ(owner.runningSeen, std::vector<bool>{true});
  // Two changes came from the post and two more from the run itself, on and off each time.
  EXPECT_EQ(running.count, 4);
}

TEST(CommandTemplates, ReturnAndArgumentForms) {
  COwner owner;
  Core::TReturnCommand<COwner, bool> answer(&owner, &COwner::Answer);
  EXPECT_TRUE(answer.Execute());
  // A command without an owner must skip the call, since calling a member through a null pointer
  // is undefined.
  Core::TArgCommand<COwner, bool> nullOwner(nullptr, &COwner::SetOn);
  nullOwner.Execute(false); // nothing
  Core::TArgCommand<COwner, bool> set(&owner, &COwner::SetOn);
  set.Execute(false);
  EXPECT_FALSE(owner.on);
}

// With nest set, it notifies the provider again from inside its own call. This ends only because
// the provider skips a listener that is still executing; otherwise the calls would recurse without
// limit.
class CArgCounter : public Core::TIArgCommand<int> {
public:
  explicit CArgCounter(Core::TArgEventProvider<int>* p) : provider(p) {}
  void Execute(int v) override {
    ++calls;
    sum += v;
    if (nest)
      provider->Notify(v + 100);
  }
  Core::TArgEventProvider<int>* provider;
  bool nest = false;
  int calls = 0;
  int sum = 0;
};

TEST(TArgEventProvider, ReenteredListenerSkippedOthersCalled) {
  Core::TArgEventProvider<int> provider;
  CArgCounter nesting(&provider);
  nesting.nest = true;
  CArgCounter other(&provider);
  provider.AddListener(&nesting);
  provider.AddListener(&other);
  provider.Notify(1);
  EXPECT_EQ(nesting.calls, 1);
  EXPECT_EQ(other.calls, 2);
  // The nested notification brings 101 and the outer one brings 1, so the sum is 102 in whichever
  // order they arrive.
  EXPECT_EQ(other.sum, 1 + 101);
  // The listener is now registered twice and is called twice by one notification, which takes its
  // calls from 2 to 4.
  provider.AddListener(&other);
  provider.RemoveListener(&nesting);
  provider.Notify(0);
  EXPECT_EQ(other.calls, 4);
  // One removal drops both registrations, so the next notification leaves the count at 4.
  provider.RemoveListener(&other);
  provider.Notify(0);
  EXPECT_EQ(other.calls, 4);
}

} // namespace
} // namespace Wicker::DataModel::Objects
