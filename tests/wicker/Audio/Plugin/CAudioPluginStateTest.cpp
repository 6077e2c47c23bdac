// The plug-in state document, presets and programs, and MIDI control.

#include "CoreFixture.h"

#include "Wicker/Audio/Plugin/MIDI/CMIDIEvent.h"
#include "Wicker/Containers/CNamedAttributes.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>


using namespace PluginTest;
using Wicker::Audio::MIDI::CMIDIEvent;
using Wicker::Audio::Plugin::CMIDICCMessage;
using Wicker::Serialization::CXmlDataObject;

namespace {

// Keeps one value and counts the calls that bracket a state read, so a test can check that they
// come in pairs.
struct CFakeGui : Wicker::Audio::Plugin::IPluginGUI {
  int zoom = 100, begins = 0, ends = 0;
  bool Serialize(Wicker::Serialization::IWriteDataStream* s) const override { return s->WriteInt("zoom", zoom); }
  bool DeSerialize(Wicker::Serialization::IReadDataStream* s) override {
    if (!s->ReadInt("zoom", zoom))
      zoom = 100; // an empty element returns the GUI to its defaults
    return true;
  }
  void BeginStateRead() override { ++begins; }
  void EndStateRead() override { ++ends; }
};

// A null context writes the state as the host stores it; "Preset" writes a preset, which leaves
// out the program name.
std::string StateText(CAudioPluginInternals& core, const char* context) {
  // xml is given a pointer to the attributes, so they are declared first and outlive it.
  Wicker::Containers::CNamedAttributes attributes;
  if (context != nullptr)
    attributes.SetAttribute("ApplicativeContext", context);
  CXmlDataObject xml("Preset", 0);
  if (context != nullptr)
    xml.SetContext(&attributes);
  EXPECT_TRUE(core.WriteState(&xml));
  char* text = nullptr;
  EXPECT_TRUE(xml.ToText(text));
  std::string s = text != nullptr ? text : "";
  delete[] text;
  return s;
}

// The root's values and objects in document order: attributes first (they
// are the root's scalar values in writing order), then the child elements.
std::vector<std::string> Elements(const std::string& text) {
  // doc owns the names and ends with this function, so they are copied into strings. The text must
  // parse to a document with a root element.
  tinyxml2::XMLDocument doc;
  doc.Parse(text.c_str());
  std::vector<std::string> names;
  const tinyxml2::XMLElement* root = doc.RootElement();
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next())
    names.push_back(a->Name());
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
    names.push_back(e->Name());
  return names;
}

// Calls DeSerialize directly instead of ReadStateDocument, because the stream needs its context
// before the core reads from it.
bool ReadWithContext(CAudioPluginInternals& core, const std::string& text, const char* context) {
  Wicker::Containers::CNamedAttributes attributes;
  attributes.SetAttribute("ApplicativeContext", context);
  CXmlDataObject xml("Preset", 0);
  xml.SetContext(&attributes);
  EXPECT_TRUE(xml.Parse(text.c_str()));
  return core.DeSerialize(&xml);
}

} // namespace

TEST(CAudioPluginState, ElementsInWritingOrder) {
  CoreRig rig(true);
  // Build() gets the object; the pointer is kept here to look at the counters later.
  auto* gui = new CFakeGui;
  rig.Build(false, gui);
  const std::vector<std::string> withDefaults = {"version",          "progName",          "currentPresetFilePath",
                                                 "currentPresetFileRoot", "MIDIInputDefault", "MIDIOutputDefault",
                                                 "inputParams",      "internalDSPState",  "model",
                                                 "GUI"};
  // The two MIDI flags are written but no settings lists, since the rig still uses the default
  // MIDI settings.
  EXPECT_EQ(Elements(StateText(*rig.core, nullptr)), withDefaults);
  // With their own MIDI settings the two lists are written after their flags.
  Wicker::Containers::CNamedAttributes none;
  CXmlDataObject xml("Preset", 0);
  xml.Parse("<Preset version=\"4\" MIDIInputDefault=\"0\" MIDIOutputDefault=\"0\"/>");
  // The 0 flags switch both directions to settings of their own, which adds two names to the ten
  // above.
  rig.core->DeSerialize(&xml);
  const std::string text = StateText(*rig.core, nullptr);
  const std::vector<std::string> all = {"version", "progName", "currentPresetFilePath", "currentPresetFileRoot",
                                        "MIDIInputDefault", "MIDIOutputDefault", "MIDIInputSettings",
                                        "MIDIOutputSettings", "inputParams", "internalDSPState", "model", "GUI"};
  EXPECT_EQ(Elements(text), all);
  // Bypass's metadata comes before its value, a setting carries version 3.
  EXPECT_NE(text.find("<p0.meta/>"), std::string::npos);
  EXPECT_NE(text.find("version=\"3\""), std::string::npos);
  // One read gives one pair of calls, even though its document has no GUI element; the writes give
  // none.
  EXPECT_EQ(gui->begins, 1);
  EXPECT_EQ(gui->ends, 1);
}

