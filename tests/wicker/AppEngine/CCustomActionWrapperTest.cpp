// The wrapper that makes a custom action a data-model action.
#include "Wicker/AppEngine/CCustomActionWrapper.h"

#include <gtest/gtest.h>

namespace {

using namespace Wicker;

// Counts through the caller's ints rather than its own fields, so the tallies can still be read
// after the wrapper has destroyed the action.
class CCountingAction : public AppEngine::ICustomAction {
public:
  CCountingAction(int* runs, int* deaths, int* disconnects) : mRuns(runs), mDeaths(deaths), mDisconnects(disconnects) {}
  ~CCountingAction() override { ++*mDeaths; }
  void Execute() override { ++*mRuns; }
  Core::IMessageLog* SetMessageLog(Core::IMessageLog*) override { return nullptr; }
  bool Connect(AppEngine::IAppModelConnect&) override { return true; }
  void Release() override { ++*mDisconnects; }

private:
  int* mRuns;
  int* mDeaths;
  int* mDisconnects;
};

TEST(CCustomActionWrapper, RunsAndDeletesItsCustomActionOnce) {
  int runs = 0, deaths = 0, disconnects = 0;
  {
    // The wrapper takes ownership of the raw pointer. The inner scope exists so that its
    // destructor runs before deaths is checked.
    AppEngine::CCustomActionWrapper wrapper(new CCountingAction(&runs, &deaths, &disconnects));
    wrapper.Execute();
    wrapper.Execute();
    EXPECT_EQ(runs, 2);
    wrapper.SetEnabled(false);
    wrapper.Execute();
    EXPECT_EQ(runs, 2); // a disabled action does not run
    wrapper.SetEnabled(true);
    wrapper.Disconnect();
    // Disconnect reaches the action as one Release call, which leaves the object alive. Deletion
    // waits for the end of the scope.
    EXPECT_EQ(disconnects, 1);
    wrapper.Execute();
    EXPECT_EQ(runs, 2); // disconnected
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(CCustomActionWrapper, ANullCustomActionIsValid) {
  // With nothing to forward to, Execute and Disconnect must simply return.
  AppEngine::CCustomActionWrapper wrapper(nullptr);
  wrapper.Execute();
  wrapper.Disconnect();
  EXPECT_EQ(wrapper.GetCustomAction(), nullptr);
}

} // namespace
