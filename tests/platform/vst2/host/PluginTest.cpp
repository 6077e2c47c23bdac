// The test host drives the fixture module: loading, description, processing,
// programs, chunks and the editor under a private X server; and the module
// exports exactly its entry point.
#include "platform/vst2/host/Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "SharedDisplay.h"
#include "platform/vst2/host/EditorHostWindow.h"
#include "platform/vst2/host/RecordingHost.h"
#include "ExportedSymbols.h"

namespace platform::vst2::host {
namespace {

const std::string kFixture = LMX_VST2_FIXTURE;

// Plugin::load takes the host by reference, so tests declare the host before the plugin and it is
// destroyed last.
std::unique_ptr<Plugin> loadFixture(RecordingHost& host) {
  std::string error;
  auto plugin = Plugin::load(kFixture, host, error);
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

TEST(FixtureModule, ExportsOnlyVSTPluginMain) {
  for (const std::string& module : {kFixture, std::string(LMX_VST2_PROBE)}) {
    SCOPED_TRACE(module);
    // Comparing whole sets catches an extra exported symbol as well as a missing one.
    EXPECT_EQ(lmx::test::exportedSymbols(module), std::set<std::string>{"VSTPluginMain"});
  }
}

TEST(FixtureModule, AModuleWithOnlyMainLoadsThroughIt) {
  const std::string path = LMX_VST2_MAINONLY;
  // Proves first that the module has no VSTPluginMain; otherwise loading through "main" would not
  // show the fallback.
  EXPECT_EQ(lmx::test::exportedSymbols(path), std::set<std::string>{"main"});
  RecordingHost host;
  std::string error;
  auto plugin = Plugin::load(path, host, error);
  ASSERT_TRUE(plugin) << error;
  EXPECT_STREQ(plugin->module().entryName(), "main");
  EXPECT_EQ(plugin->effectName(), "Main Only");
}

TEST(FixtureModule, LoadsAndDescribesItself) {
  RecordingHost host;
  auto plugin = loadFixture(host);
  ASSERT_TRUE(plugin);
  EXPECT_STREQ(plugin->module().entryName(), "VSTPluginMain");
  // The entry asked for the version before there was an effect to bind.
  const auto calls = host.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].opcode, audioMasterVersion);
  EXPECT_EQ(calls[0].effect, nullptr);

