#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Wicker/Containers/IConstValueIterator.h"

namespace Wicker::System {

/// The entries of one folder in the file system's order, "." and ".."
/// first. A folder that cannot be listed is at its end after First. Paths
/// may use "\\" or "/". Blocks on the file system.
class CDirectoryWalker : public Containers::IConstValueIterator<const char*> {
public:
  explicit CDirectoryWalker(const char* folder);
  bool IsEnd() const override { return mCurrent >= mEntries.size(); }
  void SetEnd() override { mCurrent = mEntries.size(); }
  /// Lists the folder again.
  void First() override;
  void Next() override {
    if (mCurrent < mEntries.size())
      ++mCurrent;
  }
  /// The entry's name; "" at the end.
  const char* GetValue() const override { return IsEnd() ? "" : mEntries[mCurrent].name.c_str(); }
  bool IsFolder() const { return !IsEnd() && mEntries[mCurrent].folder; }

protected:
  struct SEntry {
    std::string name;
    bool folder;
  };
  std::filesystem::path mFolder;
  std::vector<SEntry> mEntries;
  std::size_t mCurrent = 0;
};

/// The same entries sorted (stable): mode 1 by base name (the part before
/// the last "."; "ab.txt" before "abc.txt"), any other mode by whole name.
class CSortedDirectoryWalker : public CDirectoryWalker {
public:
  CSortedDirectoryWalker(const char* folder, int mode) : CDirectoryWalker(folder), mMode(mode) {}
  void First() override;

private:
  int mMode;
};

/// Depth-first search of a file name (exact) below folder, without
/// following links to folders (no loops). The full path ("/"-joined) or "".
std::string FindFileRecursive(const char* folder, const char* fileName);

} // namespace Wicker::System
