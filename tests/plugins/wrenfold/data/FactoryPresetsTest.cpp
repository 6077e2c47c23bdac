// wrenfold's default preset and factory preset bank in a plug-in core over
// wrenfold's own filter: every file names each of the eight inputs inside
// its range, loads to exactly those values (Bypass untouched), is listed in
// name order with "Default" (the filter's defaults) as the default preset,
// and survives the core's own writer; documents from a newer version or
// another plug-in are refused with nothing changed, and the editor's
// "Load..." says so in its box.
#include "EditorTestServices.h"
#include "TempFolder.h"

#include "CStereoViriro.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace fs = std::filesystem;

const std::string kFactoryPresets = std::string(WRENFOLD_DATA_SOURCE) + "/Presets/";
/// Host parameter 0 is Bypass; 1 to 8 the filter's inputs.
constexpr int kInputs = 8;

class CPaths : public CAudioPluginFilePathsBase {
public:
  explicit CPaths(const std::string& root) {
    mFactoryPresets = kFactoryPresets;
    mUserPresets = root + "/user/";
    mUserData = root + "/";
    mDataFolder = root + "/data";
    fs::create_directories(mUserPresets);
  }
};

/// The preset files of the factory folder in name order.
std::vector<fs::path> FactoryFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kFactoryPresets))
    if (entry.path().extension() == ".preset")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

/// The values a preset file gives host parameters 1 to 8, read apart from
/// the core; a missing one is NaN.
std::vector<double> FileValues(const fs::path& file) {
  tinyxml2::XMLDocument doc;
  std::vector<double> values(kInputs, std::nan(""));
  if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS)
    return values;
  const tinyxml2::XMLElement* inputs = doc.RootElement()->FirstChildElement("inputParams");
  for (int i = 0; inputs != nullptr && i < kInputs; ++i)
    inputs->QueryDoubleAttribute(("p" + std::to_string(i + 1)).c_str(), &values[static_cast<std::size_t>(i)]);
  return values;
}

struct SViriroCore {
  lmx::test::TempFolder folder{"wrenfold-presets"};
  CPaths paths{folder.path()};
  std::unique_ptr<CAudioPluginInternals> core;
  std::unique_ptr<CPluginParameters> params;

  SViriroCore() {
    CAudioPluginDescription d;
    d.filter = PluginsFilters::CreateViriroFilter();
    d.paths = &paths;
    core = std::make_unique<CAudioPluginInternals>(d);
    params = std::make_unique<CPluginParameters>(core->GetInputParamInfos());
    core->ConnectHost(params.get(), nullptr, nullptr);
  }
  ~SViriroCore() { core->Shutdown(); }
  std::vector<double> Values() const {
    std::vector<double> values;
    for (int i = 1; i <= kInputs; ++i)
      values.push_back(params->GetItem(i).GetValue());
    return values;
  }
  /// Every input away from the values any preset gives.
  void Scramble() {
    for (int i = 1; i <= kInputs; ++i) {
      const auto* info = params->GetItem(i).GetInfo();
      params->At(i).SetValue(info->GetMin() + (info->GetMax() - info->GetMin()) * 0.37);
    }
  }
};

TEST(WrenfoldFactoryPresets, EachFileSetsEveryInputInsideItsRangeAndLoadsToExactlyThoseValues) {
  const std::vector<fs::path> files = FactoryFiles();
  ASSERT_GE(files.size(), 7u);
  ASSERT_LE(files.size(), 10u);
  SViriroCore rig;
  std::map<std::vector<double>, std::string> seen;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::vector<double> expected = FileValues(file);
    for (int i = 0; i < kInputs; ++i) {
      const auto* info = rig.params->GetItem(i + 1).GetInfo();
      const double v = expected[static_cast<std::size_t>(i)];
      ASSERT_FALSE(std::isnan(v)) << info->GetName() << " missing: it would fall back to its default";
      EXPECT_GE(v, info->GetMin()) << info->GetName();
      EXPECT_LE(v, info->GetMax()) << info->GetName();
    }
    EXPECT_TRUE(seen.emplace(expected, file.filename().string()).second) << "same values as " << seen[expected];
    rig.Scramble();
    rig.params->At(0).SetValue(1.0); // bypassed
    ASSERT_TRUE(rig.core->LoadPresetFile(file.c_str(), nullptr));
    EXPECT_EQ(rig.Values(), expected);
    EXPECT_EQ(rig.params->GetItem(0).GetValue(), 1.0) << "a preset never changes Bypass";
    EXPECT_EQ(rig.core->GetProgramName(), file.stem().string());
    rig.params->At(0).SetValue(0.0);
  }
}