  EXPECT_EQ(plugin->effectName(), "Fixture Gain");
  EXPECT_EQ(plugin->vendorString(), "Lanternmix");
  EXPECT_EQ(plugin->productString(), "Lanternmix Fixture Gain");
  EXPECT_EQ(plugin->vendorVersion(), 0x00010000);
  EXPECT_EQ(plugin->vstVersion(), 2400);
  EXPECT_EQ(plugin->category(), kPlugCategEffect);
  EXPECT_EQ(plugin->uniqueId(), vstFourCC('L', 'x', 'G', 'n'));
  EXPECT_EQ(plugin->numInputs(), 2);
  EXPECT_EQ(plugin->numOutputs(), 2);
  // 0x1031 is 0x1000 + 0x20 + 0x10 + 1: double replacing, program chunks, replacing and an editor.
  // The synth flag, 256, is not set.
  EXPECT_EQ(plugin->effect()->flags, 0x1031);
  EXPECT_EQ(plugin->numParams(), 1);
  EXPECT_EQ(plugin->parameterName(0), "Gain");
  EXPECT_EQ(plugin->parameterLabel(0), "dB");
  // 0.00 dB is a gain of 1, which the processing test expects at a parameter of 0.5.
  EXPECT_EQ(plugin->parameterDisplay(0), "0.00");
  EXPECT_EQ(plugin->canDo("receiveVstTimeInfo"), 1);
  // By the VST2 convention 1 means yes and -1 means no, while 0 would mean that the plug-in
  // doesn't know.
  EXPECT_EQ(plugin->canDo("offline"), -1);
}

TEST(FixtureModule, LoadFailuresAreReportedNotCrashed) {
  struct Case {
    std::string path;
    VstInt32 hostVersion;
    const char* errorPart;
  };
  // The cases fail at three successive stages: the file can't be opened, a real library has no
  // entry symbol, and the entry runs but returns null. Each has its own error text, so a case that
  // stops too early is noticed.
  const Case cases[] = {
      {"/nonexistent/plugin.so", 2400, "plugin.so"},
      {"libz.so.1", 2400, "exports neither"},
      {kFixture, 0, "returned no effect"},  // a host that answers version 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RecordingHost host;
    // Must be set before the load, because the entry asks for the version while it is loading.
    host.config().version = c.hostVersion;
    std::string error;
    EXPECT_EQ(Plugin::load(c.path, host, error), nullptr);
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

// The gain is twice the parameter: 0.25 gives 0.5, so the first sample of channel 0, -1, must come
// out as -0.5 in both precisions.
TEST(FixtureModule, ProcessesFloatAndDoubleBlocksWithItsGain) {
  struct Case {
    float parameter;
    double gain;
  };
  const Case cases[] = {{0.5f, 1.0}, {0.25f, 0.5}, {0.0f, 0.0}, {1.0f, 2.0}};
  RecordingHost host;
  auto plugin = loadFixture(host);
  ASSERT_TRUE(plugin);
  plugin->setup(48000.0f, 64);
  // Asked for before resume, while the plug-in is not yet processing. Single-precision blocks are
  // still expected to work afterwards.
  ASSERT_TRUE(plugin->setProcessPrecision(kVstProcessPrecision64));
  plugin->resume(true);
  constexpr int kFrames = 64;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    plugin->setParameter(0, c.parameter);
    EXPECT_EQ(plugin->getParameter(0), c.parameter);
    PlanarBuffer<float> in(2, kFrames), out(2, kFrames);
    PlanarBuffer<double> din(2, kFrames), dout(2, kFrames);
    for (int ch = 0; ch < 2; ++ch)
      for (int i = 0; i < kFrames; ++i) {
        // Channel 0 runs from -1 to 31/32 and channel 1 is the same ramp raised by 1, so swapped
        // channels would show. Steps of 1/32 are exact in binary.
        in.channel(ch)[i] = static_cast<float>(i - 32) / 32.0f + ch;
        din.channel(ch)[i] = static_cast<double>(in.channel(ch)[i]);
      }
    plugin->process(in.data(), out.data(), kFrames);
    ASSERT_TRUE(plugin->processDouble(din.data(), dout.data(), kFrames));
    for (int ch = 0; ch < 2; ++ch)
      for (int i = 0; i < kFrames; ++i) {
        // Exact comparison holds because the samples are exact and the gains are 0, 0.5, 1 and 2,
        // which add no rounding.
        ASSERT_EQ(out.channel(ch)[i], static_cast<float>(in.channel(ch)[i] * c.gain)) << i;
        ASSERT_EQ(dout.channel(ch)[i], din.channel(ch)[i] * c.gain) << i;
      }
  }
  plugin->suspend();
}

TEST(FixtureModule, ChunksRoundTripAndBadChunksAreRefused) {
  RecordingHost host;
  auto plugin = loadFixture(host);
  ASSERT_TRUE(plugin);
  for (bool preset : {false, true}) {
    SCOPED_TRACE(preset);
    plugin->setParameter(0, 0.3f);
    const std::vector<uint8_t> chunk = plugin->getChunk(preset);
    ASSERT_EQ(chunk.size(), 12u);
    // Moves the parameter away first; otherwise a setChunk that did nothing would also leave 0.3.
    plugin->setParameter(0, 0.9f);
    ASSERT_TRUE(plugin->setChunk(chunk, preset));
    // Exact equality, so the chunk has to keep the float's full precision.
    EXPECT_EQ(plugin->getParameter(0), 0.3f);
    EXPECT_EQ(plugin->getChunk(preset), chunk);
  }

  const std::vector<uint8_t> good = plugin->getChunk(false);
  // Copies the good chunk and changes one byte, so a refusal can be put down to that byte alone.
  auto with = [&](std::size_t at, uint8_t byte) {
    auto bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  const float nan = std::nanf("");
  std::vector<uint8_t> nanGain = good;
  // Overwrites the last four of the twelve bytes, where the gain is stored as a float.
  std::memcpy(nanGain.data() + 8, &nan, 4);
  // The last case changes byte 11, on a little-endian machine the top byte of the float at 8. With
  // 0x40 there the value lies between 2 and 8 whatever the lower bytes hold, so it is out of range
  // without being NaN.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } bad[] = {
      {"empty", {}},
      {"short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"long", [&] { auto b = good; b.push_back(0); return b; }()},
      {"magic", with(0, 'X')},
      {"version", with(4, 2)},
      {"NaN gain", nanGain},
      {"gain above 1", with(11, 0x40)},
  };
  // Differs from the 0.3 that the good chunk was made with, so a chunk that was refused but partly
  // applied would change the value.
  plugin->setParameter(0, 0.7f);
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(plugin->setChunk(c.bytes, false));
    EXPECT_EQ(plugin->getParameter(0), 0.7f);
  }
}

TEST(FixtureModule, ProgramNamesFollowTheHost) {
  RecordingHost host;
  auto plugin = loadFixture(host);
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->numPrograms(), 1);
  EXPECT_EQ(plugin->program(), 0);
  EXPECT_EQ(plugin->programName(), "Unity");
  plugin->setProgramName("Quiet");
  EXPECT_EQ(plugin->programName(), "Quiet");
  EXPECT_EQ(plugin->programNameIndexed(0), "Quiet");
  // Index 1 lies just past the single program, and the answer is an empty name rather than a
  // leftover one.
  EXPECT_EQ(plugin->programNameIndexed(1), "");
  plugin->setProgramName(std::string(40, 'p'));
  // 40 characters are cut to 23, which leaves room for the terminating zero in the 24-byte name.
  EXPECT_EQ(plugin->programName(), std::string(kVstMaxProgNameLen - 1, 'p'));
  plugin->setProgram(3);  // outside the bank: ignored
  EXPECT_EQ(plugin->program(), 0);
}

class FixtureEditor : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
  // display.
  void SetUp() override { ASSERT_NE(sharedDisplay(mError), nullptr) << mError; }
  std::string mError;
};

