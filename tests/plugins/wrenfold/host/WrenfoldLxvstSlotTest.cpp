// A saved song with a plug-in from the second of the Linux VST folders:
// Debian installs Dragonfly's Linux builds in /usr/lib/lxvst, after
// /usr/lib/vst, which exists too. With no folder setting at all (no
// VST_PATH, no LXVST_PATH, a home without plug-in folders), Dragonfly Room
// is put into the slot of the build's wrenfold.so through its state, as a
// saved song brings it back; that instance's own chunk, given to a new
// instance, brings the reverb back there: an impulse through it rings on
// for a second where the same instance with an empty slot falls silent,
// and the new instance sounds as the first one does.
#include "editor/SlotChunks.h"

#include "platform/vst2/host/Module.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

namespace fs = std::filesystem;

const std::string kModule = WRENFOLD_MODULE;
constexpr const char* kRoom = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
constexpr float kRate = 48000.0f;
constexpr int kBlock = 512;

std::unique_ptr<Plugin> Load(RecordingHost& host) {
  std::string error;
  auto plugin = Plugin::load(kModule, host, error);
  EXPECT_TRUE(plugin) << error;
  if (plugin) {
    plugin->setup(kRate, kBlock);
    plugin->resume();
  }
  return plugin;
}

/// The energy of both outputs per block for an impulse at the first sample
/// followed by silence, over blocks blocks.
std::vector<double> ImpulseEnergy(Plugin& plugin, int blocks) {
  PlanarBuffer<float> in(2, kBlock), out(2, kBlock);
  std::vector<double> energy;
  for (int b = 0; b < blocks; ++b) {
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < kBlock; ++k)
        in.channel(c)[static_cast<std::size_t>(k)] = b == 0 && k == 0 ? 0.8f : 0.0f;
    plugin.process(in.data(), out.data(), kBlock);
    double e = 0.0;
    for (int c = 0; c < 2; ++c)
      for (float v : out.channel(c))
        e += static_cast<double>(v) * v;
    energy.push_back(e);
  }
  return energy;
}

double Sum(const std::vector<double>& values, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to && i < values.size(); ++i)
    sum += values[i];
  return sum;
}

TEST(WrenfoldLxvstSlot, ASavedSongBringsBackTheReverbFromTheLxvstFolderWithoutAFolderSetting) {
  if (!fs::exists(kRoom)) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::strcmp(ci, "true") == 0)
      FAIL() << kRoom << " is not installed";
    GTEST_SKIP() << kRoom << " is not installed (Debian peer plug-in)";
  }
  ASSERT_TRUE(fs::is_directory("/usr/lib/vst")) << "the case needs a vst folder before the lxvst one";
  // No folder setting: the conventions alone say where plug-ins are.
  lmx::test::TempFolder home{"lxvst-home"};
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("VST_PATH");
  unsetenv("LXVST_PATH");
  // The reverb stays mapped so that the leak check can name what it leaves.
  std::string error;
  platform::vst2::host::Module::keepMapped(kRoom, error);

  RecordingHost hosts[3];
  auto first = Load(hosts[0]);
  auto fresh = Load(hosts[1]);
  auto empty = Load(hosts[2]);
  ASSERT_TRUE(first && fresh && empty);
  const std::string element = lmx::test::slotElement(kRoom);
  ASSERT_FALSE(element.empty());
  ASSERT_TRUE(first->setChunk(lmx::test::withSlot(first->getChunk(false), element), false));
  const std::vector<std::uint8_t> saved = first->getChunk(false);
  const std::string slot = lmx::test::slotOf(lmx::test::chunkText(saved));
  // Stored relative to the folder that holds it, with the reverb's state.
  EXPECT_NE(slot.find("path=\"DragonflyRoomReverb-vst\""), std::string::npos) << slot;
  EXPECT_NE(slot.find("savedState=\"1\""), std::string::npos) << slot;

  ASSERT_TRUE(fresh->setChunk(saved, false));
  EXPECT_EQ(lmx::test::slotOf(lmx::test::chunkText(fresh->getChunk(false))), slot)
      << "the new instance holds what was saved";

  // About 0.1 s after the impulse to about 1 s: the reverb's tail.
  constexpr int kBlocks = 100;
  const std::vector<double> reverb = ImpulseEnergy(*fresh, kBlocks);
  const std::vector<double> dry = ImpulseEnergy(*empty, kBlocks);
  const std::vector<double> original = ImpulseEnergy(*first, kBlocks);
  const double tail = Sum(reverb, 10, kBlocks), dryTail = Sum(dry, 10, kBlocks);
  EXPECT_GT(tail, 1e-5) << "the restored reverb rings on";
  EXPECT_GT(tail, 1000.0 * dryTail + 1e-9) << "an empty slot falls silent";
  const double originalTail = Sum(original, 10, kBlocks);
  // Its modulation makes no two runs equal to the sample.
  EXPECT_NEAR(tail, originalTail, 0.25 * originalTail) << "the same reverb in both instances";
}

} // namespace
