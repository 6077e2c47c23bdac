/*
 * Pins down the path helpers with tables of plain strings, in both Windows and Unix spelling. Some
 * helpers return a new character array that the caller must free, others edit a CCharString in
 * place, and two small wrappers below turn both kinds into std::string for comparison. Opening a
 * file is checked through the argument vector that would be run, so no program is started.
 */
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
  // Both kinds of slash separate components. A path made of separators alone has no last component
  // and gives an empty string, as does a null path below, so the result can be used without a null
  // check.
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
  // The spaces and the semicolon stay inside one argument, since no shell splits the text.
  EXPECT_EQ(ShellOpenArguments("/tmp/a b;rm -rf x.txt", nullptr), (V{"xdg-open", "/tmp/a b;rm -rf x.txt"}));
  // With explorer.exe the folder that holds the file is opened, not the file.
  EXPECT_EQ(ShellOpenArguments("/data/presets/p.xml", "explorer.exe"), (V{"xdg-open", "/data/presets"}));
  EXPECT_EQ(ShellOpenArguments("", nullptr), V{});
  EXPECT_EQ(ShellOpenArguments("doc.pdf", "evince"), (V{"evince", "doc.pdf"}));
  // A path that looks like an option stays a path for the program.
  EXPECT_EQ(ShellOpenArguments("--help", nullptr), (V{"xdg-open", "./--help"}));
  EXPECT_EQ(ShellOpenArguments("-e x.pdf", "evince"), (V{"evince", "./-e x.pdf"}));
  EXPECT_EQ(ShellOpenArguments("--manual/p.xml", "explorer.exe"), (V{"xdg-open", "./--manual"}));
  EXPECT_FALSE(ShellOpen(nullptr, nullptr));
}

namespace {
std::string Applied(void (*op)(Wicker::Core::CCharString&), const char* in) {
  Wicker::Core::CCharString path(in);
  op(path);
  return path.CStr();
}
std::string Take(char* text) {
  // Takes ownership of the array; the returned string is copied from it before hold frees it.
  std::unique_ptr<char[]> hold(text);
  return text;
}
} // namespace

TEST(PathFunctions, NormalizeAndParentTables) {
  struct Case {
    const char* in;
    const char* normal;
    const char* parent;
  };
  // A ".." cancels the component before it; with none left it stays, so "a\..\..\b" becomes
  // "..\b". The parent drops the last component, but where there is none before it, or it is
  // itself "..", a ".." is added instead: "name" gives "name\..".
  const Case cases[] = {
      {"C:/x/y/../z/", "C:\\x\\z", "C:\\x"},
      {"a\\..\\..\\b", "..\\b", ".."},
      {"C:\\", "C:", "C:\\.."},
      {"\\\\server\\share\\", "\\\\server\\share", "\\\\server"},
      {".\\.\\", "", ".."},
      {"a\\\\b", "a\\b", "a"},
      {"name", "name", "name\\.."},
      {"\\top", "\\top", "\\"},
      {"/home/u/../v/skin.xml", "\\home\\v\\skin.xml", "\\home\\v"},
      {"..\\..", "..\\..", "..\\..\\.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Applied(NormalizePath, c.in), c.normal);
    EXPECT_EQ(Applied(ToParentFolder, c.in), c.parent);
  }
}

TEST(PathFunctions, AbsoluteRelativeAndParts) {
  struct Case {
    const char* path;
    bool absolute;
  };
  // A root alone does not count as absolute; something must follow it. So "C:\" fails and "C:\a"
  // passes.
  const Case cases[] = {{"C:", false}, {"C:\\", false}, {"C:\\a", true}, {"\\\\", false},
                        {"\\\\s", true}, {"/home", true}, {"a\\b", false}, {"", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;

  Wicker::Core::CCharString path("skins\\a.xml");
  // The base is normalised before joining, so its forward slashes and trailing slash vanish. The
  // result says whether the path was changed: the second call finds it already absolute and
  // returns false.
  EXPECT_TRUE(MakeAbsolutePath(path, "C:/Data/"));
  EXPECT_STREQ(path.CStr(), "C:\\Data\\skins\\a.xml");
  EXPECT_FALSE(MakeAbsolutePath(path, "D:\\"));
  EXPECT_TRUE(MakeRelativePath(path, "C:\\Data"));
  EXPECT_STREQ(path.CStr(), "skins\\a.xml");
  Wicker::Core::CCharString other("C:\\Data\\x");
  EXPECT_FALSE(MakeRelativePath(other, "c:\\data")); // case matters here
  EXPECT_FALSE(MakeRelativePath(other, "C:\\Elsewhere"));
  // Both refusals must leave the path as it was.
  EXPECT_STREQ(other.CStr(), "C:\\Data\\x");

  // The last dot of the whole string counts, even when it stands in a folder name.
  EXPECT_EQ(Take(GetFileExtension("C:\\my.skins\\file")), ".skins\\file");
  EXPECT_EQ(Take(GetFileExtension("a\\b.tar.gz")), ".gz");
  EXPECT_EQ(Take(GetFileNameWithoutExtension("C:\\p\\preset.xml")), "preset");
  // The folder keeps its trailing separator, so folder and file name can be joined again as they
  // are.
  EXPECT_EQ(Take(GetFolderPart("C:\\p\\preset.xml")), "C:\\p\\");
  EXPECT_EQ(Take(GetFolderPart("preset.xml")), "");
  Wicker::Core::CCharString name("p.xml");
  // From here each step works on the result of the one before.
  InsertBeforeExtension(name, "-1");
  EXPECT_STREQ(name.CStr(), "p-1.xml");
  AppendPathComponent(name, "x");
  EXPECT_STREQ(name.CStr(), "p-1.xml\\x");
  EXPECT_EQ(ToForwardSlashes(name), 1);
  EXPECT_STREQ(name.CStr(), "p-1.xml/x");
}