TEST_F(FixtureEditor, OpensAChildWindowOfTheHostWindowAndClosesIt) {
  RecordingHost host;
  auto plugin = loadFixture(host);
  ASSERT_TRUE(plugin);
  ASSERT_TRUE(plugin->hasEditor());
  ERect rect{};
  ASSERT_TRUE(plugin->editorRect(rect));
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.bottom, 120);
  EXPECT_EQ(rect.right, 240);

  std::string error;
  // Passing right and bottom as width and height works because left and top were just checked to
  // be 0.
  auto window = EditorHostWindow::create(rect.right, rect.bottom, "fixture", error);
  ASSERT_TRUE(window) << error;
  ASSERT_TRUE(plugin->openEditor(window->windowId()));
  // One idle call and one pump let the editor and the host window handle their pending events
  // before the child is looked up.
  plugin->idleEditor();
  window->pump();
  const auto children = window->children();
  ASSERT_EQ(children.size(), 1u);
  WindowGeometry geometry;
  ASSERT_TRUE(window->geometry(children[0], geometry));
  EXPECT_EQ(geometry.width, 240);
  EXPECT_EQ(geometry.height, 120);
  EXPECT_TRUE(geometry.mapped);

  plugin->closeEditor();
  window->pump();
  EXPECT_TRUE(window->children().empty());
  // The saved ID must no longer name a window: the child has been destroyed, not merely hidden or
  // moved to another parent.
  EXPECT_FALSE(window->geometry(children[0], geometry));
}

TEST_F(FixtureEditor, OpeningOnAWindowThatDoesNotExistFails) {
  RecordingHost host;
  auto plugin = loadFixture(host);
  ASSERT_TRUE(plugin);
  EXPECT_FALSE(plugin->openEditor(0x7ffffff0));
  // A failed open must not leave the editor marked as open.
  EXPECT_FALSE(plugin->editorOpen());
}

}  // namespace
}  // namespace platform::vst2::host
