#include "Wicker/AppEngine/CPluginModelLoader.h"

#include "Wicker/AppEngine/CPluginSkinModel.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"
#include "Wicker/PluginGUI/SkinModelMirroring.h"

namespace Wicker::AppEngine {

namespace {

// Counts the errors of one load and hands every message on.
class CLoadLog : public Core::IMessageLog {
public:
  explicit CLoadLog(Core::IMessageLog* next) : mNext(next) {}
  void Log(int severity, const char* text, unsigned level) override {
    mErrors += severity == kError ? 1 : 0;
    if (mNext != nullptr)
      mNext->Log(severity, text, level);
  }
  int GetErrors() const { return mErrors; }

private:
  Core::IMessageLog* mNext;
  int mErrors = 0;
};

struct SDefines : Audio::Plugin::IPluginDefines {
  explicit SDefines(CSkinModelFactory& f) : factory(f) {}
  void Define(const char* name, const char* value) override { factory.SetDefine(name, value); }
  CSkinModelFactory& factory;
};

struct SUsedIds : Audio::Plugin::IUsedIds {
  explicit SUsedIds(const ISkinModelExposure& r) : required(r) {}
  bool IsUsed(const char* id) const override { return required.IsExposed(id); }
  const ISkinModelExposure& required;
};

// One load: a parser rooted in the file's folder (the data folder) and a
// factory over the model.
struct SLoad {
  CLoadLog log;
  CSkinParser parser;
  CSkinModel& model;
  CSkinModelFactory factory;
  SLoad(Core::IMessageLog* next, const char* path, CSkinModel& target)
      : log(next), parser(&log), model(target), factory(&log, &parser, &model, nullptr) {
    const std::string folder = SkinPaths::FolderOf(path);
    parser.SetRootFolder(folder.c_str());
    parser.AddAllowedFolder(SkinPaths::FolderOf(folder).c_str());
  }
};

} // namespace

Audio::Plugin::IPluginSkinModel* CPluginModelLoader::CreateModel(System::ITimerProvider& timers,
                                                                 System::IThreadInvoker* invoker,
                                                                 Runtime::IDynamicObjectsDictionary*) {
  return new CPluginSkinModel(timers, invoker);
}

bool CPluginModelLoader::LoadModelFile(const char* path, Audio::Plugin::IPluginSkinModel& model) {
  auto* target = dynamic_cast<CPluginSkinModel*>(&model);
  if (target == nullptr || path == nullptr)
    return false;
  SLoad load(mLog, path, target->GetSkinModel());
  if (mHook != nullptr)
    mHook(load.factory, path);
  const bool parsed = load.factory.ParseModel(path, true);
  return parsed && load.log.GetErrors() == 0;
}

bool CPluginModelLoader::LoadPluginModelFile(const char* path, Audio::Plugin::IPluginSkinModel& model,
                                             Audio::Plugin::CAudioPluginInternals& core, Core::ICommand* changed,
                                             Core::ICommand* secondChanged, Audio::Plugin::IPluginSkinModel* shared,
                                             Audio::Plugin::IPluginSkinModel* global) {
  auto* target = dynamic_cast<CPluginSkinModel*>(&model);
  if (target == nullptr || path == nullptr)
    return false;
  SLoad load(mLog, path, target->GetSkinModel());
  SDefines defines(load.factory);
  Audio::Plugin::DefinePluginConstants(core, defines);
  if (mHook != nullptr)
    mHook(load.factory, path);
  if (!load.factory.PreParseModel(path)) {
    load.log.Log(0, "Fatal error: model parsing failed", 0);
    return false;
  }
  SUsedIds used(load.factory.GetRequiredIds());
  Audio::Plugin::RegisterPluginObjects(core, model, &used, changed, secondChanged, nullptr);
  // The shared and the global model's objects the file names, under their
  // model's name ("shared.width"); they stay the shared models' own. A name
  // the instance already holds is logged by its dictionary.
  for (Audio::Plugin::IPluginSkinModel* collection : {shared, global})
    if (auto* source = dynamic_cast<CPluginSkinModel*>(collection))
      MirrorObjects(target->GetSkinModel(), source->GetSkinModel(), &load.factory.GetRequiredIds());
  // The pre-parse succeeded: the build does not run it again.
  const bool parsed = load.factory.ParseModel(path, true);
  return parsed && load.log.GetErrors() == 0;
}

} // namespace Wicker::AppEngine
