// Files of the skin parser: reading a file in place, includes, the
// existence cache with the allowed folders, and file attributes.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <platform/os/File.h>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/AppEngine/SkinPaths.h"

namespace Wicker::AppEngine {

namespace {
/// The path with every link and "." or ".." resolved; empty when it does
/// not exist.
std::string ResolveLinks(const std::string& path) {
  // With the error code overload, canonical reports trouble instead of throwing. Any failure, such
  // as a link loop or a folder that may not be searched, therefore comes back as the empty string,
  // which callers treat as "not there".
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  return error ? std::string() : resolved.string();
}

// Copies the terminator too and allocates with new[], so the result fits both the
// unique_ptr<char[]> holders here and callers that delete[] it.
char* Duplicate(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// TooLarge is kept apart from Failed because ParseFileContent stops the whole parse for the first
// but only logs the second.
enum class EReadResult { Read, TooLarge, Failed };

/// The whole file, refusing more than the bound (checked while reading too,
/// as the file may grow meanwhile).
EReadResult ReadWholeFile(const std::string& path, std::string& content) {
  platform::os::File file;
  if (file.open(path, platform::os::File::Mode::ReadRegular) != 0)
    return EReadResult::Failed;
  std::uint64_t size = 0;
  if (file.getSize(size) != 0)
    return EReadResult::Failed;
  // Tested before the reserve below, so a huge file never causes a huge allocation. A file of
  // exactly the bound is accepted.
  if (size > SkinLimits::kMaxFileSize)
    return EReadResult::TooLarge;
  content.clear();
  content.reserve(static_cast<std::size_t>(size));
  char buffer[16384];
  for (;;) {
    std::size_t done = 0;
    if (file.readSome(buffer, sizeof buffer, done) != 0)
      return EReadResult::Failed;
    if (done == 0)
      return EReadResult::Read;
    // Tested before appending, so content never grows past the bound whatever size was reported at
    // the start.
    if (content.size() + done > SkinLimits::kMaxFileSize)
      return EReadResult::TooLarge;
    content.append(buffer, done);
  }
}
} // namespace

// Works on a copy, so mCurrentFile keeps its own form. Must be called after every change of
// mCurrentFile, or _FILE_ and _DIR_ would still describe the previous file.
void CSkinParser::SetFileVariables() {
  std::string file(mCurrentFile.CStr());
  for (char& c : file)
    if (c == '\\')
      c = '/';
  mVariables.SetAttribute("_FILE_", file.c_str());
  mVariables.SetAttribute("_DIR_", SkinPaths::FolderOf(file).c_str());
}

// Re-entered through OnInclude and OnIncludeOnce while ReadText runs, so the state it changes is
// put back before it returns. A null path becomes the empty one, which IsExistingFile refuses, and
// ends as a logged error.
bool CSkinParser::ParseFileContent(const char* path) {
  const Core::CCharString savedFile = mCurrentFile;
  const std::string normal = SkinPaths::Normalize(path != nullptr ? path : "");
  mCurrentFile = normal.c_str();
  SetFileVariables();
  bool result = false;
  if (!IsExistingFile(normal.c_str())) {
    Log(Core::IMessageLog::kError, normal + ": file does not exist");
  } else {
    // IsExistingFile has just answered true for this same key, so the entry is present and its
    // resolved path is not empty.
    const std::string& resolved = mFileCache[Core::CCharString(normal.c_str())].resolved;
    std::string content;
    // Compares resolved paths, so a file reached again through a link is still recognised. If a
    // includes b and b includes a, the list holds a and b when a turns up again, and the parse
    // stops. Including a file twice in a row is fine, as it leaves the list after each read.
    if (std::find(mFilesBeingRead.begin(), mFilesBeingRead.end(), resolved) != mFilesBeingRead.end()) {
      StopReading(normal + SkinLimits::kIncludesItself);
    } else if (static_cast<int>(mFilesBeingRead.size()) >= SkinLimits::kMaxIncludeDepth) {
      // The outermost file counts as well: with a limit of 3, three files may be open at once and
      // the fourth stops the parse.
      StopReading(normal + SkinLimits::kIncludeTooDeep);
    } else {
      switch (ReadWholeFile(resolved, content)) {
      case EReadResult::TooLarge:
        StopReading(normal + SkinLimits::kFileTooLarge);
        break;
      case EReadResult::Failed:
        Log(Core::IMessageLog::kError, normal + ": file does not exist");
        break;
      case EReadResult::Read:
        mFilesBeingRead.push_back(resolved);
        result = ReadText(content.data(), content.size());
        mFilesBeingRead.pop_back();
        break;
      }
    }
  }
  // Reached on failure too, so the elements following an include see the including file's _FILE_
  // and _DIR_ again.
  mCurrentFile = savedFile;
  SetFileVariables();
  return result && !mStopped;
}

// An unresolvable folder is remembered as the empty string, which is why callers test for empty
// before comparing.
std::string CSkinParser::ResolvedFolder(const std::string& folder) {
  auto found = mResolvedFolders.find(folder);
  if (found == mResolvedFolders.end())
    found = mResolvedFolders.emplace(folder, ResolveLinks(folder)).first;
  return found->second;
}

bool CSkinParser::IsExistingFile(const char* path) {
  // A relative path is refused rather than looked up against the process's current folder.
  if (path == nullptr || *path == 0 || !SkinPaths::IsAbsolute(path))
    return false;
  const std::string normal = SkinPaths::Normalize(path);
  auto found = mFileCache.find(Core::CCharString(normal.c_str()));
  if (found == mFileCache.end()) {
    SFileCacheEntry entry;
    platform::os::FileStatus status;
    if (platform::os::statPath(normal, status) == 0 && status.exists && status.isRegular) {
      entry.resolved = ResolveLinks(normal);
      entry.exists = !entry.resolved.empty();
    }
    // Negative answers are kept as well, so a file created after the first lookup stays missing
    // for this parser.
    found = mFileCache.emplace(Core::CCharString(normal.c_str()), entry).first;
  }
  if (!found->second.exists)
    return false;
  // Inside the root folder or an allowed one, links resolved on both sides,
  // so neither "../" nor a link leads out.
  const std::string& resolved = found->second.resolved;
  // Only existence comes from the cache. The folder tests run on each call, because the root,
  // allowed and companion folders can change between calls.
  if (mRootFolder.GetLength() > 0) {
    const std::string root = ResolvedFolder(SkinPaths::Normalize(mRootFolder.CStr()));
    if (!root.empty() && SkinPaths::IsInside(resolved, root))
      return true;
  }
  for (const std::string& folder : mAllowedFolders) {
    const std::string allowed = ResolvedFolder(folder);
    if (!allowed.empty() && SkinPaths::IsInside(resolved, allowed))
      return true;
  }
  if (!mCompanionFolder.empty()) {
    const std::string companion = ResolvedFolder(mCompanionFolder);
    if (!companion.empty() && SkinPaths::IsInside(resolved, companion))
      return true;
  }
  return false;
}

std::string CSkinParser::LocateFile(const std::string& path) {
  if (mCompanionFolder.empty() || mRootFolder.GetLength() == 0 || IsExistingFile(path.c_str()))
    return path;
  const std::string there = SkinPaths::SamePlaceUnder(path, mRootFolder.CStr(), mCompanionFolder);
  return !there.empty() && IsExistingFile(there.c_str()) ? there : path;
}

// Null only when GetPathAttribute gives null; a path that comes back need not exist.
char* CSkinParser::LocatedPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) {
  std::unique_ptr<char[]> path(GetPathAttribute(attributes, name, mRootFolder.CStr()));
  if (!path || mCompanionFolder.empty())
    return path.release();
  return Duplicate(LocateFile(path.get()));
}

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes) {
  std::unique_ptr<char[]> path(LocatedPathAttribute(attributes, "file"));
  return ParseFileContent(path ? path.get() : "");
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes) {
  std::unique_ptr<char[]> path(LocatedPathAttribute(attributes, "file"));
  const std::string key = path ? path.get() : "";
  // The key goes in before the file is read, so a file that names itself here is skipped with true
  // instead of stopping the parse. A failed read leaves its key in as well.
  if (!mIncludeOnce.insert(key).second)
    return true;
  return ParseFileContent(key.c_str());
}