TEST(CAudioPluginState, HostChunkRoundTripsAndPresetContextKeepsIdentityAndBypass) {
  CoreRig a(true), b(true);
  a.Build();
  b.Build();
  a.params->At(0).SetValue(1.0);
  a.params->At(1).SetValue(0.25);
  a.filter->state.counter = 7;
  const std::string chunk = StateText(*a.core, nullptr);
  // The size takes in the terminating zero here; the test for broken documents passes a chunk
  // without it.
  ASSERT_TRUE(b.core->ReadStateDocument(chunk.c_str(), chunk.size() + 1));
  EXPECT_EQ(b.params->GetItem(0).GetValue(), 1.0); // the host chunk restores Bypass
  EXPECT_EQ(b.params->GetItem(1).GetValue(), 0.25);
  EXPECT_EQ(b.filter->state.counter, 7);

  const std::string preset = StateText(*a.core, "Preset");
  EXPECT_EQ(preset.find("progName"), std::string::npos);
  // Both values now differ from those in a. Bypass staying at 0.0 shows that the 1.0 from a did
  // not come across, while 0.75 gives way to 0.25.
  b.params->At(0).SetValue(0.0);
  b.params->At(1).SetValue(0.75);
  ReadWithContext(*b.core, preset, "Preset");
  EXPECT_EQ(b.params->GetItem(0).GetValue(), 0.0); // locked for presets
  EXPECT_EQ(b.params->GetItem(1).GetValue(), 0.25);
}

TEST(CAudioPluginState, CompleteStreamWithoutParametersResetsTheUnlockedOnes) {
  CoreRig rig;
  rig.Build();
  rig.params->At(0).SetValue(1.0);
  rig.params->At(1).SetValue(0.9);
  ReadWithContext(*rig.core, "<Preset version=\"4\"/>", "Preset");
  // 0.5 is the parameter's default. Bypass keeps its 1.0, because the "Preset" context spares
  // locked parameters from the reset as well.
  EXPECT_EQ(rig.params->GetItem(1).GetValue(), 0.5);
  EXPECT_EQ(rig.params->GetItem(0).GetValue(), 1.0);
}

TEST(CAudioPluginState, ForeignOrBrokenDocumentsChangeNothing) {
  CoreRig rig;
  rig.Build();
  // 0.9 is away from the default of 0.5, so a reset caused by a refused document would show.
  rig.params->At(1).SetValue(0.9);
  // In turn: a foreign root, a root without a version, a cut-off tag, empty text and something
  // that is not XML.
  const char* bad[] = {"<x/>", "<Preset/>", "<Preset version=\"4\"", "", "not xml"};
  for (const char* text : bad)
    EXPECT_FALSE(rig.core->ReadStateDocument(text, std::strlen(text))) << text;
  EXPECT_EQ(rig.params->GetItem(1).GetValue(), 0.9);
  // A chunk without its terminating zero still reads whole.
  const std::string ok = "<Preset version=\"4\"><inputParams count=\"3\" p1=\"0.125\"/></Preset>";
  EXPECT_TRUE(rig.core->ReadStateDocument(ok.data(), ok.size()));
  EXPECT_EQ(rig.params->GetItem(1).GetValue(), 0.125);
  // Stored values stay inside the parameter's range.
  const std::string wide = "<Preset version=\"4\"><inputParams count=\"3\" p1=\"7\"/></Preset>";
  rig.core->ReadStateDocument(wide.c_str(), wide.size());
  // The 7 is brought to the upper end of the range and not refused.
  EXPECT_EQ(rig.params->GetItem(1).GetValue(), 1.0);
}

