// The operations behind the slot's menu, chosen through the scripted menu:
// loading (a shell's sub-plug-in chosen), the load and relocation error
// texts, relocation of a moved module, preset files, copy, cut and paste
// (with the map) and the audio I/O edit.
#include "SlotMenuFixtures.h"
#include "VST3TestModule.h"

#include <filesystem>
#include <fstream>

#include "Wicker/Hosting/Menu/SlotClipboard.h"
#include "Wicker/Hosting/VST3/CVST3PluginPropertyValue.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CObjectClipboard.h"

namespace lmx::hosting_test {
namespace {

using Lines_t = std::vector<std::string>;

TEST_F(SlotMenuTest, LoadVSTOffersTheShellsPluginsAndLoadsTheChosenOne) {
  connect();
  strings["custom"]->SetValue("Old name");
  dialogs.AnswerPath(LMX_HOSTING_SHELL);
  // An index into the offered names, counted from 0: 1 picks "Shell Beta", whose ID ends in 2.
  chooserAnswer = 1;
  open({"Load VST..."});
  const auto records = dialogs.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].title.value_or(""), "Open VST Plug-In (64-bit)");
  // The length is given because the filter contains null characters, at which a plain C string
  // would end: 20 characters of label, a null, 4 of pattern and three nulls make 28.
  EXPECT_EQ(records[0].filter, std::string("VST Plug-In (64-bit)\0*.so\0\0\0", 28));
  EXPECT_TRUE(records[0].flags & Wicker::GUI::Dialogs::ofn::kFileMustExist);
  EXPECT_EQ(chooserTitle, "VST Plug-In Shell - Select");
  EXPECT_EQ(chooserPrompt, "Please select the plug-in to insert:");
  EXPECT_EQ(chooserNames, (Lines_t{"Shell Alpha", "Shell Beta", "Shell Gamma"}));
  ASSERT_NE(slotValue(), nullptr);
  EXPECT_TRUE(action->IsPluginLoaded());
  EXPECT_EQ(slotValue()->GetPluginID(), vstFourCC('L', 'm', 'S', '2'));
  EXPECT_EQ(text("name"), "Shell Beta");
  EXPECT_EQ(text("custom"), ""); // a new plug-in drops the old custom name
}

TEST_F(SlotMenuTest, LoadVST3OffersTheModulesClassesAndLoadsTheChosenOne) {
  connect();
  dialogs.AnswerPath(vst3host::TestModulePath());
  chooserAnswer = 1;
  open({"Load VST3..."});
  // Counted as for the other format: 21 characters of label, a null, 6 of pattern and three nulls
  // make 31.
  EXPECT_EQ(dialogs.GetRecords().at(0).filter, std::string("VST3 Plug-In (64-bit)\0*.vst3\0\0\0", 31));
  EXPECT_EQ(chooserTitle, "VST3 Plug-In Shell - Select");
  EXPECT_EQ(chooserPrompt, "Please select the plug-in to insert:");
  EXPECT_EQ(chooserNames, (Lines_t{lmx::vst3test::kGainName, lmx::vst3test::kSynthName}));
  ASSERT_TRUE(action->IsPluginLoaded());
  // Asks the slot's value for the VST3 class, since a loaded plug-in with the right name would not
  // show which kind of value holds it.
  EXPECT_NE(plugin->GetValue().GetInterface(Audio::VST3Host::CVST3PluginPropertyValue::GetClassId()), nullptr);
  EXPECT_EQ(text("name"), lmx::vst3test::kSynthName);
  EXPECT_TRUE(boxes.GetRecords().empty());
}

TEST_F(SlotMenuTest, ACancelledShellChoiceAndACancelledDialogLoadNothing) {
  connect();
  dialogs.AnswerPath(LMX_HOSTING_SHELL);
  // -1 stands for a dismissed chooser. The file was already picked at this point, so the load has
  // to be dropped halfway; the second round cancels the file dialog itself. Neither counts as an
  // error, so no message box may appear.
  chooserAnswer = -1;
  open({"Load VST..."});
  EXPECT_EQ(slotValue(), nullptr);
  dialogs.AnswerCancel();
  open({"Load VST..."});
  EXPECT_EQ(slotValue(), nullptr);
  EXPECT_TRUE(boxes.GetRecords().empty());
}

