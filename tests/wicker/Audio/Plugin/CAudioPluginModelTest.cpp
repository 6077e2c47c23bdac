// The plug-in model over a stand-in skin engine: the process-wide cache of
// the shared and global models, the global model's state file, and the
// instance model's part of the plug-in state.

#include "CoreFixture.h"
#include "FakeSkinModel.h"

#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace PluginTest;
using Wicker::Audio::Plugin::CAudioPluginModel;
using Wicker::Audio::Plugin::IPluginSkinModel;

namespace {

/// Model files hold "name=<name>" or "error"; the instance model gets the
/// plug-in's objects.
struct CLoader : Wicker::Audio::Plugin::IPluginModelLoader {
  // Counts instance models too, because LoadPluginModelFile goes through LoadModelFile.
  int loads = 0;
  IPluginSkinModel* CreateModel(Wicker::System::ITimerProvider&, Wicker::System::IThreadInvoker*,
                                Wicker::Runtime::IDynamicObjectsDictionary*) override {
    return new CFakeSkinModel();
  }
  bool LoadModelFile(const char* path, IPluginSkinModel& model) override {
    ++loads;
    // A file that cannot be opened gives empty text, which matches neither prefix: the load then
    // succeeds and leaves the model's name alone.
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("error", 0) == 0)
      return false;
    if (text.rfind("name=", 0) == 0)
      static_cast<CFakeSkinModel&>(model).name = text.substr(5);
    return true;
  }
  bool LoadPluginModelFile(const char* path, IPluginSkinModel& model, CAudioPluginInternals& core,
                           Wicker::Core::ICommand* changed, Wicker::Core::ICommand* second, IPluginSkinModel*,
                           IPluginSkinModel*) override {
    // The file comes first: when it says "error", no plug-in objects are registered in the model.
    if (!LoadModelFile(path, model))
      return false;
    Wicker::Audio::Plugin::RegisterPluginObjects(core, model, nullptr, changed, second, nullptr);
    return true;
  }
};

class CModelPaths : public CTestPaths {
public:
  // The paths are set in any case, but the global file is written only for non-empty text, so ""
  // stands for a plug-in without a global model.
  CModelPaths(const std::string& root, const std::string& globalText) : CTestPaths(root) {
    mModel = root + "/data/Model/model.model";
    mSharedModel = root + "/data/Model/shared.model";
    mGlobalModel = root + "/data/Model/global.model";
    mUserSettings = root + "/settings/";
    WriteText(mModel, "name=");
    WriteText(mSharedModel, "name=shared");
    if (!globalText.empty())
      WriteText(mGlobalModel, globalText);
  }
};