TEST(CAudioPluginPresets, BanksFromTopLevelFoldersThenLooseFiles) {
  CoreRig rig;
  WriteText(rig.Factory("Default.preset"), PresetText(0.1));
  WriteText(rig.Factory("F1.preset"), PresetText(0.15));
  WriteText(rig.User("A/a1.preset"), PresetText(0.2));
  WriteText(rig.User("A/deep/a2.preset"), PresetText(0.25));
  WriteText(rig.User("B/b1.preset"), PresetText(0.3));
  WriteText(rig.User("B/b2.preset"), PresetText(0.35));
  WriteText(rig.User("Empty/readme.txt"), "x");
  WriteText(rig.User("loose.preset"), PresetText(0.4));
  // The extension must match in case and stand at the end: neither this file nor the .bak below
  // becomes a preset, which leaves five user presets.
  WriteText(rig.User("upper.PRESET"), PresetText(0.9));
  WriteText(rig.User("twice.preset.bak"), PresetText(0.9));
  rig.Build();
  EXPECT_EQ(rig.core->GetFactoryPresets().size(), 2u);
  ASSERT_EQ(rig.core->GetUserPresets().size(), 5u);
  // Banks: 1 A (2 presets, one in a sub-folder), 2 B, 3 Empty, 4 loose files.
  const std::vector<int> starts = {2, 4, 6, 6};
  // Starts are positions in the joined list, factory presets first. The factory has 0 and 1, A has
  // 2 and 3, B has 4 and 5. Empty has none, so it shares start 6 with the loose file.
  EXPECT_EQ(rig.core->GetUserBankStarts(), starts);
  // The loose files form a bank but no folder, hence 3 here against four banks.
  EXPECT_EQ(rig.core->GetUserPresetsMenuFolder().folders.size(), 3u);
  ASSERT_NE(rig.core->GetDefaultPreset(), nullptr);
  EXPECT_EQ(std::string(rig.core->GetDefaultPreset()->GetPath()), rig.Factory("Default.preset"));

  // Bank 2 starts at 4, so program 1 is index 4 + 1 = 5.
  rig.core->SelectPresetByBankAndProgram(2, 1);
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 5);
  EXPECT_EQ(rig.core->GetProgramName(), "b2");
  EXPECT_DOUBLE_EQ(rig.params->GetItem(1).GetValue(), 0.35);
  EXPECT_EQ(rig.core->GetPendingBank(), 2);
  // Bank 0 is the factory list, which starts at 0.
  rig.core->SelectPresetByBankAndProgram(0, 1);
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 1);
  // 4 + 2 = 6 would be the loose file: a program number must not run over into the next bank. This
  // request and the next two are ignored, and the index stays 1.
  rig.core->SelectPresetByBankAndProgram(2, 2); // beyond the bank
  rig.core->SelectPresetByBankAndProgram(9, 0);
  rig.core->SelectPresetByBankAndProgram(3, 0); // the empty bank
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 1);
}

TEST(CAudioPluginPresets, NextAndPreviousWrapAround) {
  CoreRig rig;
  WriteText(rig.Factory("f0.preset"), PresetText(0.1));
  WriteText(rig.User("u0.preset"), PresetText(0.2));
  WriteText(rig.User("u1.preset"), PresetText(0.3));
  rig.Build();
  // -1 means that no preset is current. Previous then goes to the last one, 2, and next wraps from
  // there to 0.
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), -1);
  rig.core->LoadPreviousPreset();
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 2);
  rig.core->LoadNextPreset();
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 0);
  EXPECT_EQ(rig.core->GetProgramName(), "f0");
  rig.core->LoadPreviousPreset();
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 2);
  EXPECT_DOUBLE_EQ(rig.params->GetItem(1).GetValue(), 0.3);
}

TEST(CAudioPluginPresets, UserDefaultWinsAndDeletingItGivesTheFactoryOneBack) {
  CoreRig rig;
  WriteText(rig.Factory("Default.preset"), PresetText(0.1));
  rig.Build();
  rig.params->At(1).SetValue(0.8);
  rig.params->At(0).SetValue(1.0);
  ASSERT_TRUE(rig.core->SaveDefaultPreset());
  ASSERT_NE(rig.core->GetDefaultPreset(), nullptr);
  EXPECT_EQ(std::string(rig.core->GetDefaultPreset()->GetPath()), rig.User("Default.preset"));
  // Changed after the save, so that the 0.8 and 1.0 checked below have to come from the saved
  // file.
  rig.params->At(1).SetValue(0.3);
  rig.params->At(0).SetValue(0.0);
  Wicker::Audio::Plugin::CProcessSetup setup;
  setup.maxBlockSize = 64;
  setup.initialising = true;
  rig.core->Prepare(44100, setup); // loads the default preset with "Init"
  EXPECT_DOUBLE_EQ(rig.params->GetItem(1).GetValue(), 0.8);
  EXPECT_EQ(rig.params->GetItem(0).GetValue(), 1.0); // "Init" reads locked items too
  rig.core->DeleteDefaultPreset();
  // The user's file had only hidden the factory one, which takes over again without another
  // Build().
  EXPECT_EQ(std::string(rig.core->GetDefaultPreset()->GetPath()), rig.Factory("Default.preset"));
}

