#include "Wicker/System/CDirectoryWalker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Wicker::System;

namespace {
struct CFolder {
  std::filesystem::path path = std::filesystem::current_path() / "walker-scratch";
  CFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "sub" / "deeper");
    for (const char* name : {"a.txt", "b", "a b.txt"})
      std::ofstream(path / name) << "x";
    std::ofstream(path / "sub" / "deeper" / "target.xml") << "x";
    // A link back to the top must not make the search loop.
    std::filesystem::create_directory_symlink(path, path / "sub" / "loop");
  }
  ~CFolder() { std::filesystem::remove_all(path); }
};

std::vector<std::string> List(CDirectoryWalker& walker) {
  std::vector<std::string> names;
  for (walker.First(); !walker.IsEnd(); walker.Next())
    names.emplace_back(walker.GetValue());
  return names;
}
} // namespace

TEST(CDirectoryWalker, SortedModes) {
  CFolder folder;
  CSortedDirectoryWalker byBase(folder.path.string().c_str(), 1);
  EXPECT_EQ(List(byBase), (std::vector<std::string>{".", "..", "a.txt", "a b.txt", "b", "sub"}));
  CSortedDirectoryWalker byName(folder.path.string().c_str(), 0);
  EXPECT_EQ(List(byName), (std::vector<std::string>{".", "..", "a b.txt", "a.txt", "b", "sub"}));
  CDirectoryWalker missing((folder.path / "absent").string().c_str());
  missing.First();
  EXPECT_TRUE(missing.IsEnd());
}

TEST(CDirectoryWalker, FindFileRecursiveSkipsLinkedFolders) {
  CFolder folder;
  EXPECT_EQ(FindFileRecursive(folder.path.string().c_str(), "target.xml"),
            (folder.path / "sub" / "deeper" / "target.xml").string());
  EXPECT_EQ(FindFileRecursive(folder.path.string().c_str(), "none.xml"), "");
}
