/*
 * Reads a whole folder into a list of names and kinds, then walks that list, so stepping and
 * sorting need no further file system calls. A walker stands at its end until First is called, and
 * each First replaces the list. The recursive search runs one walker per folder level.
 */
#include "Wicker/System/CDirectoryWalker.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace Wicker::System {

namespace {

std::filesystem::path FromFrameworkPath(const char* folder) {
  std::string p = folder != nullptr ? folder : "";
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

bool ByBaseName(const std::string& a, const std::string& b) {
  const std::size_t p = a.rfind('.');
  const std::size_t q = b.rfind('.');
  // One name without a dot is enough for both to be compared whole.
  if (p == std::string::npos || q == std::string::npos)
    return std::strcmp(a.c_str(), b.c_str()) < 0;
  const int c = std::memcmp(a.data(), b.data(), std::min(p, q));
  return c < 0 || (c == 0 && p < q);
}

} // namespace

CDirectoryWalker::CDirectoryWalker(const char* folder) : mFolder(FromFrameworkPath(folder)) {
  mCurrent = mEntries.size();
}

void CDirectoryWalker::First() {
  mEntries.clear();
  mCurrent = 0;
  std::error_code error;
  std::filesystem::directory_iterator it(mFolder, error);
  if (error)
    return;
  mEntries.push_back({".", true});
  mEntries.push_back({"..", true});
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error)
      break;
    std::error_code kind;
    // A kind that can't be read counts as no folder instead of throwing. The test follows links,
    // so a link to a folder is marked as a folder.
    mEntries.push_back({it->path().filename().string(), it->is_directory(kind)});
  }
}

void CSortedDirectoryWalker::First() {
  CDirectoryWalker::First();
  const int mode = mMode;
  // "." and ".." are sorted with the rest, so by whole name "!a" comes before them.
  std::stable_sort(mEntries.begin(), mEntries.end(), [mode](const SEntry& a, const SEntry& b) {
    return mode == 1 ? ByBaseName(a.name, b.name) : std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  mCurrent = 0;
}

std::string FindFileRecursive(const char* folder, const char* fileName) {
  if (fileName == nullptr || *fileName == 0)
    return std::string();
  const std::filesystem::path root = FromFrameworkPath(folder);
  CDirectoryWalker walker(root.string().c_str());
  for (walker.First(); !walker.IsEnd(); walker.Next()) {
    const std::string name = walker.GetValue();
    if (name == "." || name == "..")
      continue;
    const std::filesystem::path entry = root / name;
    std::error_code error;
    // A link to a folder takes the other branch and can match by its own name; a real folder is
    // only searched, not matched.
    if (walker.IsFolder() && !std::filesystem::is_symlink(entry, error)) {
      std::string found = FindFileRecursive(entry.string().c_str(), fileName);
      if (!found.empty())
        return found;
    } else if (name == fileName) {
      return entry.string();
    }
  }
  return std::string();
}

} // namespace Wicker::System