TEST_F(SlotMenuTest, AnOrdinaryPluginLoadsWithoutChoiceAndClearsTheSlotsMap) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  // The map has to hold something first, or its being empty at the end would prove nothing about
  // the load.
  ASSERT_TRUE(action->MapParameter(1));
  dialogs.AnswerPath(module);
  chooserAnswer = 0;
  open({"Load VST..."});
  EXPECT_TRUE(chooserNames.empty()); // no drop-down for a single plug-in
  EXPECT_TRUE(action->IsPluginLoaded());
  EXPECT_TRUE(action->CopyParamsMap().empty());
}

TEST_F(SlotMenuTest, LoadFailuresShowTheExactTexts) {
  connect();
  const std::string broken = temp.path() + "/Broken Synth.so";
  // The file exists and has the right extension but is no module, while the VST3 path below does
  // not exist at all. Both ways of failing have to end in a message box and leave the slot empty.
  std::ofstream(broken) << "not a module";
  dialogs.AnswerPath(broken);
  open({"Load VST..."});
  dialogs.AnswerPath(temp.path() + "/Nothing.vst3");
  open({"Load VST3..."});
  const auto shownBoxes = boxes.GetRecords();
  ASSERT_EQ(shownBoxes.size(), 2u);
  EXPECT_EQ(shownBoxes[0].caption, "Error Loading the Plug-In");
  // The message names the file without folder and extension: "Broken Synth.so" becomes "Broken
  // Synth".
  EXPECT_EQ(shownBoxes[0].text,
            "Could not load \"Broken Synth\"\n\nPlease check that this is a compatible 64-bit VST plug-in.");
  EXPECT_EQ(shownBoxes[1].caption, "Error Loading the Plug-In");
  // Only the start and the end of the VST3 text are compared, which leaves open how the module is
  // named in between. "Could not load " has 15 characters.
  EXPECT_EQ(shownBoxes[1].text.substr(0, 15), "Could not load ");
  const std::string ending = "\"\n\nPlease check that this is a compatible 64-bit VST3 plug-in.";
  // Has to stop the test when the text is too short: the unsigned subtraction below would wrap
  // around and substr would throw.
  ASSERT_GT(shownBoxes[1].text.size(), ending.size());
  EXPECT_EQ(shownBoxes[1].text.substr(shownBoxes[1].text.size() - ending.size()), ending);
  EXPECT_EQ(slotValue(), nullptr);
  EXPECT_EQ(dialogs.GetRecords()[1].title.value_or(""), "Open VST3 Plug-In (64-bit)");
}

TEST(SlotOperationTexts, AreExact) {
  EXPECT_EQ(CSlotOperations::RelocateErrorText("Reverb (64-bit)"),
            "Could not reload \"Reverb (64-bit)\" from this file.\n\nPlease select a compatible plug-in.");
  // Only the first pattern counts, without its "*." and up to the semicolon. An empty filter gives
  // an empty extension.
  EXPECT_EQ(CSlotOperations::DefaultExtension("*.fxp;*.fxb"), "fxp");
  EXPECT_EQ(CSlotOperations::DefaultExtension("*.vstpreset"), "vstpreset");
  EXPECT_EQ(CSlotOperations::DefaultExtension(""), "");
}

