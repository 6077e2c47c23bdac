// The plug-in's folders: the data folder beside the module that holds the
// code (here the test program itself), the joins with and without a sub
// folder, and the per-user folders made under the user's folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "Wicker/AppEngine/PluginDataFolders.h"

namespace Wicker::AppEngine {
namespace {

// Only the last extension is dropped, so "lib.v2.so" keeps its "lib.v2"; a name without one is
// kept whole, and a bare file name gives a relative folder with no leading separator.
TEST(PluginDataFolders, TheDataFolderIsTheModulesNameWithoutExtensionAndData) {
  const struct {
    const char* module;
    const char* folder;
  } cases[] = {
      {"/plugins/wrenfold.so", "/plugins/wrenfold data"},
      {"/plugins/wrenfold", "/plugins/wrenfold data"},
      {"/a b/lib.v2.so", "/a b/lib.v2 data"},
      {"wrenfold.so", "wrenfold data"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakePluginDataFolder(c.module), c.folder) << c.module;
}

TEST(PluginDataFolders, TheModuleHoldingTheCodeGivesTheDataFolderAndNothingIsMade) {
  // Linked statically, the code lives in this program.
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  // canonical() has resolved the /proc link to the program's real path, and stem() cuts just the
  // last extension, the same rule as in the table of the test above.
  const std::string expected = (self.parent_path() / (self.stem().string() + " data")).string();
  EXPECT_EQ(GetPluginDataFolder(), expected);
  // Asking for the path must not create it; a folder of that name already lying beside the test
  // program would fail this too.
  EXPECT_FALSE(std::filesystem::exists(expected));
}

TEST(PluginDataFolders, JoinsMakeEveryFolderAndASecondCallFindsThem) {
  lmx::test::TempFolder temp("lmx-data-folders");
  const std::string base = temp.path() + "/base";
  const struct {
    const char* sub;
    std::string expected;
  } cases[] = {
      {"", base + "/name"},
      {"presets", base + "/presets/name"},
      {"deep/er", base + "/deep/er/name"},
  };
  // The base does not exist before the first case, so that call has to make it as well; "deep/er"
  // needs two further levels above "name" in one call.
  for (const auto& c : cases) {
    EXPECT_EQ(JoinAndCreateFolders(base, c.sub, "name"), c.expected) << c.sub;
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    EXPECT_EQ(JoinAndCreateFolders(base, c.sub, "name"), c.expected) << "again";
  }
  EXPECT_EQ(JoinAndCreateFolders(base + "/", "", "n"), base + "/n") << "no doubled separator";
  // A folder that cannot be made still gives its path.
  const std::string file = temp.path() + "/plain";
  // A regular file stands where the base folder should be, so nothing can be created below it,
  // whatever rights the test runs with.
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(JoinAndCreateFolders(file, "", "x"), file + "/x");
}

TEST(PluginDataFolders, UserFoldersLieUnderTheApplicationDataAndDocumentsFolders) {
  lmx::test::TempFolder temp("lmx-user-folders");
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned; afterwards that
  // pointer is only compared with null.
  const std::string saved = savedConfig != nullptr ? savedConfig : "";
  setenv("XDG_CONFIG_HOME", (temp.path() + "/config").c_str(), 1);
  const std::string name = std::filesystem::canonical("/proc/self/exe").stem().string();
  EXPECT_EQ(GetUserAppDataFolder("Vendor"), temp.path() + "/config/Vendor/" + name);
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() + "/config/Vendor/" + name));
  // An empty vendor adds no level and no second separator.
  EXPECT_EQ(GetUserAppDataFolder(""), temp.path() + "/config/" + name);
  // The test does not pin down where the documents folder lies, so only the last component is
  // compared.
  const std::string documents = GetUserDocumentsSubFolder("", "x");
  EXPECT_EQ(std::filesystem::path(documents).filename(), "x");
  EXPECT_TRUE(std::filesystem::is_directory(documents));
  EXPECT_EQ(std::filesystem::path(GetUserDocumentsFolder("Sub")).filename(), name);
  // A variable that was unset is removed again, not left as an empty string, so later tests in
  // this process see the environment they started with.
  if (savedConfig != nullptr)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace Wicker::AppEngine
