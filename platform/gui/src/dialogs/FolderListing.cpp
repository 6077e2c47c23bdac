/*
 * Reads folders for the dialogs and does the path and name work around that. listFolder normalises
 * the path, filters while reading and sorts once at the end, folders first. The helpers that
 * split, join and normalise paths work on the text alone, so their results need not exist on disk.
 * No state is shared, so the functions can be called in any order.
 */
#include <platform/gui/dialogs/FolderListing.h>

#include <platform/gui/controls/Text.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace platform::gui::dialogs {
namespace {

// Folds ASCII letters only; bytes of multi-byte UTF-8 characters pass through unchanged, whatever
// the locale.
unsigned char folded(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool statIsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool nameBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = folded(static_cast<unsigned char>(a[i])), y = folded(static_cast<unsigned char>(b[i]));
    if (x != y)
      return x < y;
  }
  if (a.size() != b.size())
    return a.size() < b.size();
  return a < b; // same without case: the bytes decide, so the order is total
}

FolderListing listFolder(std::string_view folder, const ListingOptions& options) {
  FolderListing out;
  out.folder = normalPath(folder);
  if (out.folder.empty()) {
    out.failed = true;
    return out;
  }
  DIR* dir = ::opendir(out.folder.c_str());
  if (!dir) {
    out.failed = true;
    return out;
  }
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == ".." || name.empty())
      continue;
    if (!options.showHidden && name.front() == '.')
      continue;
    bool folderEntry = false;
    // Some file systems leave d_type unknown, and a link's own type says nothing about its target,
    // so only these two cases pay for a stat, which follows the link.
    if (e->d_type == DT_DIR)
      folderEntry = true;
    else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
      folderEntry = statIsFolder(joinPath(out.folder, name));
    if (options.foldersOnly && !folderEntry)
      continue;
    // Tested after the filters, so truncated is set only when one more acceptable entry exists.
    // What is kept is the first in readdir order, not the first by name, since sorting comes
    // later.
    if (out.entries.size() >= options.limit) {
      out.truncated = true;
      break;
    }
    out.entries.push_back({std::string(name), folderEntry});
  }
  ::closedir(dir);
  std::sort(out.entries.begin(), out.entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    if (a.isFolder != b.isFolder)
      return a.isFolder;
    return nameBefore(a.name, b.name);
  });
  return out;
}

std::string displayName(std::string_view name) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(name.size());
  // Neighbouring offsets bound each character, so the list must end with the size of the name for
  // the last character to be shown.
  const std::vector<std::size_t> starts = controls::characterStarts(name);
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const std::string_view ch = name.substr(starts[i], starts[i + 1] - starts[i]);
    const auto first = static_cast<unsigned char>(ch.front());
    const bool invalid = ch.size() == 1 && first >= 0x80;
    if (ch == "\n") {
      out += "\\n";
    } else if (ch == "\t") {
      out += "\\t";
    } else if (ch == "\\") {
      out += "\\\\";
    } else if (invalid || first < 0x20 || first == 0x7F || ch == "\xC2\x85") {
      // Byte 0x1B becomes \x1b; the two-byte control character U+0085 becomes \xc2\x85.
      for (char c : ch) {
        out += "\\x";
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 0xF];
      }
    } else {
      out += ch;
    }
  }
  return out;
}

// Works on the text alone: "/a/./b//../c" stacks a and b, lets ".." remove b, then adds c, giving
// "/a/c". Empty input stays empty, while "a/.." becomes ".".
std::string normalPath(std::string_view path) {
  if (path.empty())
    return {};
  const bool absolute = path.front() == '/';
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos)
      end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // A relative path keeps leading ".." parts, as nothing is there to remove; an absolute one
      // drops them, so "/.." is "/".
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Built once with its final text: assigning "." to the emptied string made
  // GCC's optimizer see an overlapping copy (-Wrestrict) that never happens.
  if (parts.empty())
    return absolute ? "/" : ".";
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      out += '/';
    out += parts[i];
  }
  return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  if (!name.empty() && name.front() == '/')
    return std::string(name);
  if (folder.empty())
    return std::string(name);
  std::string out(folder);
  if (out.back() != '/')
    out += '/';
  out += name;
  return out;
}

// Empty means there is no parent in the text: "a" and "." give "", "/a" gives "/", and the root is
// its own parent.
std::string parentFolder(std::string_view path) {
  std::string p = normalPath(path);
  if (p == "/" || p == ".")
    return p == "/" ? "/" : "";
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos)
    return "";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// Trailing slashes are dropped but the path is not normalised: "/a/b/" gives "b", "/a/.." gives
// "..".
std::string lastPart(std::string_view path) {
  while (path.size() > 1 && path.back() == '/')
    path.remove_suffix(1);
  if (path == "/")
    return "/";
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isFolder(const std::string& path) {
  return !path.empty() && statIsFolder(path);
}

// lstat looks at the entry itself, so a dangling link exists here although isFolder rejects it.
bool exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/' && isFolder(home))
    return normalPath(home);
  return "/";
}

bool matchesPattern(std::string_view pattern, std::string_view name) {
  // Handled apart because fnmatch would make "*.*" demand a dot and, with FNM_PERIOD, keep "*"
  // from matching hidden names.
  if (pattern.empty() || pattern == "*" || pattern == "*.*")
    return true;
  // fnmatch reads NUL-terminated strings; a name with a NUL cannot come
  // from a folder, a pattern with one is cut there.
  const std::string p(pattern.substr(0, pattern.find('\0')));
  const std::string n(name.substr(0, name.find('\0')));
  return ::fnmatch(p.c_str(), n.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

} // namespace platform::gui::dialogs
