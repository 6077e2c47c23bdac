/*
 * Edits path texts, finds or creates user folders and opens files through the desktop. The text
 * functions write backslashes, except ToForwardSlashes, and several first pass the path through
 * Normalized so that prefixes and parents can be found by plain string comparison. Edits of a
 * CCharString work on a std::string copy that is then assigned back. Functions returning char*
 * give a new array, never null, which the caller releases with delete[].
 */
#include "Wicker/System/PathFunctions.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include <platform/os/KnownFolders.h>
#include <platform/os/Process.h>
#include <platform/os/UserDirs.h>

namespace Wicker::System {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char* Duplicate(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The name is returned whether or not the folder could be created; an empty name passes through
// untouched.
std::string Created(std::string folder) {
  if (!folder.empty())
    CreateFolderRecursive(folder.c_str());
  return folder;
}

} // namespace

char* GetLastPathComponent(const char* path) {
  if (path == nullptr)
    return Duplicate("");
  std::size_t end = std::strlen(path);
  // Trailing separators are skipped first, so "a/b\\" gives "b" rather than an empty name. A path
  // of separators alone gives an empty string.
  while (end > 0 && IsSeparator(path[end - 1]))
    --end;
  std::size_t start = end;
  while (start > 0 && !IsSeparator(path[start - 1]))
    --start;
  return Duplicate(std::string(path + start, end - start));
}

std::string GetAppDataFolder() { return Created(platform::os::knownFolderPath(platform::os::KnownFolder::AppData)); }

std::string GetUserDocumentsFolder() {
  const platform::os::FolderInputs inputs = platform::os::currentFolderInputs();
  if (inputs.home.empty())
    return std::string();
  // The user's own setting wins; without one the folder is Documents under the home folder. With
  // no home known the result is empty and nothing is created.
  auto folder = platform::os::parseUserDir(inputs.userDirsText, "XDG_DOCUMENTS_DIR", inputs.home);
  return Created(folder ? *folder : inputs.home + "/Documents");
}

bool CreateFolderRecursive(const char* path) {
  if (path == nullptr || *path == 0)
    return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the result. The error_code overloads keep both calls from throwing.
  return std::filesystem::is_directory(path, error);
}

namespace {

// A relative path that begins with "-" would be read as an option by the
// opener or the application; "./" keeps it the same file.
std::string AsPathArgument(std::string path) {
  return !path.empty() && path[0] == '-' ? "./" + path : path;
}

} // namespace

// An empty list means there is nothing to open. "/a/b.txt" with "explorer.exe" becomes xdg-open on
// "/a", and a bare "b.txt" opens the current folder.
std::vector<std::string> ShellOpenArguments(const char* path, const char* application) {
  const std::string target = AsPathArgument(path != nullptr ? path : "");
  const std::string app = application != nullptr ? application : "";
  if (app.empty()) {
    if (target.empty())
      return {};
    return {"xdg-open", target};
  }
  if (app == "explorer.exe") {
    // Revealing a file: the file manager opens its folder.
    if (target.empty())
      return {"xdg-open", "."};
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    return {"xdg-open", folder.empty() ? std::string(".") : AsPathArgument(folder.string())};
  }
  if (target.empty())
    return {app};
  return {app, target};
}

// True means the opener was started, not that it managed to open the file.
bool ShellOpen(const char* path, const char* application) {
  const std::vector<std::string> arguments = ShellOpenArguments(path, application);
  if (arguments.empty())
    return false;
  auto process = std::make_unique<platform::os::Process>();
  platform::os::ProcessOptions options;
  options.argv = arguments;
  if (process->start(options) != 0)
    return false;
  // The opener may outlive this call; its own thread reaps it so that no
  // zombie is left and the caller (a GUI thread) does not wait.
  std::thread([child = std::move(process)]() mutable { child->wait(); }).detach();
  return true;
}

} // namespace Wicker::System

namespace Wicker::System {

namespace {

std::string Text(const Core::CCharString& path) { return path.CStr(); }

// Keeps empty parts: "\\a" gives an empty part and "a", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\\', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return parts;
    start = end + 1;
  }
}

// Turns slashes into backslashes, drops trailing ones and resolves "." and "..": "a/b/../c"
// becomes "a\\c". A ".." with no name left to cancel stays, so "a\\..\\..\\b" becomes "..\\b".
std::string Normalized(std::string p) {
  for (char& c : p)
    if (c == '/')
      c = '\\';
  while (!p.empty() && p.back() == '\\')
    p.pop_back();
  // Without a dot or a doubled separator there is nothing to collapse.
  if (p.find('.') == std::string::npos && p.find("\\\\") == std::string::npos)
    return p;
  // Remembered here because splitting turns the two leading separators into empty parts, which the
  // join drops.
  const bool unc = p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
  std::vector<std::string> parts = Split(p);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] != "..")
      continue;
    // Searches back for the nearest name still standing. An earlier ".." that stayed ends the
    // search, since two of them cannot cancel each other.
    for (std::size_t j = i; j-- > 0;) {
      if (parts[j] == "..")
        break;
      // A pair is consumed by emptying both parts, which both loops skip
      // as they skip "." (assigning "." here makes GCC 12 warn of an
      // overlapping copy, -Wrestrict, a false alarm).
      if (parts[j] != "." && !parts[j].empty()) {
        parts[j].clear();
        parts[i].clear();
        break;
      }
    }
  }
  std::string out = unc ? "\\\\" : "";
  bool first = true;
  for (const std::string& part : parts) {
    if (part.empty() || part == ".")
      continue;
    if (!first)
      out += '\\';
    out += part;
    first = false;
  }
  // A path that was absolute from one separator stays so (here the root).
  if (!unc && !p.empty() && p[0] == '\\' && (out.empty() || out[0] != '\\'))
    out.insert(out.begin(), '\\');
  return out;
}

} // namespace

