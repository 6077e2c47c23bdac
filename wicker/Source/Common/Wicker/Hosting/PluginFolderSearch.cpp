#include "Wicker/Hosting/PluginFolderSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Wicker::Audio::PluginHost {

namespace fs = std::filesystem;

namespace {

using Take = std::function<bool(const std::string&)>;

/// Depth-first in name order; directory links are not entered.
std::string SearchTree(const fs::path& folder, const std::string& name, EPluginEntryKind kind, const Take& take,
                       int depth) {
  // A bound on nesting as well: bind mounts can loop without any link.
  if (depth > 64)
    return {};
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const auto& entry : entries) {
    const bool named = entry.path().filename() == name;
    if (entry.is_symlink(error)) {
      // A link is taken only to a regular file: a linked folder is neither
      // entered nor taken as a bundle.
      if (named && entry.is_regular_file(error) && take(entry.path().string()))
        return entry.path().string();
      continue;
    }
    if (entry.is_directory(error)) {
      if (named && kind == EPluginEntryKind::Bundle) {
        // A bundle passed over is not searched inside either.
        if (take(entry.path().string()))
          return entry.path().string();
        continue;
      }
      std::string found = SearchTree(entry.path(), name, kind, take, depth + 1);
      if (!found.empty())
        return found;
    } else if (named && entry.is_regular_file(error) && take(entry.path().string())) {
      return entry.path().string();
    }
  }
  return {};
}

} // namespace

std::string FindPluginEntryInFolders(const std::string& name, const std::vector<std::string>& folders,
                                     EPluginEntryKind kind) {
  return FindPluginEntryInFolders(name, folders, kind, [](const std::string&) { return true; });
}

std::string FindPluginEntryInFolders(const std::string& name, const std::vector<std::string>& folders,
                                     EPluginEntryKind kind, const Take& take) {
  for (const std::string& folder : folders) {
    std::string found = SearchTree(fs::path(folder), name, kind, take, 0);
    if (!found.empty())
      return found;
  }
  return {};
}

bool IsInsidePluginFolders(const std::string& path, const std::vector<std::string>& folders) {
  const fs::path given(path);
  const fs::path name = given.filename();
  if (name.empty() || name == "." || name == "..")
    return false;
  std::error_code error;
  // The folder part as the system walks it (links and ".." in its order).
  const fs::path parent = fs::weakly_canonical(given.parent_path(), error);
  if (error)
    return false;
  if (fs::is_symlink(fs::symlink_status(given, error))) {
    // canonical fails on a loop or a dangling link.
    const fs::path target = fs::canonical(given, error);
    if (error || !fs::is_regular_file(target, error))
      return false;
  }
  const fs::path real = parent / name;
  for (const std::string& folder : folders) {
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error || base.empty())
      continue;
    const fs::path below = real.lexically_relative(base);
    if (!below.empty() && *below.begin() != ".." && below != ".")
      return true;
  }
  return false;
}

} // namespace Wicker::Audio::PluginHost
