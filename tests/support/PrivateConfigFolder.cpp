#include "PrivateConfigFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lmx::test {

namespace {

// Removes the folder as the run ends, before static destruction (a module
// still loaded then writes nothing that outlives the program); the folder
// object removes it again, if anything made it anew, when the runner deletes
// the environment.
class ConfigFolderEnvironment : public ::testing::Environment {
public:
  explicit ConfigFolderEnvironment(const std::string& prefix) : mFolder(prefix) {}
  const std::string& path() const { return mFolder.path(); }
  void SetUp() override {
    std::error_code ec;
    std::filesystem::create_directory(mFolder.path(), ec);
    std::filesystem::permissions(mFolder.path(), std::filesystem::perms::owner_all, ec);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(mFolder.path(), ec);
  }

private:
  TempFolder mFolder;
};

} // namespace

const std::string& usePrivateConfigFolder(const std::string& prefix) {
  static const std::string path = [&] {
    auto* environment = new ConfigFolderEnvironment(prefix);
    ::testing::AddGlobalTestEnvironment(environment); // the runner owns it
    ::setenv("XDG_CONFIG_HOME", environment->path().c_str(), 1);
    return environment->path();
  }();
  return path;
}

} // namespace lmx::test