TEST_F(SlotMenuTest, RelocateAsksUntilAFileWithThePluginLoads) {
  connect();
  // A copy in the plug-in folder, stored, then moved outside every folder.
  const std::string placed = placeCopy(module, folder, "fx/Recorder.so");
  Wicker::Serialization::CMemDataObject stored;
  {
    // This value lives only inside the block, so nothing but the serialized form is left when the
    // file is moved. That form still names the old path, which makes the value read back from it a
    // missing plug-in.
    Audio::VSTHost::CVSTPluginPropertyValue value;
    preferences.connect(value);
    ASSERT_TRUE(value.LoadPlugin(placed, 0));
    ASSERT_TRUE(value.Serialize(&stored));
  }
  const std::string moved = temp.subdir("moved") + "/Recorder.so";
  std::filesystem::rename(placed, moved);
  Audio::VSTHost::CVSTPluginPropertyValue missing;
  preferences.connect(missing);
  missing.DeSerialize(&stored);
  action->SetPluginValue(missing);
  thread.drain();
  ASSERT_FALSE(action->IsPluginLoaded());
  EXPECT_EQ(open()[1], "Relocate...");

  dialogs.AnswerPath(LMX_HOSTING_SHELL); // another plug-in: refused, asked again
  dialogs.AnswerPath(moved);
  open({"Relocate..."});
  const auto records = dialogs.GetRecords();
  // Two dialogs and one box show the loop: the shell's file is refused with a message, the dialog
  // opens again, and the second file ends it without a message.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].title.value_or(""), "Locate Recording Plug-In (64-bit)");
  ASSERT_EQ(boxes.GetRecords().size(), 1u);
  EXPECT_EQ(boxes.GetRecords()[0].caption, "Error Relocating the Plug-In");
  // The name can be shown although the module is not loaded, because it came along in the stored
  // value.
  EXPECT_EQ(boxes.GetRecords()[0].text, CSlotOperations::RelocateErrorText("Recording Plug-In (64-bit)"));
  EXPECT_TRUE(action->IsPluginLoaded());
  ASSERT_NE(slotValue(), nullptr);
  EXPECT_EQ(std::filesystem::path(slotValue()->GetPath()), std::filesystem::path(moved));
}

TEST_F(SlotMenuTest, ACancelledRelocationKeepsTheMissingPlugin) {
  connect();
  // A value that never loaded anything is enough to make the slot offer "Relocate...".
  Audio::VSTHost::CVSTPluginPropertyValue missing;
  action->SetPluginValue(missing);
  thread.drain();
  dialogs.AnswerCancel();
  open({"Relocate..."});
  EXPECT_FALSE(action->IsPluginLoaded());
  // A refused file leads to another dialog, but a cancel ends the asking at once, so there is
  // exactly one.
  EXPECT_EQ(dialogs.GetRecords().size(), 1u);
}

TEST_F(SlotMenuTest, PresetsSaveThroughATemporaryFileAndLoadBack) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  const std::string file = temp.path() + "/mine.fxp";
  // These are 14 bytes, the size that the saved preset has to exceed below to show that the old
  // content was replaced.
  std::ofstream(file) << "the old preset";
  dialogs.AnswerPath(file);
  open({"Presets", "Save Preset As..."});
  ASSERT_EQ(dialogs.GetRecords().size(), 1u);
  EXPECT_EQ(dialogs.GetRecords()[0].title.value_or(""), "Save Preset File");
  EXPECT_EQ(dialogs.GetRecords()[0].defExt.value_or(""), "fxp");
  EXPECT_TRUE(boxes.GetRecords().empty());
  // The side file has the target's name with ".saving" added; after a successful save it must not
  // be left behind.
  EXPECT_FALSE(std::filesystem::exists(file + ".saving"));
  EXPECT_GT(std::filesystem::file_size(file), 14u); // replaced by the plug-in's preset
  // The last path is the next dialog's initial file.
  dialogs.AnswerPath(file);
  open({"Presets", "Load Preset..."});
  ASSERT_EQ(dialogs.GetRecords().size(), 2u);
  EXPECT_EQ(dialogs.GetRecords()[1].title.value_or(""), "Open Preset File");
  EXPECT_EQ(dialogs.GetRecords()[1].file, file);
  EXPECT_TRUE(boxes.GetRecords().empty());
}

