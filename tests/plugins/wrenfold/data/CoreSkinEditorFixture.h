// What the factory-skin tests of this folder share: a plug-in core over
// wrenfold's filter (factory presets from a data folder, the user's in a
// temporary folder of its own), its objects and presets published to an
// editor that shows one of the data folder's skins on the memory back end.
#pragma once

#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"

#include "CStereoViriro.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Wicker::Audio::Plugin {

/// A data folder's presets and skins, the user's files under `root`.
class CDataFolderPaths : public CAudioPluginFilePathsBase {
public:
  CDataFolderPaths(const std::string& data, const std::string& root) {
    mFactoryPresets = data + "/Presets/";
    mUserPresets = root + "/user/";
    mUserData = root + "/";
    mDataFolder = data;
    std::filesystem::create_directories(mUserPresets);
  }
};

/// The core and its editor, in a window 700 pixels wide and `height` tall.
class CCoreSkinEditorFixture {
public:
  CCoreSkinEditorFixture(const std::string& data, const char* temp, int height)
      : folder(temp), paths(data, folder.path()), mHeight(height) {}

  /// Starts the core, attaches the editor and opens `skin` in it.
  void OpenSkin(const std::string& skin) {
    CAudioPluginDescription d;
    d.filter = PluginsFilters::CreateViriroFilter();
    d.paths = &paths;
    core = std::make_unique<CAudioPluginInternals>(d);
    params = std::make_unique<CPluginParameters>(core->GetInputParamInfos());
    core->ConnectHost(params.get(), nullptr, nullptr);
    presets = std::make_unique<CCorePresetsManager>(*core);
    record.SetPresetsManager(presets.get());
    record.SetDataPaths(&paths);
    gui.SetPluginObjectsPublisher([this](AppEngine::CSkinModel& model) { PublishCoreObjects(*core, model); });
    gui.AttachPlugin(&record);
    parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 700, mHeight));
    ASSERT_NE(parent, nullptr);
    // The skin comes with the editor's state, as a saved song brings it
    // back: the preset is not marked changed by it.
    Serialization::CMemDataObject state;
    state.WriteInt("version", CAudioPluginSkinGUI::kStateVersion);
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", skin.c_str());
    ASSERT_TRUE(gui.DeSerialize(&state));
    ASSERT_EQ(gui.GetSkinFile(), skin);
    ASSERT_FALSE(gui.IsChangedSincePresetLoaded());
    ASSERT_TRUE(gui.Open(parent));
    ASSERT_TRUE(gui.LoadSkinWithFallback());
  }
  /// Releases the editor's windows, detaches it and shuts the core down.
  void CloseSkin() {
    gui.ReleaseWindows();
    gui.AttachPlugin(nullptr);
    GUI::CWidgetAdapter::CollectGone();
    if (core)
      core->Shutdown();
  }

  lmx::test::TempFolder folder;
  CDataFolderPaths paths;
  std::unique_ptr<CAudioPluginInternals> core;
  std::unique_ptr<CPluginParameters> params;
  std::unique_ptr<CCorePresetsManager> presets;
  CGUIConnections record;
  Testing::SScriptedDialogs dialogs;
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  CAudioPluginSkinGUI gui{SSkinFolders{}};

private:
  int mHeight;
};

} // namespace Wicker::Audio::Plugin
