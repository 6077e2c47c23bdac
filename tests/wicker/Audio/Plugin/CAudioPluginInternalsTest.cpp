// The plug-in core's construction, preparation, block hand-over, output
// publishing and idle ticks.

#include "CoreFixture.h"

#include "Wicker/Audio/DSP/COutputDataSync.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/IParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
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
  // Its "locked" switch: on by default, so presets leave Bypass alone.
  const Wicker::Runtime::INamedObjectsFactory* metadata = inputs.GetItem(0).GetMetadata();
  ASSERT_NE(metadata, nullptr);
  const char* id = Wicker::Runtime::TTypeInfo<Wicker::DataModel::IConstCaptureParam>::GetId();
  auto* locked = static_cast<Wicker::DataModel::IConstCaptureParam*>(metadata->CreateObject("locked", id, 0));
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->GetValue(), 1.0);
  EXPECT_STREQ(locked->GetInfo()->GetName(), "Locked");
  EXPECT_STREQ(locked->GetInfo()->GetComment(), "Item is Locked when loading presets");
  if (!metadata->DestroyObject(locked, id))
    delete locked;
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

TEST(CAudioPluginInternals, HostParametersCountTheirChangesAndNothingElse) {
  CoreRig rig;
  rig.Build();
  Wicker::Audio::Plugin::CPluginParameters& params = *rig.params;
  const std::uint64_t start = params.GetChangeCount();
  struct Case {
    const char* name;
    bool fromAudioThread;
    double value;
    std::uint64_t counted; // after the step, from start
  };
  const Case cases[] = {{"a new value", false, 0.25, 1},
                        {"the same value", false, 0.25, 1},
                        {"NaN", false, std::nan(""), 1},
                        {"from the audio thread", true, 0.75, 2},
                        {"the same, audio thread", true, 0.75, 2},
                        {"NaN, audio thread", true, std::nan(""), 2},
                        {"back again", false, 0.25, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fromAudioThread)
      params.At(1).SetValueFromAudioThread(c.value);
    else
      params.At(1).SetValue(c.value);
    EXPECT_EQ(params.GetChangeCount() - start, c.counted);
  }
  // Another collection's count never meets this one's.
  Wicker::Audio::Plugin::CPluginParameters other(rig.core->GetInputParamInfos());
  EXPECT_NE(other.GetChangeCount(), params.GetChangeCount());
  EXPECT_NE(other.GetChangeCount(), start);
}

TEST(CAudioPluginInternals, ChangesAfterSettledBlocksStillReachTheFilter) {
  // Blocks whose host values equal the current ones skip the comparison;
  // a change by either setter, a preparation or a new host after them is
  // still handed over (a ramp's start and step show the value it left).
  CoreRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(64));
  CBuffers b(1, 64);
  b.Fill(0.5f);
  rig.params->At(1).SetValue(0.9);
  Block(rig, b, 64);
  ASSERT_EQ(rig.filter->startValue, 0.9);
  for (int k = 0; k < 3; ++k) {
    Block(rig, b, 64);
    EXPECT_EQ(rig.filter->variationSlots, -1);
  }
  rig.params->At(1).SetValue(0.3);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, 1);
  EXPECT_EQ(rig.filter->startValue, 0.9);
  EXPECT_NEAR(rig.filter->firstStep, (0.3 - 0.9) / 64, 1e-15);
  Block(rig, b, 64);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, -1);
  rig.params->At(1).SetValueFromAudioThread(0.6);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, 1);
  EXPECT_EQ(rig.filter->startValue, 0.3);
  EXPECT_NEAR(rig.filter->firstStep, (0.6 - 0.3) / 64, 1e-15);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, -1);
  // A preparation hands everything over again.
  const int calls = rig.filter->inputCalls;
  rig.core->Prepare(44100, BlockSetup(64));
  Block(rig, b, 64);
  EXPECT_GT(rig.filter->inputCalls, calls);
  ASSERT_EQ(rig.filter->lastValues.size(), 2u);
  EXPECT_EQ(rig.filter->lastValues[0], 0.6);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, -1);
  // A new host collection in the settled state: its own value counts.
  auto fresh = std::make_unique<Wicker::Audio::Plugin::CPluginParameters>(rig.core->GetInputParamInfos());
  fresh->At(1).SetValue(0.2);
  rig.core->ConnectHost(fresh.get(), nullptr, &rig.notifier);
  Block(rig, b, 64);
  EXPECT_EQ(rig.filter->variationSlots, 1);
  EXPECT_EQ(rig.filter->startValue, 0.6);
  EXPECT_NEAR(rig.filter->firstStep, (0.2 - 0.6) / 64, 1e-15);
  rig.core->ConnectHost(rig.params.get(), nullptr, &rig.notifier);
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

// New global MIDI assignments reach a core whose direction follows them, and
// leave alone one with assignments of its own.
TEST(CAudioPluginInternals, NewGlobalMIDIAssignmentsReachTheDirectionsThatFollowThem) {
  CoreRig rig;
  rig.Build();
  rig.core->SetUsesGlobalOutputCC(false);
  rig.core->GetOutputCCSettings()[0].SetNumber(5);
  auto& defaults = rig.core->GetStaticSettings().GetDefaultSettings();
  std::vector<Wicker::Audio::Plugin::CInputMIDICCSetting> inputs(3);
  defaults.GetInputCCSettings(inputs);
  inputs[1].SetNumber(77);
  defaults.SetInputCCSettings(inputs);
  std::vector<Wicker::Audio::Plugin::CMIDICCSetting> outputs(1);
  defaults.GetOutputCCSettings(outputs);
  outputs[0].SetNumber(66);
  defaults.SetOutputCCSettings(outputs);
  EXPECT_EQ(rig.core->GetInputCCSettings()[1].GetNumber(), 77);
  EXPECT_EQ(rig.core->GetOutputCCSettings()[0].GetNumber(), 5) << "its own assignments stay";
}