TEST_F(SlotMenuTest, AFailedPresetSaveKeepsTheOldFileAndSaysSo) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  // The target's folder cannot take the temporary file.
  const std::string file = temp.path() + "/no such folder/mine.fxp";
  dialogs.AnswerPath(file);
  open({"Presets", "Save Preset As..."});
  ASSERT_EQ(boxes.GetRecords().size(), 1u);
  EXPECT_EQ(boxes.GetRecords()[0].caption, "Error Saving the Preset");
  EXPECT_EQ(boxes.GetRecords()[0].text, "Could not save the preset file \"" + file + "\".");
  // A file that is no preset: the load fails, the box says so.
  const std::string junk = temp.path() + "/junk.fxp";
  // Two bytes are too few for a preset, yet the file opens, so the failure comes from its content
  // and not from its path.
  std::ofstream(junk) << "xx";
  dialogs.AnswerPath(junk);
  open({"Presets", "Load Preset..."});
  ASSERT_EQ(boxes.GetRecords().size(), 2u);
  EXPECT_EQ(boxes.GetRecords()[1].caption, "Error Loading the Preset");
  // The failed load must leave the file as it was, so its first byte is still readable.
  EXPECT_EQ(std::ifstream(junk).get(), 'x');
}

TEST_F(SlotMenuTest, CopyAndPasteWithMapRoundTripTheSlot) {
  connect();
  action->SetPluginValue(*placedValue());
  thread.drain();
  strings["custom"]->SetValue("Lead");
  // Again mapped out of order, so that {2, 0} after the paste shows the order was kept. Together
  // with the name and the value 0.75 this gives each part of the slot a mark to check.
  ASSERT_TRUE(action->MapParameter(2));
  ASSERT_TRUE(action->MapParameter(0));
  hostedParam(3).SetValue(0.75);
  open({"Copy"});
  EXPECT_TRUE(clipboard.IsFormatAvailable(CSlotOperations::kNameFormat));
  // A loaded slot has more entries ahead of the paste ones: they stand at 8 and 9 here, but at 2
  // and 3 in an empty slot.
  EXPECT_EQ(open()[8], "Paste");
  EXPECT_EQ(open()[9], "Paste with Map");

  open({"Cut"});
  EXPECT_FALSE(action->IsPluginLoaded());
  // Cutting empties the name too, so the "Lead" found after the paste can only come from the
  // clipboard.
  EXPECT_EQ(text("custom"), "");

  Counter captures;
  // The listener is a local object and hears only the paste: it is added after the cut and removed
  // before anything else is done to the slot.
  plugin->GetBeginCaptureEvent()->AddListener(&captures);
  open({"Paste with Map"});
  plugin->GetBeginCaptureEvent()->RemoveListener(&captures);
  thread.drain();
  ASSERT_TRUE(action->IsPluginLoaded());
  EXPECT_EQ(text("custom"), "Lead");
  EXPECT_EQ(action->CopyParamsMap(), (std::vector<std::int32_t>{2, 0}));
  EXPECT_NEAR(hostedParam(3).GetValue(), 0.75, 1e-6); // the state came along
  EXPECT_EQ(captures.count, 0);                       // a paste is not one captured edit

  // "Paste" alone brings the plug-in and the name, not the map.
  open({"No Plug-in"});
  // The earlier paste did not use up the clipboard, so the same contents serve again, this time
  // without the map.
  open({"Paste"});
  thread.drain();
  EXPECT_TRUE(action->IsPluginLoaded());
  EXPECT_EQ(text("custom"), "Lead");
  EXPECT_TRUE(action->CopyParamsMap().empty());
}

