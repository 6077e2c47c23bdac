// The about box's composed text (the information box shown without an
// about skin) and presets through the clipboard (the in-process clipboard
// standing in for the system's): copied under the plug-in's own name, only
// the same plug-in offers to paste it.
#include <gtest/gtest.h>

#include "EditorTestServices.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAboutBox.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/System/CMemClipboard.h"

#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

using DataModel::Objects::CProductInfo;

TEST(AboutText, IsComposedFromTheProductTheSkinAndTheSite) {
  // The two products and two skins between them leave each optional part out once, to show that an
  // empty field removes its whole line or phrase and not just its text.
  const CProductInfo full{"Fennick Audio", "wrenfold", "1.2", "2026 Fennick Audio", "A filter"};
  const CProductInfo bare{"", "wrenfold", "", "2026", ""};
  const SAboutSkin skin{"Dark", "Ann", "", "3.1"};
  const SAboutSkin unnamed{"", "", "A comment", "3.1"};
  struct SCase {
    const char* name;
    const CProductInfo* product;
    bool skinFeatures;
    SAboutSkin skin;
    const char* caption;
    const char* body;
  };
  const SCase cases[] = {
      {"everything", &full, true, skin, "About wrenfold",
       "wrenfold (v1.2), by Fennick Audio\nSkin: Dark\nSkin design: Ann\nSKARN engine version: 3.1\n\n"
       "Copyright 2026 Fennick Audio\n\nPowered by Fennick Audio\nsite.example"},
      {"no skin features", &full, false, skin, "About wrenfold",
       "wrenfold (v1.2), by Fennick Audio\n\nCopyright 2026 Fennick Audio\n\nPowered by Fennick Audio\nsite.example"},
      {"no version, no company", &bare, true, unnamed, "About wrenfold",
       "wrenfold\nSkin comment: A comment\nSKARN engine version: 3.1\n\nCopyright 2026\n\nPowered by Fennick "
       "Audio\nsite.example"},
      {"no product", nullptr, true, skin, "About This Plug-in",
       "This Plug-in\nSkin: Dark\nSkin design: Ann\nSKARN engine version: 3.1\n\nPowered by Fennick "
       "Audio\nsite.example"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SAboutText about = ComposeAboutText(c.product, c.skinFeatures, c.skin, "site.example");
    EXPECT_EQ(about.caption, c.caption);
    EXPECT_EQ(about.body, c.body);
  }
}

TEST(AboutText, ShowAboutShowsTheComposedTextInAnInformationBox) {
  // Has to exist before the action runs, as it records the box that the test reads.
  Testing::SScriptedDialogs dialogs;
  const CProductInfo product{"Fennick Audio", "wrenfold", "1.2", "2026", ""};
  CGUIConnections record;
  record.SetProductInfo(&product);
  SPluginGUIOptions options;
  // Leaves the skin lines out, so the expected text depends on the product and the site alone.
  options.skinFeatures = false;
  record.SetOptions(options);
  CAudioPluginSkinGUI gui{SSkinFolders{}};
  gui.SetMakerWebSite("site.example");
  gui.AttachPlugin(&record);
  gui.GetAction("DisplayAbout")->Execute();
  ASSERT_EQ(dialogs.boxes.GetRecords().size(), 1u);
  // A recorded text is the caption and the body joined by a colon and a space.
  EXPECT_EQ(
      dialogs.Texts()[0],
      "About wrenfold: wrenfold (v1.2), by Fennick Audio\n\nCopyright 2026\n\nPowered by Fennick Audio\nsite.example");
  // The windows are released while the editor and the record it is attached to still exist.
  gui.ReleaseWindows();
  GUI::CWidgetAdapter::CollectGone();
}

class CPaths : public CAudioPluginFilePathsBase {
public:
  // The member is inherited, so it is assigned in the body; an initializer list cannot name it.
  explicit CPaths(const char* id) { mPackageId = id; }
};

class PresetClipboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clipboard is shared by the whole process, and a preset left by an earlier test would
    // make the first CanPastePreset check fail.
    System::CClipboard::GetInstance().Empty();
    for (int i = 0; i < 2; ++i) {
      records[i].SetStateObject(&states[i]);
      records[i].SetDataPaths(&paths[i]);
      // Attached last, when the record already has its state and its paths.
      guis[i].AttachPlugin(&records[i]);
    }
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the windows go while the records, states
    // and paths are still there.
    for (CAudioPluginSkinGUI& gui : guis)
      gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }

  Testing::SScriptedDialogs dialogs;
  CPaths paths[2] = {CPaths("com.example.one"), CPaths("com.example.two")};
  Testing::CHistoryTarget states[2];
  CGUIConnections records[2];
  // Declared last and so destroyed first, ahead of the records they are attached to.
  CAudioPluginSkinGUI guis[2] = {CAudioPluginSkinGUI{SSkinFolders{}}, CAudioPluginSkinGUI{SSkinFolders{}}};
};

