// The plug-in's models built by the model factory: wrenfold's own data
// folder loads cleanly, a persistent parameter of the instance model
// travels through the plug-in's state document and back, and a persistent
// metadata value of a plug-in object the model names counts as a change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "SkinModelFactoryTestSupport.h"
#include "Wicker/AppEngine/CPluginModelLoader.h"
#include "Wicker/AppEngine/CPluginSkinModel.h"
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"

using namespace PluginTest;
using Wicker::AppEngine::CPluginModelLoader;
using Wicker::AppEngine::CPluginSkinModel;
using Wicker::AppEngine::Testing::CFactoryLog;
using Wicker::Audio::Plugin::CAudioPluginModel;

namespace {

class CDataPaths : public CTestPaths {
public:
  /// dataFolder holds Model/model.model, shared.model and global.model.
  CDataPaths(const std::string& root, const std::string& dataFolder) : CTestPaths(root) {
    mDataFolder = dataFolder;
    mModel = dataFolder + "/Model/model.model";
    mSharedModel = dataFolder + "/Model/shared.model";
    mGlobalModel = dataFolder + "/Model/global.model";
    mUserSettings = root + "/settings/";
  }
};

std::string StateOf(CAudioPluginInternals& core) {
  Wicker::Serialization::CXmlDataObject chunk("Preset", 0);
  core.WriteState(&chunk);
  char* text = nullptr;
  chunk.ToText(text);
  std::string state = text != nullptr ? text : "";
  delete[] text;
  return state;
}

TEST(PluginModelLoader, WrenfoldsDataFolderLoadsWithoutAnError) {
  CFactoryLog log;
  CPluginModelLoader loader(&log);
  CoreRig rig;
  rig.paths = CoreRig::Keep(std::make_unique<CDataPaths>(rig.folder.path(), LMX_WRENFOLD_DATA));
  rig.Build();
  {
    CAudioPluginModel model(&loader);
    model.AttachConnections(rig.core.get());
    ASSERT_NE(model.GetModel(), nullptr);
    EXPECT_NE(model.GetSharedModel(), nullptr);
    EXPECT_NE(model.GetGlobalModel(), nullptr);
    EXPECT_TRUE(model.IsEnabled());
    model.AttachConnections(nullptr);
  }
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  EXPECT_TRUE(log.Has("Parsing the model..."));
}

TEST(PluginModelLoader, APersistentParameterTravelsThroughThePluginState) {
  CFactoryLog log;
  CPluginModelLoader loader(&log);
  CoreRig rig;
  const std::string data = rig.folder.path() + "/data";
  WriteText(data + "/Model/model.model",
            "<MODEL id='viriro'><PARAM id='depth' min='0' max='1' default='0.25' persistent='true'/></MODEL>");
  rig.paths = CoreRig::Keep(std::make_unique<CDataPaths>(rig.folder.path(), data));
  rig.Build();
  CAudioPluginModel model(&loader);
  model.AttachConnections(rig.core.get());
  auto* instance = dynamic_cast<CPluginSkinModel*>(model.GetModel());
  ASSERT_NE(instance, nullptr) << log.Lines(0);
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  // The plug-in's own objects are there, next to the file's.
  EXPECT_NE(instance->GetObjects().FindObject("depth"), nullptr);
  auto* depth =
      Wicker::Runtime::GetInterface<Wicker::DataModel::ICaptureParam>(instance->GetObjects().FindObject("depth"));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->GetValue(), 0.25);
  depth->SetValue(0.75);
  const std::string state = StateOf(*rig.core);
  EXPECT_NE(state.find("depth"), std::string::npos) << state;
  depth->SetValue(0.5);
  ASSERT_TRUE(rig.core->ReadStateDocument(state.c_str(), state.size())) << state;
  EXPECT_EQ(depth->GetValue(), 0.75) << state;
  model.AttachConnections(nullptr);
}