TEST_F(SlotMenuTest, PasteRefusesOtherObjectsAndDamagedOnes) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  open({"Copy"});
  std::unique_ptr<Core::IConstBuffer> copied(clipboard.GetData(
      (std::string(Wicker::Serialization::CObjectClipboard::kPrefix) + "]-" + CSlotOperations::kValueType).c_str()));
  ASSERT_TRUE(copied);
  // Kept as a string of its own, because the clipboard is emptied and refilled with altered
  // versions below.
  const std::string whole(static_cast<const char*>(copied->GetData()), copied->GetSize());
  const std::string format =
      std::string(Wicker::Serialization::CObjectClipboard::kPrefix) + "]-" + CSlotOperations::kValueType;
  open({"No Plug-in"});
  const std::string mapClass = Audio::PluginHost::CParamsMappingTable::GetClassId();
  // An undamaged document that names another class: the ID of the mapping table is written over
  // the plug-in value's. As many characters are taken out as are put in, so the rest stays in
  // place when the two IDs are equally long.
  std::string foreign = whole;
  const std::size_t type = foreign.find(Audio::VSTHost::CVSTPluginPropertyValue::GetClassId());
  ASSERT_NE(type, std::string::npos);
  foreign.replace(type, mapClass.size(), mapClass);
  // Three kinds of bad data go in under the right format name: a wrong class, a document cut off
  // in the middle and a mere fragment. The format being available is therefore not enough for a
  // paste; the content has to be read as well.
  for (const std::string& damaged : {foreign, whole.substr(0, whole.size() / 2), std::string("<x")}) {
    clipboard.Empty();
    clipboard.SetData(damaged.data(), static_cast<std::int32_t>(damaged.size()), format.c_str());
    EXPECT_FALSE(CSlotOperations::CanPaste());
    EXPECT_EQ(open()[2], "Paste (grey)");
    // Called directly, past the greyed menu entry, because the operation has to refuse on its own
    // and leave the slot empty.
    EXPECT_FALSE(CSlotOperations(*action, &widget).PastePlugin());
    EXPECT_FALSE(action->IsPluginLoaded());
  }
}

TEST(SlotClipboardMap, ReadsOnlyWholeMaps) {
  Wicker::System::CMemClipboard clipboard;
  Wicker::Serialization::CObjectClipboard objects(clipboard);
  std::vector<std::int32_t> read;
  Audio::PluginHost::CClipboardParamsMap map;
  map.indexes = {5, 3};
  ASSERT_TRUE(objects.CopyObject(map, CSlotOperations::kParamsMapType, nullptr));
  // This good read also leaves {5, 3} in the output, so the first bad case below shows that a
  // failed read clears old contents instead of keeping them.
  EXPECT_TRUE(Audio::PluginHost::PasteParamsMap(clipboard, read));
  EXPECT_EQ(read, (std::vector<std::int32_t>{5, 3}));
  struct Case {
    const char* name;
    const char* data;
  };
  // The count is data like the rest and may not match the items: 3 is claimed where two follow, or
  // two billion where there are none. A map is taken whole or not at all, so the two good items of
  // the first case are not returned either.
  for (const Case& c :
       {Case{"count beyond the items", "<itemCount>3</itemCount><item0>1</item0><item1>2</item1>"},
        Case{"negative count", "<itemCount>-1</itemCount>"}, Case{"huge count", "<itemCount>2000000000</itemCount>"},
        Case{"negative index", "<itemCount>1</itemCount><item0>-4</item0>"}}) {
    SCOPED_TRACE(c.name);
    const std::string text = std::string("<ClipboardData><Data>") + c.data + "</Data></ClipboardData>";
    std::string format;
    Wicker::Serialization::CObjectClipboard::GetFormatName(CSlotOperations::kParamsMapType, nullptr, format);
    clipboard.Empty();
    // The size includes the terminating null, one more than the text's length.
    clipboard.SetData(text.c_str(), static_cast<std::int32_t>(text.size() + 1), format.c_str());
    EXPECT_FALSE(Audio::PluginHost::PasteParamsMap(clipboard, read));
    EXPECT_TRUE(read.empty());
  }
}

