// The folder reader of the file dialogs: what it lists of links, loops,
// hidden entries, folders-only requests and more entries than its limit.
#include <TempFolder.h>
#include <platform/gui/dialogs/FolderListing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gui::dialogs {
namespace {

// Keeps the listing's order and marks folders with a slash.
std::vector<std::string> names(const FolderListing& l) {
  std::vector<std::string> out;
  for (const FolderEntry& e : l.entries)
    out.push_back(e.name + (e.isFolder ? "/" : ""));
  return out;
}

TEST(FolderListing, LinksCountAsWhatTheyReachAndLoopsAndBrokenLinksAsFiles) {
  lmx::test::TempFolder t("listing");
  ::mkdir(t.file("real").c_str(), 0700);
  std::ofstream(t.file("file.txt")) << "x";
  std::ofstream(t.file(".secret")) << "x";
  // The targets are relative, so they are resolved from the folder that holds the link. "loop"
  // points at itself and can never be resolved.
  ASSERT_EQ(::symlink("real", t.file("to-folder").c_str()), 0);
  ASSERT_EQ(::symlink("loop", t.file("loop").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", t.file("broken").c_str()), 0);
  struct Case {
    // In order: show hidden entries, folders only, and the largest number of entries.
    ListingOptions options;
    std::vector<std::string> expected;
    bool truncated;
  } cases[] = {
      {{}, {"real/", "to-folder/", "broken", "file.txt", "loop"}, false},
      {{true, false, 100000}, {"real/", "to-folder/", ".secret", "broken", "file.txt", "loop"}, false},
      {{false, true, 100000}, {"real/", "to-folder/"}, false},
      {{false, false, 2}, {}, true}, // two of the five, whichever the folder gives first
  };
  for (const Case& c : cases) {
    // The slash added here must be gone from the folder that is reported back.
    const FolderListing l = listFolder(t.path() + "/", c.options);
    EXPECT_FALSE(l.failed);
    EXPECT_EQ(l.folder, t.path());
    EXPECT_EQ(l.truncated, c.truncated);
    // Which two entries come first depends on the file system, so just their number is compared.
    if (c.truncated)
      EXPECT_EQ(l.entries.size(), 2u);
    else
      EXPECT_EQ(names(l), c.expected);
  }
}

TEST(FolderListing, MissingAndEmptyFoldersFailWithoutEntries) {
  // None of these may fall back to some other folder.
  for (const char* path : {"", "/no/such/folder/anywhere", "relative-missing"}) {
    const FolderListing l = listFolder(path);
    EXPECT_TRUE(l.failed) << path;
    EXPECT_TRUE(l.entries.empty());
  }
}

TEST(FolderListing, NamesSortWithoutCaseThenByBytesAndShowEscaped) {
  std::vector<std::string> v = {"b", "B", "a10", "A2", "\xFF", "_x", "a"};
  std::sort(v.begin(), v.end(), nameBefore);
  // '_' comes before 'a' but after 'A' in ASCII, so its place shows that names are compared in
  // lower case. "a10" precedes "A2" because digits are compared one by one, not as numbers, and
  // the tie between "B" and "b" is settled by their bytes.
  EXPECT_EQ(v, (std::vector<std::string>{"_x", "a", "a10", "A2", "B", "b", "\xFF"}));
  EXPECT_EQ(displayName("plain \xC3\xA9t\xC3\xA9"), "plain \xC3\xA9t\xC3\xA9");
  // The backslash itself is doubled, so an escape cannot be confused with the same characters in a
  // name.
  EXPECT_EQ(displayName("tab\there\\\x01\x7F"), "tab\\there\\\\\\x01\\x7f");
  EXPECT_EQ(displayName("\xED\xA0\x80"), "\\xed\\xa0\\x80"); // a surrogate is not UTF-8
}

TEST(FolderListing, PatternsMatchWithoutCaseAndEmptyOnesMatchAll) {
  struct Case {
    const char* pattern;
    const char* name;
    // An unclosed bracket does not match even its own text, "*.*" does not insist on a dot, and
    // "*.txt" wants something before the dot.
    bool matches;
  } cases[] = {{"*.wav", "a.WAV", true}, {"*.wav", "a.wave", false}, {"", "x", true},        {"*.*", "noext", true},
               {"t?ke", "Take", true},   {"[a-", "[a-", false},      {"*", ".hidden", true}, {"*.txt", ".txt", false}};
  for (const Case& c : cases)
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

} // namespace
} // namespace platform::gui::dialogs
