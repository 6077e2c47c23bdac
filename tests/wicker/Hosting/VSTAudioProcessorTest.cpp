// The hosted VST2 processor's set-up: switching on and off once, Init's
// order, speaker arrangements, tails, bypass and direct parameter sets; and
// the holder that owns a hosted plug-in.
#include <gtest/gtest.h>

#include <thread>

#include "HostingFixtures.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Hosting/TMTRefCountItem.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;

// Drives the processor of a loaded recording plug-in and compares the dispatcher lines the plug-in
// logged, so the order and number of calls count as much as the results. Fixture tests begin with
// a log emptied after loading, so they see just their own calls. The bypass, closing and holder
// tests load a plug-in of their own, because they set up the recorder differently or end the
// plug-in's life themselves.
class VSTAudioProcessor : public ::testing::Test {
protected:
  void SetUp() override {
    plugin = LoadVSTPlugin(recorder.path(), 0);
    // A fatal failure here makes gtest skip the test body, so the tests may use plugin without
    // checking it.
    ASSERT_TRUE(plugin);
    recorder.clear();
  }
  Audio::Plugin::IAudioProcessor& processor() { return plugin->GetAudioProcessor(); }
  // The space ending the prefix keeps longer opcodes that begin with 12 out of the result.
  std::vector<std::string> mains() { return linesStartingWith(recorder.log(), "dispatch 12 "); }

  // Declared before plugin and so destroyed after it: the recorder is still there while the
  // plug-in closes.
  Recorder recorder;
  std::unique_ptr<CVSTPluginAdapter> plugin;
};

TEST_F(VSTAudioProcessor, StartAndStopSwitchOnlyOnce) {
  // A new processor counts as stopped, so this Stop has nothing to switch off and sends nothing.
  processor().Stop();
  EXPECT_TRUE(mains().empty());
  processor().Start();
  processor().Start();
  processor().Stop();
  processor().Stop();
  // The last number is 1 for on and 0 for off. Five calls leave two lines, one for the first Start
  // and one for the Stop that followed it.
  EXPECT_EQ(mains(), (std::vector<std::string>{"dispatch 12 0 1", "dispatch 12 0 0"}));
}

TEST_F(VSTAudioProcessor, InitStopsConfiguresAndStartsInOrder) {
  Audio::Plugin::InitParams params;
  params.maxBlockSize = 0;
  params.inputs = 2;
  params.outputs = 1;
  processor().Init(48000.0, params);
  // The processor is running by now, so this Init has to switch it off before the new rate. That
  // gives five lines where the first Init gave four.
  processor().Init(96000.0, params);
  const std::vector<std::string> expected = {
      "dispatch 10 0 0 48000", "dispatch 11 0 1024", "dispatch 42 0", "dispatch 12 0 1", "dispatch 12 0 0",
      "dispatch 10 0 0 96000", "dispatch 11 0 1024", "dispatch 42 0", "dispatch 12 0 1",
  };
  std::vector<std::string> calls;
  // Cutting to 13 characters leaves exactly "dispatch 42 0". Other lines are compared whole, so
  // the rate and the 1024 are checked too.
  for (const std::string& line : linesStartingWith(recorder.log(), "dispatch"))
    // The arrangement's address differs run to run: keep opcode and index.
    calls.push_back(line.rfind("dispatch 42 ", 0) == 0 ? line.substr(0, 13) : line);
  EXPECT_EQ(calls, expected);
  // The fixture takes every arrangement: the counts in force are the asked ones.
  EXPECT_EQ(processor().GetIOConfiguration().GetInputs().GetCount(), 2);
  EXPECT_EQ(processor().GetIOConfiguration().GetOutputs().GetCount(), 1);
  // The processor keeps the 0 it was asked for; 1024 is only what the plug-in is told in its
  // place.
  EXPECT_EQ(plugin->GetVSTProcessor().GetBlockSize(), 0);
}

