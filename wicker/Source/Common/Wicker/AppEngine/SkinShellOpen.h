#pragma once
// How a skin's actions hand a location to the desktop: the desktop's
// handler (xdg-open) started with the location as its one argument, never
// through a shell, and only for locations a skin may name: http, https and
// file URLs, and existing folders. A test replaces the spawner and the log.

#include <functional>
#include <string>
#include <vector>

namespace Wicker::AppEngine {

/// Starts argv (argv[0] the program) without waiting; true when started.
using TShellSpawner = std::function<bool(const std::vector<std::string>& argv)>;
/// Receives one line for every location opened or refused.
using TShellOpenLog = std::function<void(const std::string& line)>;

/// The longest location handed on, in bytes.
inline constexpr std::size_t kMaxShellOpenLength = 4096;

/// Replace the process's spawner (empty: posix_spawn of argv, the child
/// reaped on a thread of its own) and log (empty: standard error); each
/// answers the previous one. Not while an action runs.
TShellSpawner SetShellSpawner(TShellSpawner spawner);
TShellOpenLog SetShellOpenLog(TShellOpenLog log);

/// Why a location may not be opened, or "" when it may: a location with a
/// NUL, longer than kMaxShellOpenLength, empty, or neither an http, https
/// or file URL (scheme in any letter case) nor an existing folder given by
/// its absolute path.
std::string RefusalOf(const std::string& location);

/// Opens the location with the desktop's handler when RefusalOf allows it,
/// logging "open <location>" or "refused <location>: <why>" (the location
/// cut to 200 bytes in the log); true when the handler started.
bool ShellOpenLocation(const std::string& location);
/// Writes one line to the shell-open log.
void LogShellOpen(const std::string& line);

} // namespace Wicker::AppEngine
