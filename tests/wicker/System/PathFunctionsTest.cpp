#include "Wicker/System/PathFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Wicker::System;

TEST(PathFunctions, LastComponentSkipsTrailingSeparators) {
  struct Case {
    const char* path;
    const char* last;
  };
  const Case cases[] = {{"C:\\Skins\\skin.xml", "skin.xml"}, {"C:\\Skins\\Blue\\", "Blue"},
                        {"/home/u/a.skin", "a.skin"},         {"name", "name"},
                        {"", ""},                             {"\\\\", ""}};
  for (const Case& c : cases) {
    std::unique_ptr<char[]> last(GetLastPathComponent(c.path));
    EXPECT_STREQ(last.get(), c.last) << c.path;
  }
  std::unique_ptr<char[]> none(GetLastPathComponent(nullptr));
  EXPECT_STREQ(none.get(), "");
}

TEST(PathFunctions, ShellOpenBuildsAnArgumentVectorWithoutAShell) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ShellOpenArguments("/tmp/a b;rm -rf x.txt", nullptr), (V{"xdg-open", "/tmp/a b;rm -rf x.txt"}));
  EXPECT_EQ(ShellOpenArguments("/data/presets/p.xml", "explorer.exe"), (V{"xdg-open", "/data/presets"}));
  EXPECT_EQ(ShellOpenArguments("", nullptr), V{});
  EXPECT_EQ(ShellOpenArguments("doc.pdf", "evince"), (V{"evince", "doc.pdf"}));
  EXPECT_FALSE(ShellOpen(nullptr, nullptr));
}
