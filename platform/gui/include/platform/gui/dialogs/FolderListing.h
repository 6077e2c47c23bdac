// What the file and folder dialogs read of the file system: one folder's
// entries, sorted folders first, with the names kept byte for byte and a
// form of each that can be shown. Reads names and entry types only (a stat
// only for entries whose type the folder does not say and for links).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gui::dialogs {

struct FolderEntry {
  std::string name; ///< as the file system has it
  bool isFolder = false;
};

struct FolderListing {
  std::string folder; ///< as asked, without a trailing "/" (but "/")
  std::vector<FolderEntry> entries;
  bool failed = false;    ///< could not be read (missing, unreadable, too long): no entries
  bool truncated = false; ///< more entries than the limit; the first ones read are kept
};

struct ListingOptions {
  bool showHidden = false; ///< names starting with "."
  bool foldersOnly = false;
  std::size_t limit = 100000;
};

/// Lists a folder; "." and ".." never appear. Links count as what they point
/// to; a broken link or a loop counts as a file. Folders first, then by
/// name (ASCII letters without case, then bytes).
FolderListing listFolder(std::string_view folder, const ListingOptions& options = {});

/// The order listFolder sorts names in.
bool nameBefore(std::string_view a, std::string_view b);

/// A name as it can be drawn on one line: valid UTF-8 stays, other bytes
/// and control characters become "\xNN" (newline "\n", tab "\t"), a
/// backslash "\\".
std::string displayName(std::string_view name);

/// Path helpers for "/" separated paths: joined (an absolute name wins),
/// parent ("/" for "/" and top-level names, "" for a relative single name),
/// last part, trailing "/" dropped (but "/"), "." and ".." resolved textually.
std::string joinPath(std::string_view folder, std::string_view name);
std::string parentFolder(std::string_view path);
std::string lastPart(std::string_view path);
std::string normalPath(std::string_view path);
/// Whether the path names an existing folder / an existing entry of any kind.
bool isFolder(const std::string& path);
bool exists(const std::string& path);
/// $HOME when it names a folder, else "/".
std::string homeFolder();

/// fnmatch-style pattern match without case ("*", "?", "[...]"); an empty
/// pattern matches everything.
bool matchesPattern(std::string_view pattern, std::string_view name);

} // namespace platform::gui::dialogs