TEST_F(VSTAudioProcessor, TailAndLatencyComeFromThePlugin) {
  // The fixture answers 0 to effGetTailSize: no finite length.
  EXPECT_EQ(processor().GetTailSize(), -1);
  // Written after loading, so the latency must follow the effect's field and not a copy taken at
  // load.
  plugin->GetEffect()->initialDelay = 64;
  EXPECT_EQ(processor().GetLatency(), 64);
}

class Counter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

TEST(VSTAudioProcessorBypass, SoftBypassGoesToThePluginOthersKeepItAndNotify) {
  struct Case {
    const char* canDo;
    bool soft;
  };
  for (const Case& c : {Case{"bypass", true}, Case{"", false}}) {
    SCOPED_TRACE(c.canDo);
    Recorder recorder;
    recorder.setCanDo(c.canDo);
    auto plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    auto& processor = plugin->GetAudioProcessor();
    // The event is null exactly when the plug-in does its own bypass, so callers must test the
    // pointer before adding a listener.
    EXPECT_EQ(processor.GetBypassChangedEvent() == nullptr, c.soft);
    Counter changes;
    if (processor.GetBypassChangedEvent())
      processor.GetBypassChangedEvent()->AddListener(&changes);
    recorder.clear();
    processor.SetBypass(true);
    // The repeat tells the two paths apart: a soft bypass forwards it again, giving three lines,
    // while the other path drops it.
    processor.SetBypass(true);
    processor.SetBypass(false);
    EXPECT_FALSE(processor.IsBypassed());
    const auto sent = linesStartingWith(recorder.log(), "dispatch 44 ");
    if (c.soft) {
      EXPECT_EQ(sent, (std::vector<std::string>{"dispatch 44 0 1", "dispatch 44 0 1", "dispatch 44 0 0"}));
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(changes.count, 2);
      // changes is destroyed before plugin at the end of the round, so the event must let go of
      // its address first.
      processor.GetBypassChangedEvent()->RemoveListener(&changes);
    }
  }
}

TEST(VSTPluginAdapterLifecycle, APluginCallingBackWhileClosingGetsTheAnswersOfOneNotReady) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  Audio::Plugin::InitParams params;
  params.maxBlockSize = 128;
  plugin->GetAudioProcessor().Init(48000.0, params);
  // Turned on only after loading and Init, so the queries in the log come from closing.
  recorder.queryHostInOpen(true);
  recorder.clear();
  plugin.reset();
  const auto answers = linesStartingWith(recorder.log(), "host");
  ASSERT_EQ(answers.size(), 7u);
  // Init set 48000 and 128. Hearing 44100 and 512 instead shows that closing no longer reaches the
  // processor's own values.
  EXPECT_EQ(answers[0], "host 16 0 -> 44100");
  EXPECT_EQ(answers[1], "host 17 0 -> 512");
  EXPECT_EQ(answers[2], "host 7 0 -> 0");
}

TEST(HostedPluginHolder, TheLastReleaseDestroysThePlugin) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  // The holder takes the plug-in over and starts with one reference, which belongs to this test.
  auto* holder = Audio::Plugin::TMTRefCountItem<Audio::Plugin::IAudioPlugin>::Create(std::move(plugin));
  EXPECT_EQ(holder->GetRefCount(), 1);
  EXPECT_STREQ(holder->Get().GetProductInfo().GetName(), "Recording Plug-In");
  std::vector<std::thread> threads;
  // Four threads make 4000 balanced pairs. The test's own reference keeps the count at 1 or more,
  // so no Release in the loop can be the last, and a lost update would show in the count
  // afterwards.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([holder] {
      for (int i = 0; i < 1000; ++i) {
        holder->AddRef();
        holder->Release();
      }
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(holder->GetRefCount(), 1);
  recorder.clear();
  holder->AddRef();
  holder->Release();
  EXPECT_TRUE(linesStartingWith(recorder.log(), "dispatch 1 ").empty());
  // Takes the count from 1 to 0 and closes the plug-in; the holder is not touched after this.
  holder->Release();
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 1 "), std::vector<std::string>{"dispatch 1 0 0"});
}

} // namespace
} // namespace Wicker::Audio::VSTHost