TEST(CAudioPluginPresets, FailedSaveKeepsTheCurrentPresetAndTheOldFile) {
  CoreRig rig;
  rig.Build();
  const std::string path = rig.User("mine.preset");
  ASSERT_TRUE(rig.core->SavePresetFile(path.c_str(), nullptr));
  EXPECT_EQ(rig.core->GetProgramName(), "mine");
  // The saved file joins the user list at once and, as there are no factory presets, gets index 0.
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), 0);
  std::ifstream in(path);
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  // A target below a plain file cannot be written; a target that is a
  // folder cannot be replaced: both saves fail and change nothing.
  WriteText(rig.folder.path() + "/plain.txt", "x");
  // The state now differs from what was saved, so a failed save that still touched the old file
  // would change its text.
  rig.params->At(1).SetValue(0.9);
  EXPECT_FALSE(rig.core->SavePresetFile((rig.folder.path() + "/plain.txt/x.preset").c_str(), nullptr));
  const std::string folderTarget = rig.User("taken.preset");
  // The file inside makes the target a folder that is not empty, so replacing it has to fail.
  WriteText(folderTarget + "/inside", "old");
  EXPECT_FALSE(rig.core->SavePresetFile(folderTarget.c_str(), nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
  EXPECT_EQ(rig.core->GetProgramName(), "mine");
  EXPECT_EQ(rig.core->GetCurrentPresetPath(), path);
  std::ifstream again(path);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
}

TEST(CAudioPluginPresets, PresetOutsideBothFoldersTakesItsNameFromTheFile) {
  CoreRig rig;
  rig.Build();
  const std::string path = rig.folder.path() + "/elsewhere/Warm Pad.preset";
  WriteText(path, PresetText(0.6));
  EXPECT_TRUE(rig.core->LoadPresetFile(path.c_str(), nullptr));
  // The preset is loaded but stands in neither list, so it has no index.
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), -1);
  EXPECT_EQ(rig.core->GetProgramName(), "Warm Pad");
  // A failed load must leave the name of the preset before it.
  EXPECT_FALSE(rig.core->LoadPresetFile((rig.folder.path() + "/missing.preset").c_str(), nullptr));
  EXPECT_EQ(rig.core->GetProgramName(), "Warm Pad");
  // No presets at all: next keeps "none".
  rig.core->LoadNextPreset();
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), -1);
}

TEST(CAudioPluginMIDI, BankSelectThenProgramChangeSelectsLater) {
  CoreRig rig;
  rig.Build();
  auto& defaults = rig.core->GetStaticSettings().GetDefaultSettings();
  defaults.SetProgramChangeChannel(0);
  CMIDICCMessage last;
  // Controllers 0 and 32 carry the coarse and fine parts of a MIDI bank number: 1 * 128 + 5 = 133.
  // The choice stays pending, as this test runs no tick.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 0, 1), last);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 32, 5), last);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xC0, 7, 0, 2), last);
  EXPECT_EQ(rig.core->GetPendingBank(), 133);
  EXPECT_EQ(rig.core->GetPendingProgram(), 7);
  // A controller on the channel cancels it before the tick.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 10, 5), last);
  // With no controller 32 after it, the coarse value is the bank itself: 2, not 2 * 128 = 256.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 0, 2), last);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xC0, 4, 0, 2), last);
  EXPECT_EQ(rig.core->GetPendingBank(), 2);
  // Channel filter and switch-off.
  defaults.SetProgramChangeChannel(3);
  // The setting counts channels from one, the status byte from zero. 0xB3 is therefore channel 4,
  // a setting of 3 turns it down, and the pending program stays 4.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB3, 0, 9), last); // channel 4
  rig.core->ProcessMidiEvent(CMIDIEvent(0xC3, 1, 0, 2), last);
  EXPECT_EQ(rig.core->GetPendingProgram(), 4);
  defaults.SetProgramChangeChannel(-1);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xC0, 5, 0, 2), last);
  EXPECT_EQ(rig.core->GetPendingProgram(), 4);
}

