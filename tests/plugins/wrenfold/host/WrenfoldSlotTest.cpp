// wrenfold.so in the test host with Debian's LSP delay compensator in its
// plug-in slot, put there through the plug-in's own state (the chunk's
// custom-property list, as a saved song brings it back): the output is the
// viriro followed by the delay run directly (a stereo and a mono delay, the
// mono one feeding both channels), the chunk brings the plug-in and its
// setting back into a fresh instance, a preset from before the slot empties
// it, and swapping plug-ins in and out while blocks run on another thread is
// safe (run it in the sanitizer tree).
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include "platform/vst2/host/Module.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

const std::string kModule = WRENFOLD_MODULE;
constexpr const char* kLspFolder = "/usr/lib/vst/lsp-plugins/";
constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;
// comp-delay's "samp" (the delay in samples; 0.01 of its range).
constexpr int kDelayParam = 3;
constexpr float kDelay = 0.01f;

#define REQUIRE_LSP(path)                                                                                              \
  do {                                                                                                                 \
    if (!std::filesystem::exists(path))                                                                                \
      GTEST_SKIP() << (path) << " is not installed (Debian peer plug-in)";                                             \
  } while (0)

/// Stored slot paths are relative to the first VST2 folder: pinned to
/// Debian's before the module (or this process) asks for it once.
void PinPluginFolder() {
  setenv("VST_PATH", "/usr/lib/vst", 1);
  // LSP's modules load their framework core themselves; kept mapped so the
  // leak check at exit can name what they leave.
  std::string error;
  for (const char* file : {"comp-delay-stereo.so", "comp-delay-mono.so"})
    platform::vst2::host::Module::keepMapped(std::string(kLspFolder) + file, error);
}

std::unique_ptr<Plugin> Load(RecordingHost& host, const std::string& path = kModule) {
  std::string error;
  auto plugin = Plugin::load(path, host, error);
  EXPECT_TRUE(plugin) << error;
  if (plugin) {
    plugin->setup(kRate, kBlock);
    plugin->resume();
  }
  return plugin;
}

