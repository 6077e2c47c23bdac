// The test host drives real third-party VST2 modules from Debian: they load,
// describe themselves, process noise into finite samples and take back
// their own chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "SharedDisplay.h"
#include "ThirdPartyPlugins.h"
#include "platform/vst2/host/EditorHostWindow.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

namespace platform::vst2::host {
namespace {

struct Peer {
  const char* label;
  const char* path;
  const char* namepart;  ///< expected inside the effect name
  /// Libraries in the module's folder whose names start with this are the
  /// framework core the module loads and unloads by itself (empty: none).
  const char* corePrefix;
};

// Keeps the cores of a peer mapped, so its leaks at exit name it (and the
// suppression list can match them) instead of an unknown module.
void keepCoresMapped(const Peer& peer) {
  if (!*peer.corePrefix) return;
  const std::filesystem::path folder = std::filesystem::path(peer.path).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(peer.corePrefix, 0) != 0) continue;
    std::string error;
    EXPECT_TRUE(Module::keepMapped(entry.path().string(), error)) << error;
  }
}

// lsp-plugins-vst and dragonfly-reverb-vst.
const Peer kPeers[] = {
    {"LspGraphEqualizerX16Stereo", lmx::peers::kLspGraphEqualizerX16Stereo, "Equalizer",
     lmx::peers::kLspCorePrefix},
    {"DragonflyRoomReverb", lmx::peers::kDragonflyRoomReverb, "Room", ""},
};

class PeerModule : public ::testing::TestWithParam<Peer> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(GetParam().path))
      GTEST_SKIP() << GetParam().path << " is not installed";
    keepCoresMapped(GetParam());
    std::string error;
    LoadOptions options;
    // Their leaks at exit must still be attributed to their module.
    options.keepModuleLoaded = true;
    plugin = Plugin::load(GetParam().path, host, error, options);
    ASSERT_TRUE(plugin) << error;
    plugin->setup(48000.0f, kBlock);
  }

  static constexpr int kBlock = 512;
  RecordingHost host;
  std::unique_ptr<Plugin> plugin;
};

TEST_P(PeerModule, ReportsNameVendorAndParameters) {
  const std::string name = plugin->effectName();
  const std::string vendor = plugin->vendorString();
  RecordProperty("effect", name);
  RecordProperty("vendor", vendor);
  EXPECT_NE(name.find(GetParam().namepart), std::string::npos) << name;
  EXPECT_FALSE(vendor.empty());
  ASSERT_GT(plugin->numParams(), 0);
  int named = 0;
  for (int i = 0; i < plugin->numParams(); ++i) {
    const float value = plugin->getParameter(i);
    EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << i << ": " << value;
    if (!plugin->parameterName(i).empty()) ++named;
    plugin->parameterDisplay(i);
    plugin->parameterLabel(i);
  }
  EXPECT_EQ(named, plugin->numParams());
  EXPECT_GT(plugin->numOutputs(), 0);
  // The plug-in asked the host only what a 2.4 host answers.
  EXPECT_FALSE(host.callsOf(audioMasterVersion).empty());
}

TEST_P(PeerModule, ProcessesNoiseIntoFiniteSamples) {
  ASSERT_TRUE(plugin->hasFlag(effFlagsCanReplacing));
  plugin->resume(true);
  PlanarBuffer<float> in(plugin->numInputs(), kBlock), out(plugin->numOutputs(), kBlock);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  double energy = 0.0;
  for (int block = 0; block < 32; ++block) {
    for (int ch = 0; ch < in.channels(); ++ch)
      for (float& s : in.channel(ch)) s = noise(random);
    for (int ch = 0; ch < out.channels(); ++ch)
      std::fill(out.channel(ch).begin(), out.channel(ch).end(), std::nanf(""));
    plugin->process(in.data(), out.data(), kBlock);
    for (int ch = 0; ch < out.channels(); ++ch)
      for (int i = 0; i < kBlock; ++i) {
        const float s = out.channel(ch)[i];
        ASSERT_TRUE(std::isfinite(s)) << "block " << block << " channel " << ch << " frame " << i;
        energy += static_cast<double>(s) * s;
      }
  }
  // Every output sample was written (none stayed NaN) and something came out.
  EXPECT_GT(energy, 0.0);
  plugin->suspend();
}

TEST_P(PeerModule, ChunksRoundTrip) {
  ASSERT_TRUE(plugin->hasFlag(effFlagsProgramChunks));
  for (bool preset : {false, true}) {
    SCOPED_TRACE(preset);
    const std::vector<float> before = [&] {
      std::vector<float> v;
      for (int i = 0; i < plugin->numParams(); ++i) v.push_back(plugin->getParameter(i));
      return v;
    }();
    const std::vector<uint8_t> chunk = plugin->getChunk(preset);
    ASSERT_FALSE(chunk.empty());
    // Move a parameter away, then restore the state from the chunk.
    int moved = -1;
    for (int i = 0; i < plugin->numParams() && moved < 0; ++i) {
      const float target = before[static_cast<std::size_t>(i)] < 0.5f ? 0.9f : 0.1f;
      plugin->setParameter(i, target);
      if (std::fabs(plugin->getParameter(i) - before[static_cast<std::size_t>(i)]) > 0.01f)
        moved = i;
    }
    ASSERT_GE(moved, 0) << "no parameter could be changed";
    ASSERT_TRUE(plugin->setChunk(chunk, preset));
    for (int i = 0; i < plugin->numParams(); ++i)
      EXPECT_NEAR(plugin->getParameter(i), before[static_cast<std::size_t>(i)], 1e-4) << i;
    EXPECT_EQ(plugin->getChunk(preset).size(), chunk.size());
  }
}

// Ours are not made while an editor is exempt.
using lmx::peers::ThirdPartyAllocations;

TEST_P(PeerModule, EditorOpensInAHostWindowAndCloses) {
  std::string error;
  ASSERT_NE(sharedDisplay(error), nullptr) << error;
  ASSERT_TRUE(plugin->hasEditor());
  [[maybe_unused]] ThirdPartyAllocations exempt;
  // Some editors only know their size once open; start from a usual one.
  ERect rect{0, 0, 480, 640};
  plugin->editorRect(rect);
  auto window = EditorHostWindow::create(rect.right > 0 ? rect.right : 640,
                                         rect.bottom > 0 ? rect.bottom : 480, "peer", error);
  ASSERT_TRUE(window) << error;
  ASSERT_TRUE(plugin->openEditor(window->windowId()));
  for (int i = 0; i < 5; ++i) {
    plugin->idleEditor();
    window->pump();
  }
  ASSERT_TRUE(plugin->editorRect(rect));
  EXPECT_GT(rect.right - rect.left, 0);
  EXPECT_GT(rect.bottom - rect.top, 0);
  const auto children = window->children();
  ASSERT_FALSE(children.empty());
  WindowGeometry geometry;
  ASSERT_TRUE(window->geometry(children[0], geometry));
  EXPECT_TRUE(geometry.mapped);
  plugin->closeEditor();
  window->pump();
  EXPECT_TRUE(window->children().empty());
}

INSTANTIATE_TEST_SUITE_P(Debian, PeerModule, ::testing::ValuesIn(kPeers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace platform::vst2::host
