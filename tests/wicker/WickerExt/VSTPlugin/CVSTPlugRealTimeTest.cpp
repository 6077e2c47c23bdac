// The adapter's audio path allocates nothing: host MIDI in, DSP MIDI out,
// host parameter values, bypass switches, silent blocks and inputs with
// NaN run without one heap call once the plug-in is resumed; and it never
// waits for the core's other side.
#include "CoreFixture.h"
#include "PluginTestFilter.h"

#include "WickerExt/VSTPlugin/CVSTPluginFactory.h"

#include "RealTimeProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace {

using namespace WickerExt::VSTPlugin;

/// A host that answers without keeping anything (a recording host allocates).
VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  if (opcode == audioMasterVersion)
    return 2400;
  if (opcode == audioMasterCanDo && ptr != nullptr)
    return std::strcmp(static_cast<const char*>(ptr), "sendVstTimeInfo") == 0 ? 1 : 0;
  return opcode == audioMasterProcessEvents ? 1 : 0;
}

/// The gain filter sending one controller message a block.
class CTalkingFilter : public PluginTest::CGainFilter {
public:
  CTalkingFilter() : CGainFilter(2, 2, 2) {}
  void Process(const Wicker::Audio::DSP::CProcessBlock* block) override {
    CGainFilter::Process(block);
    if (const auto* d = Wicker::Audio::Plugin::GetProcessHostData(block); d != nullptr && d->midiTarget != nullptr) {
      Wicker::Audio::MIDI::CMIDIEvent e;
      e.SetSize(3);
      e.GetData()[0] = 0xB0;
      d->midiTarget->ReceiveEvent(e);
    }
  }
};

TEST(CVSTPlugRealTime, AudioPathAllocatesNothing) {
  lmx::test::TempFolder folder{"vstplug-rt"};
  auto* paths = PluginTest::CoreRig::Keep(std::make_unique<PluginTest::CTestPaths>(folder.path()));
  CVSTPluginDescription d;
  d.core.filter = new CTalkingFilter;
  d.core.paths = paths;
  d.core.options.runTimers = false;
  CVSTPlug* plug = CreatePluginInstance(&QuietHost, 1, d);
  ASSERT_NE(plug, nullptr);
  plug->open();
  plug->setSampleRate(48000.0f);
  plug->setBlockSize(256);
  plug->resume();

  constexpr int n = 256;
  std::vector<float> in[2] = {std::vector<float>(n, 0.25f), std::vector<float>(n, -0.25f)};
  std::vector<float> out[2] = {std::vector<float>(n), std::vector<float>(n)};
  float* ip[2] = {in[0].data(), in[1].data()};
  float* op[2] = {out[0].data(), out[1].data()};
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof(VstMidiEvent);
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  struct {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
  } events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};

  // One warm-up block, then the counted ones.
  plug->processReplacing(ip, op, n);
  lmx::test::RealTimeProbe probe;
  probe.start();
  for (int b = 0; b < 200; ++b) {
    plug->processEvents(reinterpret_cast<VstEvents*>(&events));
    if (b % 10 == 0)
      plug->setParameter(1, static_cast<float>(b % 100) / 100.0f);
    if (b == 50)
      plug->setBypass(true);
    if (b == 120)
      plug->setBypass(false);
    const float level = (b / 20) % 3 == 0 ? 0.0f : 0.25f;
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < n; ++k)
        in[c][k] = (k == 17 && b % 7 == 0) ? std::nanf("") : level;
    plug->processReplacing(ip, op, n);
  }
  EXPECT_EQ(probe.stop().allocations, 0);
  // The counter does see allocations (the replacement is in effect).
  probe.start();
  // (a direct call: the optimiser may drop a new-expression's allocation)
  void* block = ::operator new(16);
  ::operator delete(block);
  EXPECT_EQ(probe.stop().allocations, 1);
  plug->suspend();
  delete plug;
}

// Another thread inside the core's processing bracket (the idle refresh of
// a host that had stopped does that): the block neither waits nor reaches
// the filter, its input comes out dry (NaN as silence); the block after the
// other side left is processed again.
TEST(CVSTPlugRealTime, ABlockNeverWaitsForTheCoresOtherSide) {
  lmx::test::TempFolder folder{"vstplug-rt-busy"};
  auto* paths = PluginTest::CoreRig::Keep(std::make_unique<PluginTest::CTestPaths>(folder.path()));
  auto* filter = new PluginTest::CGainFilter(2, 2, 2);
  CVSTPluginDescription d;
  d.core.filter = filter;
  d.core.paths = paths;
  d.core.options.runTimers = false;
  CVSTPlug* plug = CreatePluginInstance(&QuietHost, 1, d);
  ASSERT_NE(plug, nullptr);
  plug->open();
  plug->setSampleRate(48000.0f);
  plug->setBlockSize(64);
  plug->resume();
  constexpr int n = 64;
  std::vector<float> in[2] = {std::vector<float>(n), std::vector<float>(n)};
  for (int k = 0; k < n; ++k) {
    in[0][k] = 0.01f * static_cast<float>(k);
    in[1][k] = -0.02f * static_cast<float>(k);
  }
  in[1][5] = std::nanf("");
  std::vector<float> out[2] = {std::vector<float>(n, 9.0f), std::vector<float>(n, 9.0f)};
  float* ip[2] = {in[0].data(), in[1].data()};
  float* op[2] = {out[0].data(), out[1].data()};
  for (int b = 0; b < 4; ++b)
    plug->processReplacing(ip, op, n);
  const int blocks = filter->blocks;

  std::atomic<int> stage{0};
  std::thread other([&] {
    plug->GetCore().BeginProcessing();
    stage.store(1);
    // Bounded, so that an audio thread that does wait fails instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stage.load() != 2 && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    plug->GetCore().EndProcessing();
  });
  while (stage.load() != 1)
    std::this_thread::yield();
  lmx::test::RealTimeProbe probe;
  probe.start();
  plug->processReplacing(ip, op, n);
  const lmx::test::RealTimeCounts held = probe.stop();
  stage.store(2);
  other.join();
  EXPECT_EQ(held.locks, 0);
  EXPECT_EQ(held.allocations, 0);
  EXPECT_EQ(filter->blocks, blocks);
  int notDry = 0;
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < n; ++k)
      notDry += out[c][k] != (std::isfinite(in[c][k]) ? in[c][k] : 0.0f) ? 1 : 0;
  EXPECT_EQ(notDry, 0);

  plug->processReplacing(ip, op, n);
  EXPECT_EQ(filter->blocks, blocks + 1);
  EXPECT_FLOAT_EQ(out[0][n - 1], filter->gain * in[0][n - 1]);
  plug->suspend();
  delete plug;
}

} // namespace
