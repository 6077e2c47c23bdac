// The plug-in's own models in the editor, on the memory back end: the
// objects of the instance, shared and global models that a skin names are
// in its skin model as proxies that read and write the models' objects on
// the model thread; and a persistent metadata value of a plug-in object
// the skin names ("locked" of dsp.input0) reaches the editor's listeners.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/CPluginModelLoader.h"
#include "Wicker/AppEngine/CPluginSkinModel.h"
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"
#include "WickerManualTimers.h"

#include <string>

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::Rect;

/// The data folder's three model files under root/data/Model.
class CModelPaths : public PluginTest::CTestPaths {
public:
  explicit CModelPaths(const std::string& root) : CTestPaths(root) {
    mModel = mDataFolder + "/Model/model.model";
    mSharedModel = mDataFolder + "/Model/shared.model";
    mGlobalModel = mDataFolder + "/Model/global.model";
    mUserSettings = root + "/settings/";
  }
};

DataModel::ICaptureParam* Param(AppEngine::CSkinModel& model, const char* id) {
  return Runtime::GetInterface<DataModel::ICaptureParam>(model.GetObjects().FindObject(id));
}

struct SModelsCase {
  const char* label;
  const char* named; ///< the skin's EXPOSED_OBJECTS
  bool shared, global, instance;
  const char* sharedName = "shared"; ///< the shared model's MODEL id
};

class EditorPluginModels : public testing::TestWithParam<SModelsCase> {};

