#pragma once

#include <string>
#include <vector>

#include "Wicker/Core/CCharString.h"

namespace Wicker::System {

// Path texts of the framework use the backslash; "/" is accepted where the
// functions say so and written back by ToForwardSlashes before a path is
// stored. On this system a path that starts with one separator is absolute
// too, and comparisons are case-sensitive (the file systems are).

/// "/" to "\", trailing separators removed, "." and empty components
/// dropped and ".." folded into the component before it (a leading ".."
/// with nothing to cancel stays; a leading "\\" pair stays).
void NormalizePath(Core::CCharString& path);
/// Every "\" becomes "/"; the number replaced.
int ToForwardSlashes(Core::CCharString& path);
void AppendPathComponent(Core::CCharString& path, const char* name);
void EnsureTrailingSeparator(Core::CCharString& path);
void RemoveTrailingSeparators(Core::CCharString& path);
/// "\\x", "C:\x", or (here) "\x" and "/x".
bool IsAbsolutePath(const char* path);
/// False, unchanged, for an absolute path; else the normalised base, a
/// separator and the path.
bool MakeAbsolutePath(Core::CCharString& path, const char* base);
/// The rest of the normalised path below base (with its separator), true;
/// false, normalised, when it is not below base.
bool MakeRelativePath(Core::CCharString& path, const char* base);
/// Normalised, then the last component cut off ("\name" gives "\"); a
/// single name, an empty path or one ending in ".." gets "..".
void ToParentFolder(Core::CCharString& path);
void InsertBeforeExtension(Core::CCharString& path, const char* text);
/// From the last "." of the whole path, dot included ("" without one).
/// new[] texts the caller delete[]s.
char* GetFileExtension(const char* path);
char* GetFileNameWithoutExtension(const char* path);
/// Up to and including the last "\"; "" without one.
char* GetFolderPart(const char* path);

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