TEST_F(PresetClipboardTest, APresetCopiedPastesBackIntoTheSamePluginOnly) {
  EXPECT_EQ(guis[0].GetPresetClipboardType(), "Preset_com.example.one");
  EXPECT_FALSE(guis[0].CanPastePreset());
  states[0].value = 42;
  guis[0].GetAction("Copy")->Execute();
  // The clipboard's own format name is the preset type behind a fixed prefix. The package id at
  // its end is what separates the two plug-ins.
  EXPECT_TRUE(System::CClipboard::GetInstance().IsFormatAvailable("_FennickAudio_-[]-Preset_com.example.one"));
  EXPECT_TRUE(guis[0].CanPastePreset());
  EXPECT_FALSE(guis[1].CanPastePreset()) << "another plug-in's preset";

  // Overwrites the copied value, so that 42 can come back from the clipboard alone.
  states[0].value = 7;
  guis[0].GetAction("Paste")->Execute();
  EXPECT_EQ(states[0].value, 42);
  // The action can be run even though CanPastePreset is false; it ends in the error box and leaves
  // the value at 0. The single text below also shows that the successful paste opened no box.
  guis[1].GetAction("Paste")->Execute();
  EXPECT_EQ(states[1].value, 0);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Paste Preset Error: Could not paste preset from clipboard."});
}

TEST_F(PresetClipboardTest, DamagedClipboardContentIsRefusedWithABox) {
  const std::string format = "_FennickAudio_-[]-Preset_com.example.one";
  // XML that breaks off, bytes that are no text, and well-formed XML with another root element.
  // All are stored under the plug-in's own format, so it is the content that gets refused.
  for (const std::string& content :
       {std::string("<ClipboardData><Data value="), std::string("\x01\x02\x03", 3), std::string("<Other/>")}) {
    SCOPED_TRACE(content);
    // The records add up across the passes; clearing them lets each pass expect exactly one box.
    dialogs.boxes.ClearRecords();
    System::CClipboard::GetInstance().Empty();
    System::CClipboard::GetInstance().SetData(content.data(), static_cast<std::int32_t>(content.size()),
                                              format.c_str());
    states[0].value = 5;
    guis[0].GetAction("Paste")->Execute();
    EXPECT_EQ(states[0].value, 5);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Paste Preset Error: Could not paste preset from clipboard."});
  }
}

TEST(PresetClipboardType, FallsBackToTheProductAndThenToThePrefixAlone) {
  const CProductInfo product{"Fennick Audio", "wrenfold", "1.2", "2026", ""};
  CGUIConnections record;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
  gui.AttachPlugin(&record);
  // Neither a package id nor a product is known, so nothing follows the prefix.
  EXPECT_EQ(gui.GetPresetClipboardType(), "Preset_");
  record.SetProductInfo(&product);
  // Attached again after the record changed, so that the editor takes up the product. With no
  // package id the type is made of company and product name, each followed by an underscore.
  gui.AttachPlugin(&record);
  EXPECT_EQ(gui.GetPresetClipboardType(), "Preset_Fennick Audio_wrenfold_");
  gui.ReleaseWindows();
  GUI::CWidgetAdapter::CollectGone();
}

} // namespace
} // namespace Wicker::Audio::Plugin
