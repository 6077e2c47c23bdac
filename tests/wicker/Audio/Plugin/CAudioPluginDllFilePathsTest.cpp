// The plug-in's folders: the factory data folder follows the library's own
// path; the user folders are created under the test program's private HOME.

#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include <gtest/gtest.h>

#include <platform/os/ModulePath.h>

#include <cstdlib>
#include <filesystem>

using namespace Wicker::Audio::Plugin;

TEST(CAudioPluginDllFilePaths, DataFolderFollowsTheLibraryAndUserFoldersAreCreated) {
  const CAudioPluginDllFilePaths paths(nullptr);
  // Linked into this test program, the "library" is the program itself.
  const std::string self = platform::os::thisModulePath();
  const std::string folder = self.substr(0, self.find_last_of('/') + 1);
  EXPECT_EQ(std::string(paths.GetDataFolder()), folder + "wicker_plugin_tests data");
  EXPECT_EQ(std::string(paths.GetFactoryPresetsFolder()), folder + "wicker_plugin_tests data/Presets/");
  EXPECT_EQ(std::string(paths.GetModelFile()), folder + "wicker_plugin_tests data/Model/model.model");
  const std::string home = std::getenv("HOME");
  const std::string settings = paths.GetUserSettingsFolder();
  const std::string presets = paths.GetUserPresetsFolder();
  EXPECT_EQ(settings.compare(0, home.size(), home), 0) << settings;
  EXPECT_NE(settings.find("/Fennick Audio/wicker_plugin_tests/"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(settings));
  EXPECT_TRUE(std::filesystem::is_directory(presets));
  EXPECT_TRUE(std::filesystem::is_directory(paths.GetUserSkinsFolder()));
  EXPECT_EQ(std::string(paths.GetGlobalPreferencesFile()), settings + "global.pref");
  EXPECT_EQ(std::string(paths.GetPackageId()), "Fennick Audio__");
}

TEST(CAudioPluginDllFilePaths, RenamedLibraryAndPackageIdentity) {
  const std::string base = std::string(std::getenv("HOME")) + "/paths-test";
  const CPackageInfo package("", "Wrenfold", "Stereo");
  const CAudioPluginDllFilePaths paths(&package, "/opt/fx/X.so", base + "/config", base + "/docs");
  EXPECT_EQ(std::string(paths.GetDataFolder()), "/opt/fx/X data");
  EXPECT_EQ(std::string(paths.GetLegalFolder()), "/opt/fx/X data/Legal/");
  EXPECT_EQ(std::string(paths.GetDefaultSkinFile()), "/opt/fx/X data/Skins/default.xml");
  EXPECT_EQ(std::string(paths.GetUserSettingsFolder()), base + "/config/Fennick Audio/X/");
  EXPECT_EQ(std::string(paths.GetUserDocumentsFolder()), base + "/docs/Fennick Audio/Wrenfold/Stereo/");
  EXPECT_EQ(std::string(paths.GetPackageId()), "Fennick Audio_Wrenfold_Stereo");
  // Built again over existing folders: silently the same.
  const CAudioPluginDllFilePaths again(&package, "/opt/fx/X.so", base + "/config", base + "/docs");
  EXPECT_STREQ(again.GetUserPresetsFolder(), paths.GetUserPresetsFolder());
  // No per-user base: nothing is created, the folders stay off.
  const CAudioPluginDllFilePaths none(&package, "/opt/fx/X.so", "", "");
  EXPECT_STREQ(none.GetUserPresetsFolder(), "");
  EXPECT_STREQ(none.GetGlobalPreferencesFile(), "");
}