TEST(PluginModelLoader, TheInstanceModelSeesTheSharedAndGlobalObjectsItNames) {
  const struct {
    const char* instance;
    bool shared; // "shared.width" in the instance model
    bool global; // "global.theme"
  } cases[] = {
      {"<MODEL id='viriro'><PARAM id='copy' max='10'/><PARAM_LINK from='shared.width' to='copy'/>"
       "<PARAM id='look' max='10'/><PARAM_LINK from='global.theme' to='look'/></MODEL>",
       true, true},
      {"<MODEL id='viriro'><PARAM id='copy' max='10'/><PARAM_LINK from='shared.width' to='copy'/></MODEL>", true,
       false},
      {"<MODEL id='viriro'><PARAM id='copy' max='10'/></MODEL>", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instance);
    CFactoryLog log;
    CPluginModelLoader loader(&log);
    CoreRig rig;
    const std::string data = rig.folder.path() + "/data";
    WriteText(data + "/Model/model.model", c.instance);
    // Persistent: a model file alone builds only the objects it keeps or
    // uses itself.
    WriteText(data + "/Model/shared.model",
              "<MODEL id='shared'><PARAM id='width' max='10' default='4' persistent='true'/><PARAM id='unused' max='1' "
              "persistent='true'/></MODEL>");
    WriteText(data + "/Model/global.model",
              "<MODEL id='global'><PARAM id='theme' max='10' default='2' persistent='true'/></MODEL>");
    rig.paths = CoreRig::Keep(std::make_unique<CDataPaths>(rig.folder.path(), data));
    rig.Build();
    CAudioPluginModel model(&loader);
    model.AttachConnections(rig.core.get());
    auto* instance = dynamic_cast<CPluginSkinModel*>(model.GetModel());
    ASSERT_NE(instance, nullptr) << log.Lines(0);
    EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
    auto* shared = dynamic_cast<CPluginSkinModel*>(model.GetSharedModel());
    ASSERT_NE(shared, nullptr);
    // The shared model's own object itself, not a copy.
    EXPECT_EQ(instance->GetObjects().FindObject("shared.width") != nullptr, c.shared);
    if (c.shared) {
      EXPECT_EQ(instance->GetObjects().FindObject("shared.width"), shared->GetObjects().FindObject("width"));
      auto* copy = Wicker::Runtime::GetInterface<Wicker::DataModel::IConstCaptureParam>(
          instance->GetObjects().FindObject("copy"));
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->GetValue(), 4.0);
    }
    EXPECT_EQ(instance->GetObjects().FindObject("global.theme") != nullptr, c.global);
    EXPECT_EQ(instance->GetObjects().FindObject("shared.unused"), nullptr) << "only what the file names";
    model.AttachConnections(nullptr);
  }
}

struct CCount : Wicker::Core::ICommand {
  void Execute() override { ++runs; }
  int runs = 0;
};

