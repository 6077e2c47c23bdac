/*
 * Checks how an action runs its command, guards it with the enabled state and reports changes
 * through events. CProbe stands in for the command: it counts runs and deaths and can call back
 * into the action while running. The flag passed with a command decides whether the action deletes
 * it.
 */
#include "Wicker/DataModel/Objects/CAction.h"

#include <gtest/gtest.h>

#include <functional>

namespace Wicker::DataModel::Objects {
namespace {

struct CProbe : Core::ICommand {
  void Execute() override {
    ++runs;
    if (action)
      action();
  }
  ~CProbe() override {
    if (deaths != nullptr)
      ++*deaths;
  }
  int runs = 0;
  int* deaths = nullptr;
  std::function<void()> action;
};

struct CCounter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(CAction, DisabledActionDoesNothing) {
  CProbe command;
  CAction action(&command, false);
  CCounter running, enabled;
  action.GetRunningChangedEvent()->AddListener(&running);
  action.GetEnabledChangedEvent()->AddListener(&enabled);
  // An action starts out enabled, so this call changes nothing and raises no event. The same holds
  // for the second of the two disabling calls below.
  action.SetEnabled(true);
  EXPECT_EQ(enabled.count, 0);
  action.SetEnabled(false);
  action.SetEnabled(false);
  EXPECT_EQ(enabled.count, 1);
  action.Execute();
  EXPECT_EQ(command.runs, 0);
  EXPECT_EQ(running.count, 0);
}

TEST(CAction, NestedRunFiresRunningEventTwice) {
  CProbe command;
  CAction action(&command, false);
  CCounter running;
  bool runningInside = false;
  command.action = [&] {
    runningInside = action.IsRunning();
    // Only the first run starts another, otherwise the action would call itself without end.
    if (command.runs == 1)
      action.Execute();
  };
  action.GetRunningChangedEvent()->AddListener(&running);
  action.Execute();
  EXPECT_EQ(command.runs, 2);
  // Two runs raise two events, not four, because the nested run does not report a change of its
  // own.
  EXPECT_EQ(running.count, 2);
  EXPECT_TRUE(runningInside);
  EXPECT_FALSE(action.IsRunning());
}

TEST(CAction, OwnershipOfTheCommand) {
  int deaths = 0;
  {
    auto* owned = new CProbe();
    owned->deaths = &deaths;
    CAction action(owned, true);
    // Disconnecting deletes an owned command at once, without waiting for the action to die.
    // Executing with no command must then do nothing and leave the action not running.
    action.Disconnect();
    EXPECT_EQ(deaths, 1);
    action.Execute();
    EXPECT_FALSE(action.IsRunning());
    CProbe notOwned;
    notOwned.deaths = &deaths;
    action.SetCommand(&notOwned, false);
    action.Execute();
    EXPECT_EQ(notOwned.runs, 1);
    auto* second = new CProbe();
    second->deaths = &deaths;
    // Replacing the stack command must not delete it, so the count stays at the 1 from the first
    // command.
    action.SetCommand(second, true);
    EXPECT_EQ(deaths, 1) << "a command given without ownership is never deleted";
    action.GetWritableInfo().SetName("Run");
    EXPECT_STREQ(action.GetInfo()->GetName(), "Run");
  }
  EXPECT_EQ(deaths, 3) << "the owned command with the action, then the stack one";
}

} // namespace
} // namespace Wicker::DataModel::Objects