void NormalizePath(Core::CCharString& path) { path = Normalized(Text(path)).c_str(); }

int ToForwardSlashes(Core::CCharString& path) {
  std::string p = Text(path);
  int count = 0;
  for (char& c : p)
    if (c == '\\') {
      c = '/';
      ++count;
    }
  path = p.c_str();
  return count;
}

void AppendPathComponent(Core::CCharString& path, const char* name) {
  std::string p = Text(path);
  // An empty path gets no separator, so the result is the name alone and not a path from the root.
  if (!p.empty() && p.back() != '\\')
    p += '\\';
  p += name != nullptr ? name : "";
  path = p.c_str();
}

void EnsureTrailingSeparator(Core::CCharString& path) {
  std::string p = Text(path);
  if (!p.empty() && p.back() != '\\')
    path = (p + '\\').c_str();
}

void RemoveTrailingSeparators(Core::CCharString& path) {
  std::string p = Text(path);
  while (!p.empty() && p.back() == '\\')
    p.pop_back();
  path = p.c_str();
}

// Each form needs something after its prefix: "C:\\a", "\\a" and "\\\\s" count as absolute, while
// "C:\\" and a lone separator do not.
bool IsAbsolutePath(const char* path) {
  if (path == nullptr)
    return false;
  const std::size_t n = std::strlen(path);
  if (n > 2 && path[0] == '\\' && path[1] == '\\')
    return true;
  if (n > 3 && path[1] == ':' && path[2] == '\\')
    return true;
  return n > 1 && IsSeparator(path[0]) && !IsSeparator(path[1]);
}

// False means the path was absolute already and is unchanged. The joined path is not normalized:
// "..\\a" on "C:\\x" gives "C:\\x\\..\\a".
bool MakeAbsolutePath(Core::CCharString& path, const char* base) {
  if (IsAbsolutePath(path.CStr()))
    return false;
  std::string b = Normalized(base != nullptr ? base : "");
  if (!b.empty() && b.back() != '\\')
    b += '\\';
  path = (b + Text(path)).c_str();
  return true;
}

bool MakeRelativePath(Core::CCharString& path, const char* base) {
  const std::string p = Normalized(Text(path));
  // The path is left normalized even when the function returns false.
  path = p.c_str();
  if (base == nullptr || *base == 0)
    return false;
  std::string b = Normalized(base);
  // The closing separator makes the match end at a whole name; without it "C:\\ab" would count as
  // lying under "C:\\a". The base folder itself does not match either. The comparison is
  // case-sensitive.
  if (!b.empty() && b.back() != '\\')
    b += '\\';
  if (b.size() > p.size() || p.compare(0, b.size(), b) != 0)
    return false;
  path = p.substr(b.size()).c_str();
  return true;
}

void ToParentFolder(Core::CCharString& path) {
  std::string p = Normalized(Text(path));
  const std::size_t last = p.rfind('\\');
  // A single name, or a path already going up: the parent is one more "..".
  if (last == std::string::npos || p.substr(last + 1) == "..") {
    p += p.empty() ? ".." : "\\..";
    path = p.c_str();
    return;
  }
  // For "\\a" the separator is the root and is kept; "C:\\a\\b" is cut to "C:\\a".
  p.resize(last == 0 ? 1 : last);
  path = p.c_str();
}

void InsertBeforeExtension(Core::CCharString& path, const char* text) {
  std::string p = Text(path);
  // The last dot counts: "a.tar.gz" with "_1" becomes "a.tar_1.gz". A path without a dot is left
  // alone.
  const std::size_t dot = p.rfind('.');
  if (dot == std::string::npos)
    return;
  p.insert(dot, text != nullptr ? text : "");
  path = p.c_str();
}

char* GetFileExtension(const char* path) {
  const std::string p = path != nullptr ? path : "";
  const std::size_t dot = p.rfind('.');
  // The dot belongs to the result: "a.wav" gives ".wav".
  return Duplicate(dot == std::string::npos ? std::string() : p.substr(dot));
}

char* GetFileNameWithoutExtension(const char* path) {
  // The folders are removed first, so a dot in a folder name does not cut the path: "a.b\\c" gives
  // "c". A name whose only dot comes first gives an empty string.
  std::unique_ptr<char[]> last(GetLastPathComponent(path));
  std::string name = last.get();
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    name.resize(dot);
  return Duplicate(name);
}

char* GetFolderPart(const char* path) {
  const std::string p = path != nullptr ? path : "";
  const std::size_t last = p.rfind('\\');
  // The separator is kept, so the file name can be appended directly: "C:\\a\\b.wav" gives
  // "C:\\a\\".
  return Duplicate(last == std::string::npos ? std::string() : p.substr(0, last + 1));
}

} // namespace Wicker::System
