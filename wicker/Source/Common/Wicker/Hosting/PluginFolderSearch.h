#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Wicker::Audio::PluginHost {

/// What a plug-in module looks like on disk.
enum class EPluginEntryKind {
  /// A regular file (a link to one counts).
  File,
  /// A bundle: a folder that is not a link (not entered by the search), or
  /// a regular file.
  Bundle,
};

/// The first entry named name of that kind in the folder trees, folder by
/// folder, each walked depth-first in name order without following
/// directory links; "" when none.
std::string FindPluginEntryInFolders(const std::string& name, const std::vector<std::string>& folders,
                                     EPluginEntryKind kind);
/// The same walk, offering each entry named name of that kind to take in
/// turn: the first entry take answers true for, "" when it takes none.
std::string FindPluginEntryInFolders(const std::string& name, const std::vector<std::string>& folders,
                                     EPluginEntryKind kind, const std::function<bool(const std::string&)>& take);
/// True when path lies below one of the folders: its folder resolved
/// through links (so neither ".." nor a linked folder leads out), the entry
/// itself either no link or a link to a regular file wherever that lies (a
/// user's own link in a plug-in folder; a loop, a dangling link or a link
/// to a folder is refused).
bool IsInsidePluginFolders(const std::string& path, const std::vector<std::string>& folders);

} // namespace Wicker::Audio::PluginHost
