#pragma once

#include <string>
#include <vector>

namespace Wicker::System {

/// The last component that is not empty (trailing separators skipped); the
/// whole path when it has no separator. Both "\" and "/" separate. A new[]
/// text the caller delete[]s; the empty text for a null path.
char* GetLastPathComponent(const char* path);

/// The folders of the user, on the XDG mapping (absolute, no trailing "/";
/// empty when the home is unknown): application data ($XDG_CONFIG_HOME or
/// ~/.config) and documents (the XDG documents folder, else ~/Documents).
/// Each is created when missing. Any thread; touches the file system.
std::string GetAppDataFolder();
std::string GetUserDocumentsFolder();

/// Creates a folder and every missing parent; true when it exists afterwards.
bool CreateFolderRecursive(const char* path);

/// The argument vector that opens a document (or, with the application
/// "explorer.exe", reveals it in its folder) on this system: xdg-open of the
/// path, or of its folder when revealing; another application gets the path
/// as its one argument. Empty when there is nothing to open.
std::vector<std::string> ShellOpenArguments(const char* path, const char* application);
/// Starts ShellOpenArguments without a shell and without waiting for it to
/// end; false when it could not start.
bool ShellOpen(const char* path, const char* application);

} // namespace Wicker::System
