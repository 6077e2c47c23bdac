#pragma once
// The file paths a fuzzed plug-in core works in: factory and user preset
// folders and the global preferences file under a folder of this process
// ($TMPDIR or /tmp, "<name>-<pid>"), created on construction.
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class CFuzzPluginPaths : public Wicker::Audio::Plugin::CAudioPluginFilePathsBase {
public:
  explicit CFuzzPluginPaths(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    mRoot = std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name + "-" + std::to_string(::getpid());
    mFactoryPresets = mRoot + "/factory/";
    mUserPresets = mRoot + "/user/";
    mGlobalPreferences = mRoot + "/global.pref";
    std::filesystem::create_directories(mFactoryPresets);
    std::filesystem::create_directories(mUserPresets);
  }
  const std::string& Root() const { return mRoot; }

private:
  std::string mRoot;
};
