// The stored form of a skin file path, one table each way: the factory
// and user skins folders become their tokens, a path under the data folder
// without data paths becomes relative, anything else stays absolute and
// normalised; reading resolves against the folders given, which may have
// moved.
#include <gtest/gtest.h>

#include "Wicker/PluginGUI/SkinFileForms.h"

namespace Wicker::Audio::Plugin {
namespace {

SSkinFolders WithPaths(const std::string& root) {
  SSkinFolders f;
  f.dataFolder = root + "/wrenfold data";
  f.factorySkins = root + "/wrenfold data/Skins/";
  f.userSkins = root + "/home/Skins/";
  return f;
}

SSkinFolders DataOnly(const std::string& root) {
  SSkinFolders f;
  f.dataFolder = root + "/wrenfold data";
  return f;
}

TEST(SkinFileForms, PathsAreNormalised) {
  EXPECT_EQ(NormaliseSkinPath(""), "");
  EXPECT_EQ(NormaliseSkinPath("/a/b/"), "/a/b");
  EXPECT_EQ(NormaliseSkinPath("/a/./b/../c.xml"), "/a/c.xml");
  EXPECT_EQ(NormaliseSkinPath("\\a\\b\\c.xml"), "/a/b/c.xml");
  EXPECT_EQ(NormaliseSkinPath("/a//b.xml"), "/a/b.xml");
}

struct SCase {
  const char* path;
  bool dataPaths;
  const char* stored;
};

TEST(SkinFileForms, StoredFormsAndBackWithMovedFolders) {
  const SCase cases[] = {
      {"/p/wrenfold data/Skins/Dark/dark.xml", true, "%FACTORY_SKINS_PATH%/Dark/dark.xml"},
      {"/p/wrenfold data/Skins/./Dark/../dark.xml", true, "%FACTORY_SKINS_PATH%/dark.xml"},
      {"/p/home/Skins/mine.xml", true, "%USER_SKINS_PATH%/mine.xml"},
      {"/elsewhere/skin.xml", true, "/elsewhere/skin.xml"},
      // A folder whose name only starts like the skins folder is not inside it.
      {"/p/wrenfold data/SkinsOld/a.xml", true, "/p/wrenfold data/SkinsOld/a.xml"},
      {"/p/wrenfold data/Skins/dark.xml", false, "Skins/dark.xml"},
      {"/elsewhere/skin.xml", false, "/elsewhere/skin.xml"},
  };
  for (const SCase& c : cases) {
    const SSkinFolders before = c.dataPaths ? WithPaths("/p") : DataOnly("/p");
    EXPECT_EQ(StoredSkinFile(c.path, before), c.stored) << c.path;
    // The same form read back where the plug-in's folders are now.
    const SSkinFolders after = c.dataPaths ? WithPaths("/q") : DataOnly("/q");
    std::string expected = NormaliseSkinPath(c.path);
    if (expected.rfind("/p/", 0) == 0 && std::string(c.stored).front() != '/')
      expected = "/q/" + expected.substr(3);
    EXPECT_EQ(SkinFileFromStored(c.stored, after), expected) << c.stored;
  }
}

TEST(SkinFileForms, ATokenWithoutItsFolderIsKept) {
  EXPECT_EQ(SkinFileFromStored("%USER_SKINS_PATH%/a.xml", DataOnly("/q")), "%USER_SKINS_PATH%/a.xml");
  EXPECT_EQ(SkinFileFromStored("%USER_SKINS_PATH%/../a.xml", DataOnly("/q")), "%USER_SKINS_PATH%/../a.xml");
  EXPECT_EQ(StoredSkinFile("%USER_SKINS_PATH%/../a.xml", DataOnly("/q")), "%USER_SKINS_PATH%/../a.xml");
  EXPECT_EQ(SkinFileFromStored("Skins\\a.xml", DataOnly("/q")), "/q/wrenfold data/Skins/a.xml");
  // Not a token: what follows the percent signs is a relative path.
  EXPECT_EQ(SkinFileFromStored("%FACTORY_SKINS_PATH%x/../a.xml", WithPaths("/q")), "/q/wrenfold data/a.xml");
}

} // namespace
} // namespace Wicker::Audio::Plugin
