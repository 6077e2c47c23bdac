// The hosted VST2 editor adapter on the recording plug-in: the calls of
// opening, idling and closing, its size polled or announced, and the idle
// timer of the window's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HostingFixtures.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;

// Opens, idles and closes the recording plug-in's editor and reads two traces: the dispatcher log
// for what was sent, and a counter on the size-changed event for what was announced. Reading the
// opcodes through calls() empties the log, so each check covers the steps since the last one,
// while the counter adds up over the whole test. The event holds the counter's address, so the
// counter is taken off before it or the plug-in goes away. The last fixture test replaces direct
// Idle calls with a timer served by a message queue.
class Counter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

class VSTEditorAdapter : public ::testing::Test {
protected:
  void SetUp() override {
    recorder.setEditor(300, 200);
    plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->GetEditor());
    editor().GetSizeChangedEvent()->AddListener(&changes);
    recorder.clear();
  }
  void TearDown() override {
    // gtest runs TearDown even after SetUp failed, and one test destroys the plug-in itself, so
    // both pointers are checked.
    if (plugin && plugin->GetEditor())
      editor().GetSizeChangedEvent()->RemoveListener(&changes);
  }
  Audio::Plugin::IPluginEditor& editor() { return *plugin->GetEditor(); }
  /// The dispatcher's opcodes since the last call.
  std::vector<std::string> calls() {
    std::vector<std::string> opcodes;
    // "dispatch " is nine characters long, so the opcode runs from position 9 to the next space: a
    // line starting "dispatch 13 0" yields "13".
    for (const std::string& line : linesStartingWith(recorder.log(), "dispatch "))
      opcodes.push_back(line.substr(9, line.find(' ', 9) - 9));
    recorder.clear();
    return opcodes;
  }
  std::pair<int, int> size() { return {editor().GetSize().GetWidth(), editor().GetSize().GetHeight()}; }

  Recorder recorder;
  std::unique_ptr<CVSTPluginAdapter> plugin;
  // Declared last and so destroyed first, before the plug-in whose event points to it; hence the
  // removal in TearDown.
  Counter changes;
};

using Opcodes = std::vector<std::string>;

TEST_F(VSTEditorAdapter, OpenAsksTheSizeAroundOpeningAndIdleKeepsPolling) {
  int parent = 0;
  EXPECT_TRUE(editor().Open(&parent));
  // The size is asked for before and after opening, yet a single change is announced, from 0 by 0
  // to 300 by 200.
  EXPECT_EQ(calls(), (Opcodes{"13", "14", "13"}));
  EXPECT_EQ(size(), std::make_pair(300, 200));
  EXPECT_EQ(changes.count, 1);
  editor().Idle();
  EXPECT_EQ(calls(), (Opcodes{"53", "19", "13"}));
  // The poll found the same 300 by 200, and an unchanged size is not announced.
  EXPECT_EQ(changes.count, 1);
  // Grown from its own controls: followed on the next idle.
  recorder.setEditor(420, 260);
  // The log is not read after this idle, so its 53, 19 and 13 show up together with the 15 of
  // Close below.
  editor().Idle();
  EXPECT_EQ(size(), std::make_pair(420, 260));
  EXPECT_EQ(changes.count, 2);
  editor().Close();
  EXPECT_EQ(calls(), (Opcodes{"53", "19", "13", "15"}));
  // Closing drops the size to 0 by 0, which is a change of its own: the third after opening and
  // growing.
  EXPECT_EQ(size(), std::make_pair(0, 0));
  EXPECT_EQ(changes.count, 3);
  // Closed: nothing is sent and nothing changes.
  editor().Close();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(changes.count, 3);
}

