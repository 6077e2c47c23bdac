// The plug-in core's construction, preparation, block hand-over, output
// publishing and idle ticks.

#include "CoreFixture.h"

#include "Wicker/Audio/DSP/COutputDataSync.h"
#include "Wicker/DataModel/Objects/IParamValueToText.h"

#include <gtest/gtest.h>

#include <thread>

using namespace PluginTest;
using Wicker::Audio::Plugin::CAudioProcessContext;
using Wicker::Audio::Plugin::CProcessSetup;

namespace {
CProcessSetup BlockSetup(int block) {
  CProcessSetup s;
  s.maxBlockSize = block;
  return s;
}

void Block(CoreRig& rig, CBuffers& b, int n) {
  CAudioProcessContext c;
  c.inputs = &b.inputs;
  c.outputs = &b.outputs;
  c.count = n;
  rig.core->ProcessBlock(c);
}
} // namespace

TEST(CAudioPluginInternals, BypassComesFirstAmongTheInputs) {
  CoreRig rig;
  rig.Build();
  const auto& inputs = rig.core->GetInputParamInfos();
  ASSERT_EQ(inputs.GetCount(), 3);
  EXPECT_STREQ(inputs.GetItem(0).GetName(), "Bypass");
  EXPECT_EQ(inputs.GetItem(0).GetType(), 0);
  EXPECT_EQ(inputs.GetItem(0).GetMax(), 1.0);
  EXPECT_NE(inputs.GetItem(0).GetMetadata(), nullptr); // "locked"
  EXPECT_EQ(rig.core->GetInputCCSettings().size(), 3u);
  EXPECT_EQ(rig.core->GetOutputCCSettings().size(), 1u);
  rig.core->Shutdown();
  rig.core->Shutdown(); // the second time does nothing
  EXPECT_EQ(rig.core->GetFilter(), nullptr);
}

TEST(CAudioPluginInternals, PrepareHandsEverythingOverAndLaterChangesAreRamped) {
  CoreRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(64));
  EXPECT_GE(rig.filter->inputCalls, 1); // every input applied at preparation
  ASSERT_EQ(rig.filter->lastValues.size(), 2u);
  CBuffers b(1, 64);
  b.Fill(0.5f);
  rig.params->At(1).SetValue(0.9);
  Block(rig, b, 64);
  // The first block after the preparation takes the change at once.
  EXPECT_EQ(rig.filter->variationSlots, 0);
  EXPECT_EQ(rig.filter->startValue, 0.9);
  rig.params->At(1).SetValue(0.1);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, 1);
  EXPECT_NEAR(rig.filter->firstStep, (0.1 - 0.9) / 64, 1e-15);
  EXPECT_EQ(rig.filter->startValue, 0.9);
  // The same value again, and Bypass, give the filter no movement.
  rig.params->At(1).SetValue(0.1);
  rig.params->At(0).SetValue(0.0);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, -1);
}

TEST(CAudioPluginInternals, BypassParameterCrossfadesToTheDrySignal) {
  CoreRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(441));
  CBuffers b(1, 441);
  b.Fill(0.5f);
  Block(rig, b, 441);
  EXPECT_EQ(b.out[0][440], 1.0f);
  rig.params->At(0).SetValue(1.0);
  for (int i = 0; i < 4; ++i)
    Block(rig, b, 441);
  EXPECT_EQ(b.out[0][440], 0.5f);
  EXPECT_FALSE(rig.core->GetBypassManager().IsActive());
}

TEST(CAudioPluginInternals, BusyOutputLockDelaysThePublishingByOneRefresh) {
  CoreRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(882));
  CBuffers b(1, 882);
  std::atomic<bool> held{false}, release{false};
  std::thread editor([&] {
    rig.core->LockOutputs();
    held = true;
    while (!release)
      std::this_thread::yield();
    rig.core->UnlockOutputs();
  });
  while (!held)
    std::this_thread::yield();
  EXPECT_FALSE(rig.core->PublishOutputs(false));
  Block(rig, b, 882); // a refresh is due: it gives up, the block completes
  EXPECT_TRUE(rig.core->IsOutputRetryPending());
  release = true;
  editor.join();
  Block(rig, b, 16);
  EXPECT_FALSE(rig.core->IsOutputRetryPending());
}

TEST(CAudioPluginInternals, AfterThirtyIdleTicksTheCoreDrivesBlocksItself) {
  CoreRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(64));
  rig.core->IdleTick(); // takes the host's last call
  for (int i = 0; i < 29; ++i)
    rig.core->IdleTick();
  EXPECT_EQ(rig.core->GetIdleSamples(), 0);
  rig.core->IdleTick();
  EXPECT_EQ(rig.core->GetIdleSamples(), 2205);
  rig.core->IdleTick();
  EXPECT_EQ(rig.core->GetIdleSamples(), 4410);
  // The host comes back: idle mode ends.
  CBuffers b(1, 64);
  Block(rig, b, 64);
  rig.core->IdleTick();
  rig.core->IdleTick();
  EXPECT_EQ(rig.core->GetIdleSamples(), 4410);
  EXPECT_EQ(rig.core->GetIdleTicks(), 1);
}

TEST(CAudioPluginInternals, OutputRefreshPeriods) {
  CoreRig rig;
  rig.Build();
  auto* sync = dynamic_cast<Wicker::Audio::DSP::COutputDataSync*>(&rig.core->GetOutputDataSync());
  ASSERT_NE(sync, nullptr);
  rig.core->Prepare(44100, BlockSetup(64));
  EXPECT_EQ(sync->GetPeriod(), 882u);
  rig.core->Prepare(48000, BlockSetup(64));
  EXPECT_EQ(sync->GetPeriod(), 960u);
  EXPECT_TRUE(sync->IsSyncDue()); // a new sample rate makes the next check due
  auto& defaults = rig.core->GetStaticSettings().GetDefaultSettings();
  rig.core->Prepare(44100, BlockSetup(64));
  defaults.SetOutputRefreshRate(80.0); // announced to every instance
  EXPECT_EQ(sync->GetPeriod(), 551u);
  defaults.SetOutputRefreshRate(50.0);
}
