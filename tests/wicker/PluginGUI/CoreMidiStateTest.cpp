// The core's MIDI controller service and what is saved: an assignment the
// editor changes (which clears the direction's use-global flag, as a learn
// does) is written with the plug-in's state and its preset files and comes
// back in another core; while the flag stays set the state carries none.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "Wicker/PluginGUI/CCoreMIDIController.h"

#include <string>

namespace Wicker::Audio::Plugin {
namespace {

using PluginTest::CoreRig;

struct CCounter : Core::ICommand {
  int runs = 0;
  void Execute() override { ++runs; }
};

/// Input 1 learned as controller 21 on channel 3, as the learner writes it.
void Learn(CCoreMIDIController& midi, bool leaveGlobal) {
  {
    CMIDICCSettingsLock lock(&midi);
    CMIDICCSetting& setting = midi.GetInputSettings().at(1);
    setting.SetChannel(3);
    setting.SetNumber(21);
    setting.SetMidiEnabled(true);
  }
  if (leaveGlobal)
    midi.GetInputsUseGlobal()->SetValue(false);
}

TEST(CoreMidiStateTest, TheFlagsAreTheCoresAndNotifyOnlyARealChange) {
  CoreRig rig;
  rig.Build();
  CCoreMIDIController midi(*rig.core);
  for (Core::TIValue<bool>* flag : {midi.GetInputsUseGlobal(), midi.GetOutputsUseGlobal()}) {
    ASSERT_NE(flag, nullptr);
    CCounter changed;
    flag->GetValueChangedEvent()->AddListener(&changed);
    EXPECT_TRUE(flag->GetValue()); // a new instance follows the global settings
    flag->SetValue(true);
    EXPECT_EQ(changed.runs, 0);
    flag->SetValue(false);
    flag->SetValue(false);
    EXPECT_FALSE(flag->GetValue());
    EXPECT_EQ(changed.runs, 1);
    flag->GetValueChangedEvent()->RemoveListener(&changed);
  }
  EXPECT_FALSE(rig.core->UsesGlobalInputCC());
  EXPECT_FALSE(rig.core->UsesGlobalOutputCC());
}

TEST(CoreMidiStateTest, ALearnedAssignmentTravelsWithPresetFilesOnlyOnceTheFlagIsCleared) {
  struct SCase {
    bool leaveGlobal;
    bool kept;
  };
  for (const SCase c : {SCase{true, true}, SCase{false, false}}) {
    SCOPED_TRACE(c.leaveGlobal ? "flag cleared" : "flag kept");
    CoreRig first, second;
    first.Build();
    second.Build();
    CCoreMIDIController midi(*first.core);
    Learn(midi, c.leaveGlobal);
    const std::string path = first.User("learned.preset");
    ASSERT_TRUE(first.core->SavePresetFile(path.c_str(), nullptr));
    ASSERT_TRUE(second.core->LoadPresetFile(path.c_str(), nullptr));
    const CMIDICCSetting& loaded = second.core->GetInputCCSettings().at(1);
    EXPECT_EQ(loaded.GetChannel() == 3 && loaded.GetNumber() == 21, c.kept);
    EXPECT_EQ(second.core->UsesGlobalInputCC(), !c.leaveGlobal);
  }
}

} // namespace
} // namespace Wicker::Audio::Plugin