// With name "image", suffix "Hover" and fallback "_h", the attribute imageHover wins. Without it,
// image="a.png" gives a_h.png. Neither result is checked for existence.
char* CSkinParser::GetFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                    const char* suffix, const char* fallbackSuffix) {
  const std::string full = std::string(name != nullptr ? name : "") + (suffix != nullptr ? suffix : "");
  if (char* path = LocatedPathAttribute(attributes, full.c_str()))
    return path;
  if (fallbackSuffix == nullptr)
    return nullptr;
  std::unique_ptr<char[]> path(LocatedPathAttribute(attributes, name));
  if (!path)
    return nullptr;
  return Duplicate(SkinPaths::InsertBeforeExtension(path.get(), fallbackSuffix));
}

char* CSkinParser::FindExistingSplitFile(const Containers::IConstNamedAttributes& attributes,
                                         const std::vector<const char*>& parts) {
  // Goes from the longest attribute name to the shortest. For parts image, Hover, Big it tries
  // imageHoverBig as it stands, then imageHover with Big before the extension, then image with
  // HoverBig. Ending at 1 keeps the unsigned counter from wrapping, and an empty list gives null.
  for (std::size_t i = parts.size(); i >= 1; --i) {
    std::string name;
    for (std::size_t k = 0; k < i; ++k)
      name += parts[k] != nullptr ? parts[k] : "";
    std::unique_ptr<char[]> path(LocatedPathAttribute(attributes, name.c_str()));
    if (!path)
      continue;
    std::string rest;
    for (std::size_t k = i; k < parts.size(); ++k)
      rest += parts[k] != nullptr ? parts[k] : "";
    // Located a second time because the inserted text names a different file, which may exist only
    // under the companion folder.
    const std::string candidate = LocateFile(SkinPaths::InsertBeforeExtension(path.get(), rest));
    if (IsExistingFile(candidate.c_str()))
      return Duplicate(candidate);
  }
  return nullptr;
}