TEST_P(EditorPluginModels, TheObjectsASkinNamesAreProxiesOfTheModelsOwn) {
  const SModelsCase& c = GetParam();
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(parent, nullptr);
  Testing::SScriptedDialogs dialogs;
  PluginTest::CoreRig rig;
  const std::string data = rig.folder.path() + "/data";
  PluginTest::WriteText(data + "/Model/model.model",
                        "<MODEL id='viriro'><PARAM id='depth' max='10' default='3' persistent='true'/></MODEL>");
  PluginTest::WriteText(data + "/Model/shared.model", std::string("<MODEL id='") + c.sharedName +
                                                          "'><PARAM id='width' max='10' default='4' "
                                                          "persistent='true'/></MODEL>");
  PluginTest::WriteText(data + "/Model/global.model",
                        "<MODEL id='global'><PARAM id='theme' max='10' default='2' persistent='true'/></MODEL>");
  rig.paths = PluginTest::CoreRig::Keep(std::make_unique<CModelPaths>(rig.folder.path()));
  rig.Build();
  AppEngine::CPluginModelLoader loader;
  CAudioPluginModel models(&loader);
  models.AttachConnections(rig.core.get());
  auto* shared = dynamic_cast<AppEngine::CPluginSkinModel*>(models.GetSharedModel());
  auto* global = dynamic_cast<AppEngine::CPluginSkinModel*>(models.GetGlobalModel());
  auto* instance = dynamic_cast<AppEngine::CPluginSkinModel*>(models.GetModel());
  ASSERT_TRUE(shared != nullptr && global != nullptr && instance != nullptr);

  lmx::test::TempFolder folder{"editor-models"};
  const std::string skin = folder.path() + "/models.xml";
  PluginTest::WriteText(skin, std::string("<SKIN><MODEL><EXPOSED_OBJECTS object_ids=\"") + c.named +
                                  "\"/></MODEL><svg width='40' height='20'><rect width='40' height='20' "
                                  "fill='#202020'/></svg></SKIN>");
  SSkinFolders folders;
  folders.dataFolder = folder.path();
  folders.defaultSkin = skin;
  {
    CAudioPluginSkinGUI gui{folders};
    CGUIConnections record;
    record.SetPluginModel(&models);
    gui.AttachPlugin(&record);
    ASSERT_TRUE(gui.Open(parent)) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
    AppEngine::CSkinModel& skinModel = gui.GetSkinWidget().GetSkinData().GetModel();

    const struct {
      bool named;
      AppEngine::CPluginSkinModel* model;
      const char* id;     ///< in the plug-in's model
      const char* skinId; ///< in the skin's
      double start;
    } objects[] = {{c.shared, shared, "width", *c.sharedName != 0 ? "shared.width" : "width", 4.0},
                   {c.global, global, "theme", "global.theme", 2.0},
                   {c.instance, instance, "depth", "viriro.depth", 3.0}};
    for (const auto& o : objects) {
      SCOPED_TRACE(o.skinId);
      DataModel::ICaptureParam* own = Param(o.model->GetSkinModel(), o.id);
      ASSERT_NE(own, nullptr);
      DataModel::ICaptureParam* shown = Param(skinModel, o.skinId);
      EXPECT_EQ(shown != nullptr, o.named);
      if (shown == nullptr)
        continue;
      EXPECT_NE(static_cast<void*>(shown), static_cast<void*>(own)) << "a proxy, not the model's object";
      EXPECT_EQ(shown->GetValue(), o.start);
      // Written in the skin, it is the model's value (the write is posted
      // to the model's thread: there once a call made there after it has
      // returned); changed in the model, the skin reads the new value.
      shown->SetValue(7.0);
      struct : Core::ICommand {
        void Execute() override {}
      } flush;
      ASSERT_TRUE(o.model->GetSkinModel().GetThreadInvoker()->SyncExecute(&flush, false));
      EXPECT_EQ(own->GetValue(), 7.0);
      own->SetValue(5.0);
      EXPECT_EQ(shown->GetValue(), 5.0);
      // The model's name gives the by-name factory of its objects' proxies.
      EXPECT_NE(skinModel.GetObjects().FindObject(o.model->GetName()), nullptr);
    }
    // An unnamed model's objects would take ids the skin declares itself
    // (after the publishing): they stay out, and the skin loads.
    if (*c.sharedName == 0) {
      EXPECT_EQ(skinModel.GetObjects().FindObject("width"), nullptr);
    }
    gui.ReleaseWindows();
    gui.DetachServices();
  }
  GUI::CWidgetAdapter::CollectGone();
  models.AttachConnections(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EditorPluginModels, EditorPluginModels,
                         testing::Values(SModelsCase{"AllThree", "shared.width;global.theme;viriro.depth", true, true,
                                                     true},
                                         SModelsCase{"OnlyTheGlobalOne", "global.theme", false, true, false},
                                         SModelsCase{"NoneOfThem", "gui.zoom", false, false, false},
                                         SModelsCase{"AnUnnamedModel", "width;global.theme", false, true, false, ""}),
                         [](const testing::TestParamInfo<SModelsCase>& info) { return std::string(info.param.label); });

// A value of the plug-in's models that changes during an edit gesture in
// the skin marks the preset modified, as a change of the core's objects
// does; outside a gesture it does not.
TEST(EditorPluginModels, AModelValueChangedInAGestureMarksThePreset) {
  for (bool gesture : {true, false}) {
    SCOPED_TRACE(gesture ? "in a gesture" : "outside a gesture");
    Testing::CWidgetScene scene;
    platform::gui::Window* parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
    ASSERT_NE(parent, nullptr);
    Testing::SScriptedDialogs dialogs;
    PluginTest::CoreRig rig;
    PluginTest::WriteText(rig.folder.path() + "/data/Model/model.model",
                          "<MODEL id='viriro'><PARAM id='depth' max='10' default='3' persistent='true'/></MODEL>");
    rig.paths = PluginTest::CoreRig::Keep(std::make_unique<CModelPaths>(rig.folder.path()));
    rig.Build();
    AppEngine::CPluginModelLoader loader;
    CAudioPluginModel models(&loader);
    models.AttachConnections(rig.core.get());
    ASSERT_NE(models.GetModel(), nullptr);
    lmx::test::TempFolder folder{"editor-model-edit"};
    const std::string skin = folder.path() + "/edit.xml";
    PluginTest::WriteText(skin, "<SKIN><MODEL><EXPOSED_OBJECTS object_ids=\"viriro.depth\"/></MODEL><svg width='40' "
                                "height='20'><rect width='40' height='20' fill='#202020'/></svg></SKIN>");
    SSkinFolders folders;
    folders.dataFolder = folder.path();
    folders.defaultSkin = skin;
    {
      CAudioPluginSkinGUI gui{folders};
      CGUIConnections record;
      record.SetPluginModel(&models);
      gui.AttachPlugin(&record);
      ASSERT_TRUE(gui.Open(parent));
      DataModel::ICaptureParam* shown = Param(gui.GetSkinWidget().GetSkinData().GetModel(), "viriro.depth");
      ASSERT_NE(shown, nullptr);
      Core::ICapture* capture = gui.GetSkinWidget().GetSkinData().GetCapture();
      if (gesture)
        capture->BeginCapture();
      // The write is posted to the model thread, which raises the model's
      // change there; the editor posts that to the window's thread, which
      // the pump runs once a call made on the model thread after the write
      // has returned.
      shown->SetValue(8.0);
      struct : Core::ICommand {
        void Execute() override {}
      } flush;
      auto* model = dynamic_cast<AppEngine::CPluginSkinModel*>(models.GetModel());
      ASSERT_NE(model, nullptr);
      ASSERT_TRUE(model->GetSkinModel().GetThreadInvoker()->SyncExecute(&flush, false));
      scene.Pump();
      if (gesture)
        capture->EndCapture();
      EXPECT_EQ(gui.IsChangedSincePresetLoaded(), gesture);
      gui.ReleaseWindows();
      gui.DetachServices();
    }
    GUI::CWidgetAdapter::CollectGone();
    models.AttachConnections(nullptr);
  }
}

struct CCount : Core::ICommand {
  void Execute() override { ++runs; }
  int runs = 0;
};

// "locked" decides whether a preset load may change Bypass; it is saved
// with the state, so switching it is an edit the editor hears, as a change
// of the parameter's value is.
TEST(EditorPluginModels, TheLockedSwitchOfAParameterTheSkinNamesReachesTheEditorsListeners) {
  for (const char* named : {"dsp.input0", "dsp.input1"}) {
    SCOPED_TRACE(named);
    PluginTest::CoreRig rig;
    rig.Build();
    Testing::CManualTimers timers;
    AppEngine::CSkinModel model(&timers, nullptr, nullptr, nullptr);
    model.GetRequiredObjects().AddId(named);
    CCount changed, edited;
    PublishCoreObjects(*rig.core, model, &changed, &edited);
    const auto* metadata =
        dynamic_cast<const DataModel::Objects::CMTSharedMetadata*>(rig.params->GetItem(0).GetInfo()->GetMetadata());
    ASSERT_NE(metadata, nullptr);
    auto* locked = Runtime::GetInterface<DataModel::ICaptureParam>(metadata->FindItem("locked"));
    ASSERT_NE(locked, nullptr);
    locked->SetValue(0.0);
    const int expected = std::string(named) == "dsp.input0" ? 1 : 0;
    EXPECT_EQ(changed.runs, expected);
    EXPECT_EQ(edited.runs, expected);
    model.Clear();
    locked->SetValue(1.0);
    EXPECT_EQ(changed.runs, expected) << "the model's watches went with its objects";
  }
}

} // namespace
} // namespace Wicker::Audio::Plugin