std::string Text(const std::vector<uint8_t>& chunk) {
  return std::string(chunk.begin(), chunk.end()).c_str();
}
std::vector<uint8_t> Bytes(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

/// The stored form of a slot holding file's plug-in with its delay set, as
/// the plug-in core writes its first custom property ("obj0").
std::string SlotElement(const std::string& file, bool bypassed = false) {
  Wicker::Audio::VSTHost::CVSTPluginPropertyValue value;
  EXPECT_TRUE(value.LoadPlugin(file, 0)) << file;
  if (value.GetPlugin() == nullptr)
    return {};
  value.GetPlugin()->Get().GetAudioProcessor().SetParameter(kDelayParam, kDelay);
  if (bypassed)
    value.GetPlugin()->Get().GetAudioProcessor().SetBypass(true);
  Wicker::Serialization::CXmlDataObject doc("Root");
  EXPECT_TRUE(Wicker::Math::WriteTypedFunction(doc, "obj0", &value));
  char* text = nullptr;
  doc.ToText(text);
  const std::string whole(text != nullptr ? text : "");
  delete[] text;
  const std::size_t start = whole.find("<obj0");
  const std::size_t end = whole.find("</obj0>");
  EXPECT_NE(start, std::string::npos) << whole;
  EXPECT_NE(end, std::string::npos) << whole;
  return start == std::string::npos || end == std::string::npos ? std::string() : whole.substr(start, end + 7 - start);
}

/// chunk with its slot element replaced by element.
std::vector<uint8_t> WithSlot(const std::vector<uint8_t>& chunk, const std::string& element) {
  std::string text = Text(chunk);
  const std::size_t start = text.find("<obj0");
  const std::size_t end = text.find("</obj0>");
  EXPECT_NE(start, std::string::npos) << text;
  EXPECT_NE(end, std::string::npos) << text;
  if (start != std::string::npos && end != std::string::npos)
    text.replace(start, end + 7 - start, element);
  return Bytes(text);
}

void Signal(PlanarBuffer<float>& in, int first) {
  for (int c = 0; c < in.channels(); ++c)
    for (int k = 0; k < in.frames(); ++k)
      in.channel(c)[static_cast<std::size_t>(k)] =
          static_cast<float>(0.5 * std::sin((first + k) * (0.031 + 0.007 * c)));
}

double Worst(PlanarBuffer<float>& a, PlanarBuffer<float>& b) {
  double worst = 0.0;
  for (int c = 0; c < a.channels(); ++c)
    for (int k = 0; k < a.frames(); ++k)
      worst = std::max(worst, std::fabs(static_cast<double>(a.channel(c)[static_cast<std::size_t>(k)]) -
                                        b.channel(c)[static_cast<std::size_t>(k)]));
  return worst;
}

struct Case {
  const char* file;
  int channels; // of the plug-in
};
const Case kCases[] = {{"comp-delay-stereo.so", 2}, {"comp-delay-mono.so", 1}};

/// Runs blocks through slotted and, for the reference, through alone (the
/// viriro with an empty slot) followed by the delay plug-in run directly:
/// {largest difference slotted - reference, largest difference slotted -
/// alone}.
std::pair<double, double> Compare(Plugin& slotted, Plugin& alone, Plugin& direct, int channels, int blocks) {
  PlanarBuffer<float> in(2, kBlock), mid(2, kBlock), ref(2, kBlock), out(2, kBlock), mono(1, kBlock);
  double worst = 0.0, changed = 0.0;
  for (int b = 0; b < blocks; ++b) {
    Signal(in, b * kBlock);
    alone.process(in.data(), mid.data(), kBlock);
    if (channels == 2) {
      direct.process(mid.data(), ref.data(), kBlock);
    } else {
      // The pair's first channel in, the one output on both channels.
      direct.process(mid.data(), mono.data(), kBlock);
      ref.channel(0) = mono.channel(0);
      ref.channel(1) = mono.channel(0);
    }
    slotted.process(in.data(), out.data(), kBlock);
    worst = std::max(worst, Worst(out, ref));
    changed = std::max(changed, Worst(out, mid));
  }
  return {worst, changed};
}

TEST(WrenfoldSlot, ADelayInTheSlotGivesTheViriroFollowedByTheDelayRunDirectly) {
  PinPluginFolder();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string(kLspFolder) + c.file;
    REQUIRE_LSP(file);
    RecordingHost hosts[3];
    auto alone = Load(hosts[0]);
    auto slotted = Load(hosts[1]);
    auto direct = Load(hosts[2], file);
    ASSERT_TRUE(alone && slotted && direct);
    direct->setParameter(kDelayParam, kDelay);
    const std::string element = SlotElement(file);
    ASSERT_FALSE(element.empty());
    ASSERT_TRUE(slotted->setChunk(WithSlot(slotted->getChunk(false), element), false));
    // Stored without the extension, below the plug-in folder.
    const std::string stored = "lsp-plugins/" + std::filesystem::path(c.file).stem().string();
    EXPECT_NE(Text(slotted->getChunk(false)).find(stored), std::string::npos) << "the slot keeps its plug-in";
    const auto [worst, changed] = Compare(*slotted, *alone, *direct, c.channels, 40);
    EXPECT_LE(worst, 1e-6);
    EXPECT_GT(changed, 0.05) << "the delay moved the signal";
  }
}

TEST(WrenfoldSlot, ABypassedPluginInTheSlotPassesTheViriroOnInTime) {
  // Bypassed, the delay is not heard: its processor passes the viriro's
  // output on, delayed by the latency it reports (none).
  PinPluginFolder();
  const std::string file = std::string(kLspFolder) + "comp-delay-stereo.so";
  REQUIRE_LSP(file);
  RecordingHost hosts[2];
  auto alone = Load(hosts[0]);
  auto slotted = Load(hosts[1]);
  ASSERT_TRUE(alone && slotted);
  ASSERT_TRUE(slotted->setChunk(WithSlot(slotted->getChunk(false), SlotElement(file, true)), false));
  PlanarBuffer<float> in(2, kBlock), mid(2, kBlock), out(2, kBlock);
  double worst = 0.0;
  for (int b = 0; b < 20; ++b) {
    Signal(in, b * kBlock);
    alone->process(in.data(), mid.data(), kBlock);
    slotted->process(in.data(), out.data(), kBlock);
    worst = std::max(worst, Worst(out, mid));
  }
  EXPECT_LE(worst, 1e-6);
}

