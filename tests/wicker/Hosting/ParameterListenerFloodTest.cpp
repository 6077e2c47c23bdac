// A hosted plug-in that automates a mapped parameter on every sample from
// its audio thread, paced at 48 kHz for 10 s: the model thread's queue holds fewer
// than 4 entries per listener throughout, and the audio thread's notices
// allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RealTimeProbe.h"
#include "SlotFixtures.h"
#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"

namespace lmx::hosting_test {
namespace {

// Ten seconds of a 48 kHz stream, paced in blocks of 10 ms.
constexpr int kSeconds = 10;
constexpr int kRate = 48000;
constexpr int kBlock = 480;

TEST_F(SlotTest, AutomationOnEverySampleKeepsTheModelQueueShort) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_TRUE(action->MapParameter(0));
  action->ToggleLearnMode(); // a learner on every parameter as well
  auto* hosted = dynamic_cast<Audio::VSTHost::CVSTHostParamAdapter*>(&hostedParam(0));
  ASSERT_NE(hosted, nullptr);

  std::atomic<bool> done{false};
  lmx::test::RealTimeCounts counts;
  std::thread audio([&] {
    lmx::test::RealTimeProbe probe;
    probe.start();
    hosted->NotifyBeginEdit();
    auto next = std::chrono::steady_clock::now();
    for (int block = 0; block < kSeconds * kRate / kBlock; ++block) {
      for (int i = 0; i < kBlock; ++i) {
        hosted->NotifyAutomated(); // what audioMasterAutomate does
      }
      next += std::chrono::microseconds(1000000LL * kBlock / kRate);
      std::this_thread::sleep_until(next);
    }
    hosted->NotifyEndEdit();
    counts = probe.stop();
    done = true;
  });
  // The model thread works at its own pace meanwhile.
  while (!done) {
    thread.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  audio.join();
  thread.drain();

  EXPECT_LT(thread.mostHeldByOneCommand(), 4);
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.frees, 0);
  // Coalesced: far fewer posts than notices, yet the gesture arrived whole.
  EXPECT_LT(thread.posted(), kSeconds * kRate / 10);
  EXPECT_FALSE(params["ctl0"]->IsCapturing());
  EXPECT_EQ(change.runs, 2);
}

} // namespace
} // namespace lmx::hosting_test
