// The plug-in folder search: files or bundle folders by name, folder by
// folder, depth-first in name order, never through a linked folder; and
// the check that a path lies below the folders.
#include "Wicker/Hosting/PluginFolderSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace Wicker::Audio::PluginHost {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first, since opening a stream does not. The temporary stream
// closes at the end of the statement, so the file is on disk before a search starts.
void MakeFile(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

TEST(PluginFolderSearch, FindsByKindInNameOrderWithoutEnteringLinkedFolders) {
  lmx::test::TempFolder temp("plugin-search");
  const fs::path root = temp.subdir("plugins");
  const fs::path other = temp.subdir("other");
  const fs::path outside = temp.subdir("outside");
  MakeFile(outside / "Only.so");
  fs::create_directories(outside / "Linked.vst3" / "Contents");
  // Sorts before the other entries, so a search that entered linked folders would reach Only.so
  // and Linked.vst3 through it.
  fs::create_directory_symlink(outside, root / "A-Link");
  MakeFile(root / "B" / "Delay.so");
  MakeFile(root / "C" / "Delay.so");
  fs::create_directories(root / "B" / "Deep" / "Gain.vst3" / "Contents");
  MakeFile(root / "C" / "Gain.vst3");
  // A link to a file does count as a file, and the result is the link's own path, not its target.
  // The link to a bundle folder made next is not accepted as a bundle.
  fs::create_symlink(outside / "Only.so", root / "D-Only.so");
  fs::create_directory_symlink(outside / "Linked.vst3", root / "E-Linked.vst3");
  MakeFile(other / "Tail.so");

  // The order matters: the second folder is reached only when the first has no match, as with
  // Tail.so.
  const std::vector<std::string> folders = {root.string(), other.string()};
  struct SCase {
    const char* name;
    EPluginEntryKind kind;
    fs::path expected; // empty: none
  };
  const std::vector<SCase> cases = {
      {"Delay.so", EPluginEntryKind::File, root / "B" / "Delay.so"},
      {"Gain.vst3", EPluginEntryKind::Bundle, root / "B" / "Deep" / "Gain.vst3"},
      // A folder is no file: the plain file of that name comes later.
      {"Gain.vst3", EPluginEntryKind::File, root / "C" / "Gain.vst3"},
      {"Only.so", EPluginEntryKind::File, {}},
      {"D-Only.so", EPluginEntryKind::File, root / "D-Only.so"},
      {"Linked.vst3", EPluginEntryKind::Bundle, {}},
      {"E-Linked.vst3", EPluginEntryKind::Bundle, {}},
      {"Tail.so", EPluginEntryKind::File, other / "Tail.so"},
      {"None.so", EPluginEntryKind::Bundle, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty expected path becomes an empty string, which is what the search returns when
    // nothing matches.
    EXPECT_EQ(FindPluginEntryInFolders(c.name, folders, c.kind), c.expected.string());
  }
}

TEST(PluginFolderSearch, InsideMeansBelowAFolderOnceLinksAreResolved) {
  lmx::test::TempFolder temp("plugin-inside");
  const fs::path root = temp.subdir("plugins");
  const fs::path outside = temp.subdir("outside");
  fs::create_directory_symlink(outside, root / "Link");
  const std::vector<std::string> folders = {root.string()};
  // Neither Fx nor A.vst3 is created, so the check must also work for a path that does not exist.
  EXPECT_TRUE(IsInsidePluginFolders((root / "Fx" / "A.vst3").string(), folders));
  EXPECT_FALSE(IsInsidePluginFolders(root.string(), folders));
  // Begins with the folder's own text but resolves to the sibling "outside", so comparing prefixes
  // without resolving ".." would wrongly accept it.
  EXPECT_FALSE(IsInsidePluginFolders((root / ".." / "outside" / "A.vst3").string(), folders));
  EXPECT_FALSE(IsInsidePluginFolders((root / "Link" / "A.vst3").string(), folders));
  EXPECT_FALSE(IsInsidePluginFolders((outside / "A.vst3").string(), folders));
}

} // namespace
} // namespace Wicker::Audio::PluginHost