TEST(WrenfoldFactoryPresets, TheCoreListsTheBankInNameOrderWithDefaultAsItsDefaultPreset) {
  const std::vector<fs::path> files = FactoryFiles();
  SViriroCore rig;
  rig.core->RefreshUserPresets();
  const CXMLPresetFile* preset = rig.core->GetDefaultPreset();
  ASSERT_NE(preset, nullptr);
  EXPECT_STREQ(preset->GetName(), "Default");
  EXPECT_EQ(fs::path(preset->GetPath()), fs::path(kFactoryPresets) / "Default.preset");
  // "Default" is the filter's own defaults, so that a new instance, which
  // loads it, starts where the parameters' defaults say.
  std::vector<double> defaults;
  for (int i = 1; i <= kInputs; ++i)
    defaults.push_back(rig.params->GetItem(i).GetInfo()->GetDefault());
  rig.Scramble();
  ASSERT_TRUE(rig.core->LoadDefaultPreset());
  EXPECT_EQ(rig.Values(), FileValues(fs::path(kFactoryPresets) / "Default.preset"));
  EXPECT_EQ(rig.Values(), defaults);
  // It names itself as the current preset (the start reads the preset's
  // own path): the presets menu checks it, and Revert reloads it.
  EXPECT_EQ(fs::path(rig.core->GetCurrentPresetPath()), fs::path(kFactoryPresets) / "Default.preset");
  const auto defaultAt =
      std::find_if(files.begin(), files.end(), [](const fs::path& f) { return f.stem() == "Default"; });
  EXPECT_EQ(rig.core->GetCurrentPresetIndex(), static_cast<int>(defaultAt - files.begin()));
  EXPECT_EQ(rig.core->GetProgramName(), "Default");
  // Stepping forward from the first visits each file once, in name order,
  // and comes round to the first again.
  rig.core->LoadPresetByIndex(0);
  for (std::size_t i = 0; i <= files.size(); ++i) {
    const fs::path& file = files[i % files.size()];
    EXPECT_EQ(rig.core->GetProgramName(), file.stem().string()) << i;
    EXPECT_EQ(rig.Values(), FileValues(file)) << i;
    rig.core->LoadNextPreset();
  }
}

TEST(WrenfoldFactoryPresets, EachPresetSavedByTheCoresWriterLoadsBackTheSame) {
  SViriroCore rig;
  for (const fs::path& file : FactoryFiles()) {
    SCOPED_TRACE(file.filename().string());
    ASSERT_TRUE(rig.core->LoadPresetFile(file.c_str(), nullptr));
    const std::vector<double> loaded = rig.Values();
    const std::string copy = rig.paths.GetUserPresetsFolder() + file.filename().string();
    ASSERT_TRUE(rig.core->SavePresetFile(copy.c_str(), nullptr));
    EXPECT_EQ(FileValues(copy), loaded) << "the writer stores what the file gave";
    rig.Scramble();
    ASSERT_TRUE(rig.core->LoadPresetFile(copy.c_str(), nullptr));
    EXPECT_EQ(rig.Values(), loaded);
  }
}

/// Documents that are not wrenfold's presets.
struct SForeign {
  const char* what;
  const char* text;
};
const SForeign kForeign[] = {
    {"a newer version", "<Preset version=\"5\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">"
                        "<inputParams count=\"9\" p1=\"12\" p2=\"5\"/><model/></Preset>"},
    {"another plug-in's parameters", "<Preset version=\"4\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">"
                                     "<inputParams count=\"17\" p1=\"12\" p2=\"5\"/><model/></Preset>"},
    {"another document", "<Bank version=\"1\"><inputParams count=\"9\" p1=\"12\"/></Bank>"},
    {"no document", "\x89PNG\r\n\x1a\n not a preset at all"},
};

TEST(WrenfoldFactoryPresets, DocumentsFromANewerVersionOrAnotherPluginAreRefusedWithNothingChanged) {
  SViriroCore rig;
  const fs::path classic = fs::path(kFactoryPresets) / "Classic Chorus.preset";
  ASSERT_TRUE(rig.core->LoadPresetFile(classic.c_str(), nullptr));
  const std::vector<double> before = rig.Values();
  for (const SForeign& f : kForeign) {
    SCOPED_TRACE(f.what);
    const std::string path = rig.folder.path() + "/foreign.preset";
    std::ofstream(path, std::ios::binary) << f.text;
    EXPECT_FALSE(rig.core->LoadPresetFile(path.c_str(), nullptr));
    EXPECT_EQ(rig.Values(), before);
    EXPECT_EQ(rig.core->GetProgramName(), "Classic Chorus");
    EXPECT_EQ(fs::path(rig.core->GetCurrentPresetPath()), classic);
  }
  // An older version of our own state still loads.
  const std::string older = rig.folder.path() + "/older.preset";
  std::ofstream(older) << "<Preset version=\"3\"><inputParams count=\"9\" p1=\"-6\"/><model/></Preset>";
  EXPECT_TRUE(rig.core->LoadPresetFile(older.c_str(), nullptr));
  EXPECT_EQ(rig.params->GetItem(1).GetValue(), -6.0);
}

TEST(WrenfoldFactoryPresets, TheEditorsLoadSaysAForeignPresetIsInvalid) {
  SViriroCore rig;
  CCorePresetsManager presets(*rig.core);
  CGUIConnections record;
  record.SetPresetsManager(&presets);
  record.SetDataPaths(&rig.paths);
  Testing::SScriptedDialogs dialogs;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
  gui.AttachPlugin(&record);
  const std::vector<double> before = rig.Values();
  for (const SForeign& f : kForeign) {
    SCOPED_TRACE(f.what);
    dialogs.boxes.ClearRecords();
    const std::string path = rig.folder.path() + "/foreign.preset";
    std::ofstream(path, std::ios::binary) << f.text;
    dialogs.files.AnswerPath(path);
    gui.GetAction("LoadPreset")->Execute();
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"Load Preset Error: Could not load preset file. Invalid preset file."});
    EXPECT_EQ(rig.Values(), before);
  }
  // A factory preset through the same command: no box, its values.
  dialogs.boxes.ClearRecords();
  const fs::path jet = fs::path(kFactoryPresets) / "Jet Flange.preset";
  dialogs.files.AnswerPath(jet.string());
  gui.GetAction("LoadPreset")->Execute();
  EXPECT_TRUE(dialogs.Texts().empty());
  EXPECT_EQ(rig.Values(), FileValues(jet));
  gui.ReleaseWindows();
  gui.AttachPlugin(nullptr);
  GUI::CWidgetAdapter::CollectGone();
}

} // namespace
} // namespace Wicker::Audio::Plugin
