// The bypass crossfade: ramp lengths, reversal mid-ramp, MIDI pass-through,
// immediate switches before the first block, the silent path and the dry
// signal's alignment with the filter's latency.

#include "PluginTestFilter.h"

#include "Wicker/Audio/Plugin/CFilterBypassManager.h"
#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"

#include <gtest/gtest.h>

using namespace PluginTest;
using Wicker::Audio::Plugin::CAudioProcessContext;
using Wicker::Audio::Plugin::CFilterBypassManager;
using Wicker::Audio::MIDI::CBufferMIDITarget;
using Wicker::Audio::MIDI::CMIDIEvent;

namespace {

struct Rig {
  CGainFilter filter;
  CFilterBypassManager bypass;
  CBuffers buffers;
  explicit Rig(int frames, std::int32_t latency = 0, double rate = 44100.0) : buffers(1, frames) {
    filter.latency = latency;
    bypass.Prepare(&filter, rate, frames);
    bypass.SetFadeTime(10.0);
    buffers.Fill(1.0f);
  }
  CAudioProcessContext Context(int count) {
    CAudioProcessContext c;
    c.inputs = &buffers.inputs;
    c.outputs = &buffers.outputs;
    c.count = count;
    return c;
  }
  void Run(int count) { bypass.Process(Context(count)); }
};

// Samples spent in each state until the manager is steady again.
struct Durations {
  int crossfade = 0, inputRamp = 0;
};
Durations RunUntilSteady(Rig& rig) {
  Durations d;
  for (int i = 0; i < 100000 && rig.bypass.GetState() != CFilterBypassManager::kSteady; ++i) {
    (rig.bypass.GetState() == CFilterBypassManager::kOutputCrossfade ? d.crossfade : d.inputRamp) += 1;
    rig.Run(1);
  }
  return d;
}

} // namespace

TEST(CFilterBypassManager, SwitchTakesTwoRampsOfTenMilliseconds) {
  Rig rig(1);
  rig.Run(1); // primed
  EXPECT_FLOAT_EQ(rig.bypass.GetStep(), static_cast<float>(999.999952502551 / 441000.0));
  rig.bypass.SetBypass(true);
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kOutputCrossfade);
  const Durations off = RunUntilSteady(rig);
  EXPECT_NEAR(off.crossfade, 441, 1);
  EXPECT_NEAR(off.inputRamp, 441, 1);
  EXPECT_FALSE(rig.bypass.IsActive());
  EXPECT_EQ(rig.bypass.GetPosition(), 0.0f);
  // Bypassed steady: the output is the dry input, untouched by the gain.
  rig.Run(1);
  EXPECT_EQ(rig.buffers.out[0][0], 1.0f);
  rig.bypass.SetBypass(false);
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kInputRamp);
  const Durations on = RunUntilSteady(rig);
  EXPECT_NEAR(on.inputRamp, 441, 1);
  EXPECT_NEAR(on.crossfade, 441, 1);
  rig.Run(1);
  EXPECT_EQ(rig.buffers.out[0][0], 2.0f);
}

TEST(CFilterBypassManager, LatencyLongerThanTheFadeStretchesTheRamps) {
  Rig rig(256, 2048);
  EXPECT_FLOAT_EQ(rig.bypass.GetStep(), 1.0f / 2048.0f);
  EXPECT_EQ(rig.bypass.GetLatency(), 2048);
}

TEST(CFilterBypassManager, SwitchDuringTheCrossfadeRunsItBackFromWhereItIs) {
  Rig rig(100);
  rig.Run(100);
  rig.bypass.SetBypass(true);
  rig.Run(100); // 100 of 441 samples of the crossfade
  const float reached = rig.bypass.GetPosition();
  EXPECT_GT(reached, 0.7f);
  EXPECT_LT(reached, 0.8f);
  rig.bypass.SetBypass(false);
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kOutputCrossfade);
  EXPECT_EQ(rig.bypass.GetPosition(), reached);
  EXPECT_GT(rig.bypass.GetStep(), 0.0f);
  rig.Run(100);
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kSteady);
  EXPECT_EQ(rig.bypass.GetPosition(), 1.0f);
  // The output glided back up: every sample of the last block lies between
  // the dry 1.0 and the processed 2.0 and does not fall.
  for (int k = 1; k < 100; ++k)
    EXPECT_GE(rig.buffers.out[0][static_cast<std::size_t>(k)], rig.buffers.out[0][static_cast<std::size_t>(k - 1)]);
}