char* CSkinParser::FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                     const std::vector<const char*>& parts) {
  std::string full;
  for (const char* part : parts)
    full += part != nullptr ? part : "";
  // An attribute with the full name is taken even if its file is missing; only the split forms
  // below must exist.
  if (char* path = LocatedPathAttribute(attributes, full.c_str()))
    return path;
  // Drops parts from the end. For A, B, C the first round splits all three, the next only A and B,
  // the last takes A alone, so the most specific existing file wins.
  for (std::size_t k = parts.size(); k >= 1; --k)
    if (char* path = FindExistingSplitFile(attributes, std::vector<const char*>(parts.begin(), parts.begin() + k)))
      return path;
  return nullptr;
}

char* CSkinParser::FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes,
                                               const std::vector<const char*>& parts,
                                               const std::vector<const char*>& suffixes) {
  std::string full;
  for (const char* part : parts)
    full += part != nullptr ? part : "";
  for (const char* suffix : suffixes)
    full += suffix != nullptr ? suffix : "";
  if (char* path = LocatedPathAttribute(attributes, full.c_str()))
    return path;
  // Parts are dropped from the end, suffixes from the front, and the last suffix always stays.
  // Parts P, Q with suffixes x, y are tried as PQxy, PQy, Pxy, Py, each with all its splits.
  // Without suffixes nothing is tried here and the answer is null.
  for (std::size_t k = parts.size(); k >= 1; --k)
    for (std::size_t j = 0; j < suffixes.size(); ++j) {
      std::vector<const char*> split(parts.begin(), parts.begin() + k);
      split.insert(split.end(), suffixes.begin() + j, suffixes.end());
      if (char* path = FindExistingSplitFile(attributes, split))
        return path;
    }
  return nullptr;
}

} // namespace Wicker::AppEngine