// "Bypass" (dsp.input0) carries the "locked" switch that decides whether a
// preset load may change it: a value saved with the state, so switching it
// is a change of the model that names the parameter, and of no other.
TEST(PluginModelLoader, TheLockedSwitchOfANamedParameterIsAChangeOfTheModel) {
  const struct {
    const char* instance;
    int changes; // runs of each of the model's two change events
  } cases[] = {
      {"<MODEL id='viriro'><PARAM id='copy' max='1'/><PARAM_LINK from='dsp.input0' to='copy'/></MODEL>", 1},
      {"<MODEL id='viriro'><PARAM id='copy' max='1'/></MODEL>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instance);
    CFactoryLog log;
    CPluginModelLoader loader(&log);
    CoreRig rig;
    const std::string data = rig.folder.path() + "/data";
    WriteText(data + "/Model/model.model", c.instance);
    rig.paths = CoreRig::Keep(std::make_unique<CDataPaths>(rig.folder.path(), data));
    rig.Build();
    CAudioPluginModel model(&loader);
    model.AttachConnections(rig.core.get());
    ASSERT_NE(model.GetModel(), nullptr) << log.Lines(0);
    CCount changed, second;
    model.GetModelChangedEvent().AddListener(&changed);
    model.GetModelSecondChangedEvent().AddListener(&second);
    const auto* metadata = dynamic_cast<const Wicker::DataModel::Objects::CMTSharedMetadata*>(
        rig.params->GetItem(0).GetInfo()->GetMetadata());
    ASSERT_NE(metadata, nullptr);
    auto* locked = Wicker::Runtime::GetInterface<Wicker::DataModel::ICaptureParam>(metadata->FindItem("locked"));
    ASSERT_NE(locked, nullptr);
    locked->SetValue(0.0);
    // Heard on the model's thread: what was posted there has run once a
    // call made there after it returns.
    auto* instance = dynamic_cast<CPluginSkinModel*>(model.GetModel());
    ASSERT_NE(instance, nullptr);
    struct : Wicker::Core::ICommand {
      void Execute() override {}
    } flush;
    instance->GetSkinModel().GetThreadInvoker()->SyncExecute(&flush, false);
    EXPECT_EQ(changed.runs, c.changes);
    EXPECT_EQ(second.runs, c.changes);
    model.AttachConnections(nullptr);
    // The instance model gone, so are its watches.
    locked->SetValue(1.0);
    EXPECT_EQ(changed.runs, c.changes);
    model.GetModelChangedEvent().RemoveListener(&changed);
    model.GetModelSecondChangedEvent().RemoveListener(&second);
  }
}

std::vector<std::string> gHooked;
void RecordHook(Wicker::AppEngine::ICustomAppModel& model, const char* path) {
  gHooked.emplace_back(path);
  // The factory's face: a define of the hook's reaches the file it reads.
  model.SetDefine("HOOKED_DEPTH", std::to_string(gHooked.size()).c_str());
}

// The plug-in's hook sees each model file before it is read: the global,
// the shared, then the instance model's, as the core loads them; through
// the model factory's face it gives each file what it needs.
TEST(PluginModelLoader, ThePluginsHookRunsBeforeEachModelFileIsRead) {
  gHooked.clear();
  CFactoryLog log;
  CPluginModelLoader loader(&log, &RecordHook);
  CoreRig rig;
  const std::string data = rig.folder.path() + "/data";
  for (const char* name : {"model", "shared", "global"})
    WriteText(data + "/Model/" + name + ".model",
              "<MODEL id='" + std::string(name) +
                  "'><PARAM id='depth' max='10' persistent='true' default='$HOOKED_DEPTH$'/></MODEL>");
  rig.paths = CoreRig::Keep(std::make_unique<CDataPaths>(rig.folder.path(), data));
  rig.Build();
  CAudioPluginModel model(&loader);
  model.AttachConnections(rig.core.get());
  EXPECT_EQ(gHooked, (std::vector<std::string>{data + "/Model/global.model", data + "/Model/shared.model",
                                               data + "/Model/model.model"}));
  const auto depth = [](Wicker::Audio::Plugin::IPluginSkinModel* of) {
    auto* skin = dynamic_cast<CPluginSkinModel*>(of);
    auto* param = skin != nullptr ? Wicker::Runtime::GetInterface<Wicker::DataModel::IConstCaptureParam>(
                                        skin->GetObjects().FindObject("depth"))
                                  : nullptr;
    return param != nullptr ? param->GetValue() : -1.0;
  };
  EXPECT_EQ(depth(model.GetGlobalModel()), 1.0) << log.Lines(0);
  EXPECT_EQ(depth(model.GetSharedModel()), 2.0);
  EXPECT_EQ(depth(model.GetModel()), 3.0);
  model.AttachConnections(nullptr);
}

TEST(PluginModelLoader, ABrokenModelFileLeavesThePluginWithoutThatModel) {
  CFactoryLog log;
  CPluginModelLoader loader(&log);
  CoreRig rig;
  const std::string data = rig.folder.path() + "/data";
  WriteText(data + "/Model/model.model", "<MODEL><PARAM id='a'/><INCLUDE file='model.model'/></MODEL>");
  WriteText(data + "/Model/shared.model", "<MODEL><PARAM id='ok' persistent='true'/></MODEL>");
  rig.paths = CoreRig::Keep(std::make_unique<CDataPaths>(rig.folder.path(), data));
  rig.Build();
  CAudioPluginModel model(&loader);
  model.AttachConnections(rig.core.get());
  EXPECT_EQ(model.GetModel(), nullptr);
  ASSERT_NE(model.GetSharedModel(), nullptr);
  EXPECT_TRUE(log.Has("Fatal error: model parsing failed", 0));
  // The plug-in runs on: its state is written without the model.
  EXPECT_FALSE(StateOf(*rig.core).empty());
  model.AttachConnections(nullptr);
}

} // namespace
