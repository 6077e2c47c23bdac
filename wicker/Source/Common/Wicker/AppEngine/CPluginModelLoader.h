#pragma once

// Loads a plug-in's model files through the model factory: one parser and
// one factory per file, files read only inside the plug-in's data folder.

#include <string>

#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/Core/IMessageLog.h"

namespace Wicker::AppEngine {

class CPluginModelLoader : public Audio::Plugin::IPluginModelLoader {
public:
  /// The plug-in's hook, called before a model file is parsed with the
  /// file's path and the model factory's face (its action types and
  /// defines reach the file's passes).
  using THook = void (*)(ICustomAppModel& model, const char* path);
  /// log (not owned, may be null) receives every message of every load;
  /// hook (may be null) runs before each file is read.
  explicit CPluginModelLoader(Core::IMessageLog* log = nullptr, THook hook = nullptr) : mLog(log), mHook(hook) {}

  /// A CPluginSkinModel; the parent dictionary is not used (the plug-in's
  /// models link through the objects they are given).
  Audio::Plugin::IPluginSkinModel* CreateModel(System::ITimerProvider& timers, System::IThreadInvoker* invoker,
                                               Runtime::IDynamicObjectsDictionary* parent) override;
  /// Pre-parses and builds the file; false when an error was logged.
  bool LoadModelFile(const char* path, Audio::Plugin::IPluginSkinModel& model) override;
  /// The plug-in's defines, the hook, the pre-parse, the plug-in's objects for the
  /// ids the pre-parse found, the shared and then the global model's
  /// objects it found under their model's name (either may be null), then
  /// the build.
  bool LoadPluginModelFile(const char* path, Audio::Plugin::IPluginSkinModel& model,
                           Audio::Plugin::CAudioPluginInternals& core, Core::ICommand* changed,
                           Core::ICommand* secondChanged, Audio::Plugin::IPluginSkinModel* shared,
                           Audio::Plugin::IPluginSkinModel* global) override;

private:
  Core::IMessageLog* mLog;
  THook mHook;
};

} // namespace Wicker::AppEngine