TEST(CAudioPluginMIDI, ProgramChangePicksTheUserBankPreset) {
  CoreRig rig;
  WriteText(rig.User("A/a0.preset"), PresetText(0.2));
  WriteText(rig.User("B/b0.preset"), PresetText(0.3));
  WriteText(rig.User("B/b1.preset"), PresetText(0.35));
  rig.Build();
  rig.core->GetStaticSettings().GetDefaultSettings().SetProgramChangeChannel(0);
  CMIDICCMessage last;
  // Bank 2 is folder B, since the user banks count from 1 even without factory presets; its
  // program 1 is b1.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 0, 2), last);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xC0, 1, 0, 2), last);
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), -1); // nothing on the audio thread
  // The tick does the loading, so the MIDI handler itself need not touch files.
  rig.core->ProgramChangeTick();
  EXPECT_EQ(rig.core->GetProgramName(), "b1");
  // Without a new bank select the current preset's bank is used.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xC0, 0, 0, 2), last);
  rig.core->ProgramChangeTick();
  EXPECT_EQ(rig.core->GetProgramName(), "b0");
  // Leaves program changes switched off, as the test before it does.
  rig.core->GetStaticSettings().GetDefaultSettings().SetProgramChangeChannel(-1);
}

TEST(CAudioPluginMIDI, ControllersMoveListeningParametersWithinACapture) {
  CoreRig rig;
  rig.Build();
  rig.core->Prepare(44100, Wicker::Audio::Plugin::CProcessSetup{});
  auto& s = rig.core->GetInputCCSettings()[1];
  s.SetMidiEnabled(true);
  // Channel 0 listens on any channel: the messages on channels 5 and 10 below both arrive.
  s.SetChannel(0);
  s.SetNumber(7);
  // The controller's 0 to 127 is spread over this range, so 127 gives 0.6 and 0 gives 0.2.
  s.SetMin(0.2);
  s.SetMax(0.6);
  CMIDICCMessage last;
  EXPECT_TRUE(rig.core->ProcessMidiEvent(CMIDIEvent(0xB4, 7, 127), last));
  EXPECT_DOUBLE_EQ(rig.params->GetItem(1).GetValue(), 0.6);
  EXPECT_TRUE(rig.params->GetItem(1).IsCapturing());
  // The low half of 0xB4 is 4, which is reported counting from one.
  EXPECT_EQ(last.GetChannel(), 5);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB9, 7, 0), last);
  EXPECT_DOUBLE_EQ(rig.params->GetItem(1).GetValue(), 0.2);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 8, 64), last); // another controller
  EXPECT_DOUBLE_EQ(rig.params->GetItem(1).GetValue(), 0.2);
  // The capture lasts half a second plus a block.
  rig.core->AdvanceCaptureCountdowns(22049);
  EXPECT_TRUE(rig.params->GetItem(1).IsCapturing());
  rig.core->AdvanceCaptureCountdowns(1);
  EXPECT_FALSE(rig.params->GetItem(1).IsCapturing());
  EXPECT_FALSE(rig.core->ProcessMidiEvent(CMIDIEvent(0x90, 7, 1), last)); // not a controller
  // Once no countdown runs, blocks skip them; a new controller starts one again.
  rig.core->AdvanceCaptureCountdowns(64);
  rig.core->ProcessMidiEvent(CMIDIEvent(0xB0, 7, 64), last);
  EXPECT_TRUE(rig.params->GetItem(1).IsCapturing());
  rig.core->AdvanceCaptureCountdowns(22049);
  EXPECT_TRUE(rig.params->GetItem(1).IsCapturing());
  rig.core->AdvanceCaptureCountdowns(1);
  EXPECT_FALSE(rig.params->GetItem(1).IsCapturing());
}

TEST(CAudioPluginMIDI, OutputControllerIsSentOnceAfterPrepare) {
  CoreRig rig;
  rig.Build();
  // Channel and controller number keep their defaults, which give channel 1 and controller 1 in
  // the message below.
  rig.core->GetOutputCCSettings()[0].SetMidiEnabled(true);
  rig.core->Prepare(44100, Wicker::Audio::Plugin::CProcessSetup{});
  CMIDIEvent e;
  EXPECT_TRUE(rig.core->MakeOutputCCMessage(0, e));
  EXPECT_EQ(e.GetData()[0], 0xB0); // channel 1
  EXPECT_EQ(e.GetData()[1], 1);
  EXPECT_EQ(e.GetData()[2], 0);
  // Nothing has changed since the first message, so there is none to send.
  EXPECT_FALSE(rig.core->MakeOutputCCMessage(0, e));
  // Prepare makes the core forget what it has sent, so the same value goes out again.
  rig.core->Prepare(44100, Wicker::Audio::Plugin::CProcessSetup{});
  EXPECT_TRUE(rig.core->MakeOutputCCMessage(0, e));
}