struct ModelRig : CoreRig {
  ModelRig(const std::string& globalText) {
    // Installed while the rig is constructed, so the paths are in place when a test calls Build().
    paths = Keep(std::make_unique<CModelPaths>(folder.path(), globalText));
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CAudioPluginModel, TwoInstancesShareTheCachedModels) {
  CLoader loader;
  ModelRig a("name=prefs");
  a.Build();
  const std::string shared = a.paths->GetSharedModelFile();
  const std::string global = a.paths->GetGlobalModelFile();
  {
    CAudioPluginModel first(&loader);
    first.AttachConnections(a.core.get());
    ASSERT_NE(first.GetModel(), nullptr);
    EXPECT_EQ(CAudioPluginModel::GetCacheCount(shared), 1);
    {
      CAudioPluginModel second(&loader);
      second.AttachConnections(a.core.get());
      EXPECT_EQ(CAudioPluginModel::GetCacheCount(shared), 2);
      EXPECT_EQ(CAudioPluginModel::GetCacheCount(global), 2);
      EXPECT_EQ(second.GetSharedModel(), first.GetSharedModel());
      // The first model accounts for three loads and the second for one more, its own instance
      // model. Without the cache this would be 6.
      EXPECT_EQ(loader.loads, 4); // global, shared, two instance models
    }
    // second was not detached by hand: its destructor alone brings the count from 2 to 1.
    EXPECT_EQ(CAudioPluginModel::GetCacheCount(shared), 1);
    EXPECT_NE(first.GetSharedModel(), nullptr);
    // Attaching null detaches: the instance model goes at once, while the core still exists.
    first.AttachConnections(nullptr);
    EXPECT_EQ(first.GetModel(), nullptr);
  }
  EXPECT_EQ(CAudioPluginModel::GetCacheCount(shared), 0);
  EXPECT_EQ(CAudioPluginModel::GetCacheCount(global), 0);
}

TEST(CAudioPluginModel, GlobalModelStateFileIsNamedAfterTheModelOrItsFile) {
  // With "name=" the loader sets an empty name, so the file and the element fall back to the
  // model's file name: global.model gives global.model.xml.
  struct Case {
    const char* modelText;
    const char* file;
    const char* object;
  } cases[] = {{"name=prefs", "prefs.xml", "prefs"}, {"name=", "global.model.xml", "global.model"}};
  for (const Case& c : cases) {
    CLoader loader;
    ModelRig rig(c.modelText);
    rig.Build();
    const std::string file = rig.paths->GetUserSettingsFolder() + std::string(c.file);
    {
      CAudioPluginModel model(&loader);
      model.AttachConnections(rig.core.get());
      auto* global = static_cast<CFakeSkinModel*>(model.GetGlobalModel());
      ASSERT_NE(global, nullptr) << c.modelText;
      global->value = 0.75;
      // Many changes in a burst: one save once they settle.
      for (int i = 0; i < 50; ++i)
        global->valueChanged.Notify();
      // Writes the pending save now, so that the test need not wait for the changes to settle.
      CAudioPluginModel::FlushSaves();
      model.AttachConnections(nullptr);
    }
    tinyxml2::XMLDocument doc;
    // ReadAll gives empty text for a missing file, and tinyxml2 refuses an empty document, so this
    // also fails when nothing was saved.
    ASSERT_EQ(doc.Parse(ReadAll(file).c_str()), tinyxml2::XML_SUCCESS) << file;
    EXPECT_STREQ(doc.RootElement()->Name(), "Global");
    ASSERT_NE(doc.RootElement()->FirstChildElement(c.object), nullptr) << c.object;
    EXPECT_DOUBLE_EQ(doc.RootElement()->FirstChildElement(c.object)->DoubleAttribute("value"), 0.75);

    // A new load reads the kept values back.
    CAudioPluginModel again(&loader);
    // The block above has ended and its global model with it, so the 0.75 has to come from the
    // file.
    again.AttachConnections(rig.core.get());
    EXPECT_DOUBLE_EQ(static_cast<CFakeSkinModel*>(again.GetGlobalModel())->value, 0.75);
    again.AttachConnections(nullptr);
  }
}

TEST(CAudioPluginModel, StateWithAndWithoutInstanceModel) {
  CLoader loader;
  ModelRig rig("");
  rig.Build();
  CAudioPluginModel model(&loader);
  model.AttachConnections(rig.core.get());
  EXPECT_EQ(model.GetGlobalModel(), nullptr); // no global model file
  auto* instance = static_cast<CFakeSkinModel*>(model.GetModel());
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance->added.count("dsp.input0"), 0u); // the plug-in's objects are in it
  // Written as 0.5 and then changed to 0.1, so that 0.5 after the read has to come from the
  // stream.
  instance->value = 0.5;
  Wicker::Serialization::CXmlDataObject xml("Preset", 0);
  EXPECT_TRUE(xml.WriteObject("model", model));
  instance->value = 0.1;
  EXPECT_TRUE(xml.ReadObject("model", model));
  EXPECT_DOUBLE_EQ(instance->value, 0.5);
  // A complete stream without the model's entry resets it.
  Wicker::Serialization::CXmlDataObject empty("Preset", 0);
  // The outer element is there but holds no inner entry; the value falls to 0.0 instead of staying
  // at 0.5.
  empty.Parse("<Preset><model/></Preset>");
  EXPECT_TRUE(empty.ReadObject("model", model));
  EXPECT_DOUBLE_EQ(instance->value, 0.0);
  // The plug-in state carries the instance model under "model".
  instance->value = 0.25;
  // ToText hands over an array that the caller must free, so the lambda copies it into a string
  // and deletes it.
  const std::string state = [&] {
    Wicker::Serialization::CXmlDataObject chunk("Preset", 0);
    rig.core->WriteState(&chunk);
    char* text = nullptr;
    chunk.ToText(text);
    std::string t = text;
    delete[] text;
    return t;
  }();
  // The outer element is the core's entry for the model, the inner one the instance model's own.
  // The search text ends after 0.25, so further digits would still match.
  EXPECT_NE(state.find("<model><model value=\"0.25"), std::string::npos) << state;
  instance->value = 0.9;
  CNotifier switched;
  instance->enabledChanged.AddListener(&switched);
  ASSERT_TRUE(rig.core->ReadStateDocument(state.c_str(), state.size()));
  EXPECT_DOUBLE_EQ(instance->value, 0.25);
  // The model is switched off for the read (its links rest) and on after.
  EXPECT_FALSE(instance->enabledAtLastRead);
  EXPECT_EQ(switched.runs, 2);
  // switched is destroyed before model, so the instance model must not keep a pointer to it.
  instance->enabledChanged.RemoveListener(&switched);
  EXPECT_TRUE(model.IsEnabled());
  model.SetEnabled(false);
  EXPECT_FALSE(model.IsEnabled());
  model.AttachConnections(nullptr);

  // No instance model: nothing written, reading answers true.
  CAudioPluginModel none(nullptr);
  // Without a loader there is no instance model to ask, and the answer is still "enabled".
  EXPECT_TRUE(none.IsEnabled());
  Wicker::Serialization::CXmlDataObject out("Preset", 0);
  EXPECT_TRUE(out.WriteObject("model", none));
  EXPECT_TRUE(out.ReadObject("model", none));
}
