#pragma once

// A plug-in core over the gain filter with its own preset folders under a
// temporary folder, host parameters connected and the timers off (the
// tests drive the ticks).

#include "PluginTestFilter.h"
#include "TempFolder.h"

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PluginTest {

using Wicker::Audio::Plugin::CAudioPluginInternals;

/// Preset folders of one test; kept for the process (the static settings
/// of a path object live as long as it).
class CTestPaths : public Wicker::Audio::Plugin::CAudioPluginFilePathsBase {
public:
  explicit CTestPaths(const std::string& root) {
    mFactoryPresets = root + "/factory/";
    mUserPresets = root + "/user/";
    mUserData = root + "/";
    mDataFolder = root + "/data";
    std::filesystem::create_directories(mFactoryPresets);
    std::filesystem::create_directories(mUserPresets);
  }
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

/// A preset setting parameter 1 (the filter's first) to value.
inline std::string PresetText(double value) {
  return "<Preset version=\"4\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\"><inputParams count=\"3\" p1=\"" +
         std::to_string(value) + "\"/><model/></Preset>";
}

struct CNotifier : Wicker::Core::ICommand {
  int runs = 0;
  void Execute() override { ++runs; }
};

struct CoreRig {
  lmx::test::TempFolder folder{"core"};
  CTestPaths* paths = Keep(std::make_unique<CTestPaths>(folder.path()));
  static CTestPaths* Keep(std::unique_ptr<CTestPaths> p) {
    static std::vector<std::unique_ptr<CTestPaths>> kept;
    kept.push_back(std::move(p));
    return kept.back().get();
  }
  CGainFilter* filter;
  std::unique_ptr<CAudioPluginInternals> core;
  std::unique_ptr<Wicker::Audio::Plugin::CPluginParameters> params;
  CNotifier notifier;

  explicit CoreRig(bool withState = false) {
    filter = new CGainFilter(2);
    filter->withState = withState;
  }
  void Build(bool runTimers = false, Wicker::Audio::Plugin::IPluginGUI* gui = nullptr) {
    Wicker::Audio::Plugin::CAudioPluginDescription d;
    d.filter = filter;
    d.gui = gui;
    d.paths = paths;
    d.options.runTimers = runTimers;
    core = std::make_unique<CAudioPluginInternals>(d);
    params = std::make_unique<Wicker::Audio::Plugin::CPluginParameters>(core->GetInputParamInfos());
    core->ConnectHost(params.get(), nullptr, &notifier);
  }
  ~CoreRig() {
    if (core)
      core->Shutdown();
  }
  std::string Factory(const std::string& name) const { return paths->GetFactoryPresetsFolder() + name; }
  std::string User(const std::string& name) const { return paths->GetUserPresetsFolder() + name; }
};

} // namespace PluginTest
