// A host's own changes never come back to it as gestures: wrenfold.so in
// the test host, processing on a thread of its own (the host's audio
// thread), gets every parameter set by the host, on that thread between
// blocks and on another thread while blocks run, from a fresh instance on;
// the host hears no audioMasterBeginEdit or audioMasterEndEdit and no
// audioMasterAutomate of them, and reads back the values it set; nor of a
// chunk it gives, nor of the default preset a fresh instance starts with.
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

/// The host's edit calls of the module so far, as "begin I", "end I",
/// "automate I".
std::vector<std::string> EditCalls(const RecordingHost& host) {
  std::vector<std::string> seen;
  for (const auto& call : host.calls()) {
    if (call.opcode == audioMasterBeginEdit)
      seen.push_back("begin " + std::to_string(call.index));
    else if (call.opcode == audioMasterEndEdit)
      seen.push_back("end " + std::to_string(call.index));
    else if (call.opcode == audioMasterAutomate)
      seen.push_back("automate " + std::to_string(call.index));
  }
  return seen;
}

constexpr int kSteps = 6;

/// A value of the sweep for parameter i at step k; the last step sets the
/// top of each range, which a stepped parameter holds as well.
float SweepValue(int i, int k) {
  return k == kSteps - 1 ? 1.0f : static_cast<float>((k * 7 + i * 3) % 10) / 10.0f + 0.05f;
}

enum class Where { AudioThreadBetweenBlocks, OtherThreadWhileProcessing };

struct Case {
  const char* name;
  Where where;
};

class WrenfoldHostChanges : public ::testing::TestWithParam<Case> {};

TEST_P(WrenfoldHostChanges, AreNeverEchoedAsGestures) {
  RecordingHost host;
  std::string error;
  std::unique_ptr<Plugin> plugin = Plugin::load(WRENFOLD_MODULE, host, error);
  ASSERT_TRUE(plugin) << error;
  plugin->setup(48000.0f, 256);
  plugin->resume(true);
  const int count = plugin->numParams();
  ASSERT_GT(count, 8);
  // Bypass (0) is left alone, so that the filter runs what it is given.
  std::atomic<bool> processing{true};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    PlanarBuffer<float> in(2, 256), out(2, 256);
    for (int k = 0; processing.load(); ++k) {
      if (GetParam().where == Where::AudioThreadBetweenBlocks && k < kSteps)
        for (int i = 1; i < count; ++i)
          plugin->setParameter(i, SweepValue(i, k));
      plugin->process(in.data(), out.data(), 256);
      blocks.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  // The first blocks make the audio thread known to the module.
  while (blocks.load() < 4)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (GetParam().where == Where::OtherThreadWhileProcessing)
    for (int k = 0; k < kSteps; ++k) {
      for (int i = 1; i < count; ++i)
        plugin->setParameter(i, SweepValue(i, k));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  // Long enough for the core's timer (50 ms) to deliver what the audio
  // thread left several times over.
  const int seen = blocks.load();
  while (blocks.load() < seen + 100)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  processing.store(false);
  audio.join();
  for (int i = 1; i < count; ++i)
    EXPECT_FLOAT_EQ(plugin->getParameter(i), 1.0f) << "parameter " << i;
  EXPECT_EQ(EditCalls(host), std::vector<std::string>{}) << "the host's own changes, echoed";
  plugin->suspend();
}

// The host's chunk is the host's own state too: read into a processing
// instance, it moves the values without a gesture.
TEST(WrenfoldHostState, AChunkReadIsNoGesture) {
  RecordingHost host;
  std::string error;
  std::unique_ptr<Plugin> source = Plugin::load(WRENFOLD_MODULE, host, error);
  ASSERT_TRUE(source) << error;
  for (int i = 1; i < source->numParams(); ++i)
    source->setParameter(i, 1.0f);
  const std::vector<uint8_t> chunk = source->getChunk(false);
  ASSERT_FALSE(chunk.empty());
  RecordingHost other;
  std::unique_ptr<Plugin> plugin = Plugin::load(WRENFOLD_MODULE, other, error);
  ASSERT_TRUE(plugin) << error;
  plugin->setup(48000.0f, 256);
  plugin->resume(true);
  PlanarBuffer<float> in(2, 256), out(2, 256);
  plugin->process(in.data(), out.data(), 256);
  ASSERT_TRUE(plugin->setChunk(chunk, false));
  for (int k = 0; k < 40; ++k) {
    plugin->process(in.data(), out.data(), 256);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 1; i < plugin->numParams(); ++i)
    EXPECT_FLOAT_EQ(plugin->getParameter(i), 1.0f) << "parameter " << i;
  EXPECT_EQ(EditCalls(other), std::vector<std::string>{});
  plugin->suspend();
}

INSTANTIATE_TEST_SUITE_P(Hosts, WrenfoldHostChanges,
                         ::testing::Values(Case{"AudioThreadBetweenBlocks", Where::AudioThreadBetweenBlocks},
                                           Case{"OtherThreadWhileProcessing", Where::OtherThreadWhileProcessing}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