TEST_F(SlotMenuTest, TheAudioIOEditReloadsOnlyOnAChangedMap) {
  AddParam("dsp.connected_inputs_count", 64.0);
  AddParam("dsp.connected_outputs_count", 64.0);
  params["dsp.connected_inputs_count"]->SetValue(2.0);
  params["dsp.connected_outputs_count"]->SetValue(4.0);
  connect();
  strings["custom"]->SetValue("Lead");
  // The plug-in has to come from the plug-in folders, or it could not be loaded again with the
  // changed map; the last test in this file shows that failure.
  action->SetPluginValue(*placedValue());
  // Set once more after the new value, since the dialog title expected below is built from this
  // name.
  strings["custom"]->SetValue("Lead");
  thread.drain();
  struct Edit {
    const char* name;
    bool confirm;
    std::function<void(Audio::DSP::CProcessorIOMap&)> change;
    bool reloads;
  };
  // The cases share one slot and run in this order. The one that reloads comes last, so the others
  // start from the untouched map, and its single input is what the final check finds.
  const std::vector<Edit> edits = {
      {"cancelled after a change", false, [](auto& map) { map.SetInputsCount(1); }, false},
      {"confirmed without change", true, [](auto&) {}, false},
      {"confirmed with a change", true, [](auto& map) { map.SetInputsCount(1); }, true},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    std::string title;
    int channels = -1;
    // The scripted editor replaces the dialog, and the former one is kept to be put back. That has
    // to happen within the same round, because the function refers to the round's local variables.
    auto previous =
        CSlotOperations::SetIOEditor([&](Wicker::GUI::IWidget*, const std::string& t, Audio::DSP::CProcessorIOMap& map,
                                         Audio::Plugin::IAudioProcessor&, int count) {
          title = t;
          channels = count;
          e.change(map);
          return e.confirm;
        });
    // Serves only for comparison and must not be followed later, since a reload replaces the
    // plug-in. The map is copied for the same reason.
    const auto* before = slotValue()->GetPlugin();
    const Audio::DSP::CProcessorIOMap mapBefore = slotValue()->GetIOMap();
    open({"Audio I/O..."});
    thread.drain();
    CSlotOperations::SetIOEditor(previous);
    EXPECT_EQ(title, "Lead Audio I/O");
    // With 2 connected inputs and 4 connected outputs, the editor is given 4 channels.
    EXPECT_EQ(channels, 4);
    ASSERT_NE(slotValue(), nullptr);
    EXPECT_EQ(slotValue()->GetPlugin() != before, e.reloads);
    EXPECT_EQ(slotValue()->GetIOMap() != mapBefore, e.reloads);
    EXPECT_TRUE(action->IsPluginLoaded());
  }
  EXPECT_EQ(slotValue()->GetIOMap().GetInputsCount(), 1);
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

TEST_F(SlotMenuTest, TheOpenDialogStartsInTheFirstFolderOfTheVSTPath) {
  // Set before connect, so that the slot finds the path string when it is wired up.
  attributes.SetAttribute("vst_path_string_id", "message"); // any bound string
  connect();
  strings["message"]->SetValue("/opt/first vst;/opt/second");
  // The dialog's record is all that matters here, so nothing has to be loaded.
  dialogs.AnswerCancel();
  open({"Load VST..."});
  const auto records = dialogs.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  const auto& record = records[0];
  // The open dialog carries its initial folder in the file name.
  EXPECT_EQ(record.file, "/opt/first vst/.");
  EXPECT_FALSE(record.initialDir.has_value());
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

TEST_F(SlotMenuTest, AnAudioIOEditThatCannotReloadKeepsThePlugin) {
  AddParam("dsp.connected_inputs_count", 64.0);
  AddParam("dsp.connected_outputs_count", 64.0);
  connect();
  action->SetPluginValue(*loadedValue()); // from outside the plug-in folders
  thread.drain();
  auto previous =
      CSlotOperations::SetIOEditor([](Wicker::GUI::IWidget*, const std::string&, Audio::DSP::CProcessorIOMap& map,
                                      Audio::Plugin::IAudioProcessor&, int) {
        map.SetInputsCount(1);
        return true;
      });
  const auto* before = slotValue()->GetPlugin();
  open({"Audio I/O..."});
  thread.drain();
  CSlotOperations::SetIOEditor(previous);
  // The same pointer means that the running plug-in was never replaced: a failed reload has to
  // leave the old one in the slot.
  EXPECT_EQ(slotValue()->GetPlugin(), before);
  EXPECT_TRUE(action->IsPluginLoaded());
  ASSERT_EQ(boxes.GetRecords().size(), 1u);
  // No custom name is set in this test, so the message uses the plug-in's own name.
  EXPECT_EQ(boxes.GetRecords()[0].text,
            "Could not reload \"Recording Plug-In\" with the new audio inputs and outputs.");
}

} // namespace
} // namespace lmx::hosting_test