TEST_F(VSTEditorAdapter, APluginThatAnnouncesItsSizeIsNoLongerPolled) {
  // Each way of announcing gets a newly loaded plug-in, since polling that the first case ended
  // would hide whether the second ends it too.
  for (const bool byCanDo : {false, true}) {
    SCOPED_TRACE(byCanDo ? "canDo sizeWindow" : "audioMasterSizeWindow");
    // The fixture's instance goes first: the module calls back the newest.
    editor().GetSizeChangedEvent()->RemoveListener(&changes);
    plugin.reset();
    Recorder fresh;
    fresh.setEditor(300, 200);
    plugin = LoadVSTPlugin(fresh.path(), 0);
    ASSERT_TRUE(plugin);
    Counter count;
    editor().GetSizeChangedEvent()->AddListener(&count);
    int parent = 0;
    editor().Open(&parent);
    if (byCanDo) {
      // An array, because the callback's pointer argument is not const and a string literal would
      // not convert to it.
      char sizeWindow[] = "sizeWindow";
      fresh.callHost(audioMasterCanDo, 0, 0, sizeWindow);
      // Asking about the ability ends the polling but carries no size, so the polled one stays.
      EXPECT_EQ(size(), std::make_pair(300, 200));
    } else {
      fresh.callHost(audioMasterSizeWindow, 812, 210);
      EXPECT_EQ(size(), std::make_pair(812, 210));
    }
    EXPECT_FALSE(plugin->GetVSTEditor()->IsPollingRect());
    fresh.clear();
    // A size that only a poll could discover. Open's own size requests were cleared from the log
    // just before, so a single 13 after this would be the idle's.
    fresh.setEditor(100, 100);
    editor().Idle();
    EXPECT_EQ(linesStartingWith(fresh.log(), "dispatch 13 "), std::vector<std::string>{});
    EXPECT_NE(size(), std::make_pair(100, 100));
    // count ends with this round while plugin lives on, so the fixture's counter takes its place,
    // ready for the removal at the top of the next round or in TearDown.
    editor().GetSizeChangedEvent()->RemoveListener(&count);
    // Opening makes one change; the 812 by 210 request makes a second, while the canDo question
    // makes none.
    EXPECT_EQ(count.count, byCanDo ? 1 : 2);
    editor().GetSizeChangedEvent()->AddListener(&changes);
  }
}

TEST_F(VSTEditorAdapter, OpenIsTrueWhenThePluginRefusesAndReopeningClosesFirst) {
  recorder.setEditor(0, 0, false);
  int parent = 0;
  EXPECT_TRUE(editor().Open(&parent));
  EXPECT_EQ(size(), std::make_pair(0, 0));
  // The size was 0 by 0 before and still is, so there is nothing to announce.
  EXPECT_EQ(changes.count, 0);
  EXPECT_TRUE(editor().Open(&parent));
  // The first Open sends 13, 14, 13. The second sends 15 first: an editor the plug-in refused
  // still counts as open and gets its close.
  EXPECT_EQ(calls(), (Opcodes{"13", "14", "13", "15", "13", "14", "13"}));
  EXPECT_FALSE(editor().SetScaleFactor(2.0));
}

TEST_F(VSTEditorAdapter, DestroyingThePluginClosesAnOpenEditorFirst) {
  int parent = 0;
  editor().Open(&parent);
  // Done while the editor still exists; after the reset TearDown finds no plug-in and skips the
  // removal.
  editor().GetSizeChangedEvent()->RemoveListener(&changes);
  recorder.clear();
  plugin.reset();
  const auto sent = linesStartingWith(recorder.log(), "dispatch ");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].rfind("dispatch 15 ", 0), 0u);
  // The space after the 1 matters: without it the prefix would also match the line of opcode 15.
  EXPECT_EQ(sent[1].rfind("dispatch 1 ", 0), 0u);
}

TEST_F(VSTEditorAdapter, TheIdleTimerIdlesFromTheThreadsQueue) {
  // Declared outside the timer's block so that the queue outlives the timer using it. Idles reach
  // the editor only while this thread pumps.
  platform::os::MessageQueue queue;
  int parent = 0;
  editor().Open(&parent);
  recorder.clear();
  {
    CVSTEditorIdleTimer timer(editor(), queue);
    ASSERT_TRUE(timer.IsRunning());
    // Ten seconds is just the limit for a slow machine; the loop ends as soon as two idles are
    // logged.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (linesStartingWith(recorder.log(), "dispatch 19 ").size() < 2 && std::chrono::steady_clock::now() < until)
      queue.pump(std::chrono::milliseconds(20));
  }
  // Two idles show that the timer repeats. One pump may deliver several, so the count is a lower
  // bound.
  EXPECT_GE(linesStartingWith(recorder.log(), "dispatch 19 ").size(), 2u);
  // Cleared once the timer is gone, so any idle logged during the next pump would be a late one.
  recorder.clear();
  // Stopped with the timer: a later pump idles nothing.
  queue.pump(std::chrono::milliseconds(120));
  EXPECT_TRUE(linesStartingWith(recorder.log(), "dispatch 19 ").empty());
}

TEST(VSTEditorAdapterNone, APluginWithoutAnEditorHasNone) {
  LMX_REQUIRE_PEER(lmx::hosting_test::kDpfKars);
  lmx::hosting_test::keepPeerMapped(lmx::hosting_test::kDpfKars);
  auto plugin = LoadVSTPlugin(lmx::hosting_test::kDpfKars, 0);
  ASSERT_TRUE(plugin);
  // A missing editor is a null pointer, not an object that refuses to open, so callers must check
  // before using it.
  EXPECT_EQ(plugin->GetEditor(), nullptr);
}

} // namespace
} // namespace Wicker::Audio::VSTHost
