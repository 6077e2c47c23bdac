// Model files ship with a plug-in but can be edited, and a third-party
// skin's MODEL part is outside input. The input is written as a model file
// and built through the model factory with its pre-parse (a registered
// action type among the elements it may name) on timers that never fire, so
// that histories, animations, timers and animated links are built too; the
// model's state is then
// written to a memory data object and read back, and the model cleared.
//
// The collection bounds are lowered for this target (64 items a collection,
// 256 alive; the product's are 4096 and 16384, tested by the unit tests):
// items cost their content's elements each, so an input of a few KB at the
// product's bounds builds hundreds of thousands of objects, tens of seconds
// under the sanitizers. The clamping runs as ever, at the lower numbers.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/ITimerProvider.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

// An application action that names the object of its "target".
class CTouchAction : public ICustomAction {
public:
  explicit CTouchAction(const char* target) : mTarget(target != nullptr ? target : "") {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return log; }
  bool Connect(IAppModelConnect& model) override { return model.FindObject(mTarget.c_str()) != nullptr; }
  void Release() override {}
  void Execute() override {}

private:
  std::string mTarget;
};

class CTouchFactory : public ICustomActionFactory {
public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return log; }
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new CTouchAction(attributes.GetValue("target"));
  }
};

// Records the running commands; nothing ever fires. A command still
// running when the model is gone would be a leak LSan reports.
class CIdleTimers : public System::ITimerProvider {
public:
  bool StartTimer(int, Core::ICommand* command) override {
    mRunning.insert(command);
    return true;
  }
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    const bool found = mRunning.erase(command) != 0;
    if (deleteCommand)
      delete command;
    return found;
  }

private:
  std::set<Core::ICommand*> mRunning;
};

// One folder per process: the file includes resolve only inside it.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("lmx_model_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return path;
  }();
  return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SkinItemBounds::LowerForTesting(64, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = Folder() / "input.model";
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CQuietLog log;
  CSkinParser parser(&log);
  parser.SetRootFolder(Folder().c_str());
  CIdleTimers timers;
  CSkinModel model(&timers, nullptr, nullptr, &log);
  {
    CSkinModelFactory factory(&log, &parser, &model, nullptr);
    factory.RegisterCustomActionFactory("Touch", new CTouchFactory, true);
    factory.ParseModel(path.c_str(), true);
  }
  Serialization::CMemDataObject state;
  model.Serialize(&state);
  model.DeSerialize(&state);
  model.Clear();
  return 0;
}