TEST(WrenfoldSlot, TheChunkBringsThePluginAndItsSettingBackIntoAFreshInstance) {
  PinPluginFolder();
  const std::string file = std::string(kLspFolder) + "comp-delay-stereo.so";
  REQUIRE_LSP(file);
  RecordingHost hosts[4];
  auto first = Load(hosts[0]);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->setChunk(WithSlot(first->getChunk(false), SlotElement(file)), false));
  const auto saved = first->getChunk(false);
  auto fresh = Load(hosts[1]);
  auto alone = Load(hosts[2]);
  auto direct = Load(hosts[3], file);
  ASSERT_TRUE(fresh && alone && direct);
  ASSERT_TRUE(fresh->setChunk(saved, false));
  direct->setParameter(kDelayParam, kDelay);
  const auto [worst, changed] = Compare(*fresh, *alone, *direct, 2, 40);
  EXPECT_LE(worst, 1e-6) << "the same plug-in with the same delay";
  EXPECT_GT(changed, 0.05);
  // Saved again, the slot's part is what was loaded.
  const std::string again = Text(fresh->getChunk(false));
  const std::string before = Text(saved);
  const auto slot = [](const std::string& t) {
    const std::size_t s = t.find("<obj0");
    return t.substr(s, t.find("</obj0>") - s);
  };
  EXPECT_EQ(slot(again), slot(before));
}

TEST(WrenfoldSlot, APresetFromBeforeTheSlotLoadsWithAnEmptySlot) {
  PinPluginFolder();
  const std::string file = std::string(kLspFolder) + "comp-delay-stereo.so";
  REQUIRE_LSP(file);
  const std::filesystem::path preset =
      std::filesystem::path(kModule).parent_path() / "wrenfold data" / "Presets" / "Doubler.preset";
  std::ifstream stream(preset);
  ASSERT_TRUE(stream) << preset;
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  ASSERT_EQ(text.find("inputCustomProperties"), std::string::npos) << "a preset from before the slot";
  RecordingHost hosts[2];
  auto slotted = Load(hosts[0]);
  auto alone = Load(hosts[1]);
  ASSERT_TRUE(slotted && alone);
  ASSERT_TRUE(slotted->setChunk(WithSlot(slotted->getChunk(false), SlotElement(file)), false));
  for (Plugin* p : {slotted.get(), alone.get()})
    ASSERT_TRUE(p->setChunk(Bytes(text), true));
  // The empty slot's value, and the output of the viriro alone, bit for bit.
  EXPECT_NE(Text(slotted->getChunk(false)).find(Wicker::DataModel::Objects::CEmptyDynamicPropertyValue::GetClassId()),
            std::string::npos);
  PlanarBuffer<float> in(2, kBlock), a(2, kBlock), b(2, kBlock);
  for (int block = 0; block < 20; ++block) {
    Signal(in, block * kBlock);
    slotted->process(in.data(), a.data(), kBlock);
    alone->process(in.data(), b.data(), kBlock);
    ASSERT_EQ(Worst(a, b), 0.0) << "block " << block;
  }
}

TEST(WrenfoldSlot, SwappingPluginsInTheSlotWhileBlocksRunIsSafe) {
  PinPluginFolder();
  for (const Case& c : kCases)
    REQUIRE_LSP(std::string(kLspFolder) + c.file);
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  const auto empty = p->getChunk(false);
  const std::vector<std::vector<uint8_t>> states = {
      WithSlot(empty, SlotElement(std::string(kLspFolder) + kCases[0].file)),
      WithSlot(empty, SlotElement(std::string(kLspFolder) + kCases[1].file)), empty};
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    PlanarBuffer<float> in(2, kBlock), out(2, kBlock);
    while (!stop.load()) {
      Signal(in, blocks.load() * kBlock);
      p->process(in.data(), out.data(), kBlock);
      for (int ch = 0; ch < 2; ++ch)
        for (float v : out.channel(ch))
          if (!std::isfinite(v))
            finite.store(false);
      blocks.fetch_add(1);
    }
  });
  // Each state is loaded while blocks keep coming: the one before goes
  // while the audio thread may still hold it.
  for (int round = 0; round < 24; ++round) {
    const int seen = blocks.load();
    EXPECT_TRUE(p->setChunk(states[static_cast<std::size_t>(round) % states.size()], false));
    while (blocks.load() < seen + 2)
      std::this_thread::yield();
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_GT(blocks.load(), 48);
}

} // namespace