TEST(CFilterBypassManager, MidiPassesStraightThroughWhileBypassed) {
  Rig rig(32);
  CBufferMIDITarget target(16), events(4);
  events.ReceiveEvent(CMIDIEvent(0x90, 60, 100, 3, 5.0));
  events.ReceiveEvent(CMIDIEvent(0xC0, 7, 0, 2, 9.0));
  CAudioProcessContext c = rig.Context(32);
  c.midiEvents = &events;
  c.midiTarget = &target;
  rig.bypass.Process(c);
  EXPECT_EQ(rig.filter.eventsSeen, 2); // active: the filter gets them
  EXPECT_EQ(target.GetCount(), 0);
  rig.bypass.SetBypass(true);
  RunUntilSteady(rig);
  rig.filter.eventsSeen = 0;
  rig.bypass.Process(c);
  EXPECT_EQ(rig.filter.eventsSeen, 0);
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetItem(0).GetData()[0], 0x90);
  EXPECT_EQ(target.GetItem(0).GetTime(), 5.0);
  EXPECT_EQ(target.GetItem(1).GetSize(), 2);
}

TEST(CFilterBypassManager, SwitchBeforeTheFirstBlockIsImmediate) {
  Rig rig(16);
  rig.bypass.SetBypass(true);
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kSteady);
  rig.Run(16);
  EXPECT_EQ(rig.buffers.out[0][0], 1.0f);
  // An empty block does not prime the manager either.
  rig.bypass.Prepare(&rig.filter, 44100, 16);
  rig.Run(0);
  rig.bypass.SetBypass(false);
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kSteady);
  EXPECT_TRUE(rig.bypass.IsActive());
}

TEST(CFilterBypassManager, SilentBlockAdvancesTheInputRampWithoutAudioWork) {
  Rig rig(64);
  rig.bypass.SetBypass(true);
  rig.Run(64);
  rig.bypass.SetBypass(false); // primed, steady bypassed: an input ramp starts
  ASSERT_EQ(rig.bypass.GetState(), CFilterBypassManager::kInputRamp);
  const int blocksBefore = rig.filter.blocks;
  rig.bypass.ProcessSilent(rig.Context(64));
  EXPECT_EQ(rig.filter.blocks, blocksBefore); // no Process call for the ramp
  EXPECT_NEAR(rig.bypass.GetPosition(), 64 * rig.bypass.GetStep(), 1e-6);
  for (int i = 0; i < 6; ++i) // 7 x 64 samples cover the 441 of the ramp
    rig.bypass.ProcessSilent(rig.Context(64));
  EXPECT_EQ(rig.bypass.GetState(), CFilterBypassManager::kOutputCrossfade);
  EXPECT_EQ(rig.bypass.GetPosition(), 0.0f);
}

TEST(CFilterBypassManager, DrySignalIsDelayedByTheLatency) {
  Rig rig(8, 3);
  rig.bypass.SetBypass(true); // immediate: not primed yet
  std::fill(rig.buffers.in[0].begin(), rig.buffers.in[0].end(), 0.0f);
  rig.buffers.in[0][0] = 1.0f;
  rig.Run(8);
  const std::vector<float> expected = {0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(rig.buffers.out[0], expected);
  // The tail crosses the block boundary.
  rig.buffers.in[0][0] = 0.0f;
  rig.buffers.in[0][6] = 1.0f;
  rig.Run(8);
  EXPECT_EQ(rig.buffers.out[0], std::vector<float>(8, 0.0f));
  rig.buffers.in[0][6] = 0.0f;
  rig.Run(8);
  const std::vector<float> next = {0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(rig.buffers.out[0], next);
}
