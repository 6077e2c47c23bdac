/*
 * Decides whether a location may go to the desktop and, if so, starts xdg-open with it as a single
 * argument. ShellOpenLocation copies both replaceable hooks under one mutex, puts the defaults in
 * for empty ones, asks RefusalOf and logs the outcome before it spawns. The copies are called
 * after the mutex is released, so a hook that itself calls LogShellOpen does not deadlock.
 */
#include "Wicker/AppEngine/SkinShellOpen.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <platform/os/Process.h>

namespace Wicker::AppEngine {

namespace {

bool SpawnDetached(const std::vector<std::string>& argv) {
  auto process = std::make_unique<platform::os::Process>();
  platform::os::ProcessOptions options;
  options.argv = argv;
  if (process->start(options) != 0)
    return false;
  // The handler may outlive the action; a thread of its own reaps it, so
  // no zombie is left and the UI thread does not wait.
  std::thread([child = std::move(process)]() mutable { child->wait(); }).detach();
  return true;
}

void LogToStandardError(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

struct SHooks {
  std::mutex mutex;
  TShellSpawner spawner;
  TShellOpenLog log;
};

SHooks& Hooks() {
  static SHooks hooks;
  return hooks;
}

bool HasScheme(const std::string& location, const char* scheme) {
  const std::size_t n = std::char_traits<char>::length(scheme);
  if (location.size() < n)
    return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = location[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i])
      return false;
  }
  return true;
}

} // namespace

TShellSpawner SetShellSpawner(TShellSpawner spawner) {
  std::lock_guard<std::mutex> lock(Hooks().mutex);
  return std::exchange(Hooks().spawner, std::move(spawner));
}

TShellOpenLog SetShellOpenLog(TShellOpenLog log) {
  std::lock_guard<std::mutex> lock(Hooks().mutex);
  return std::exchange(Hooks().log, std::move(log));
}

std::string RefusalOf(const std::string& location) {
  if (location.empty())
    return "empty location";
  if (location.find('\0') != std::string::npos)
    return "location holds a NUL";
  if (location.size() > kMaxShellOpenLength)
    return "location longer than 4096 bytes";
  for (const char* scheme : {"http://", "https://", "file://"})
    if (HasScheme(location, scheme))
      return "";
  // A folder by its absolute path only: a relative one would be taken
  // from the process's working folder, and one starting "-" as an option.
  std::error_code error;
  // The error_code form answers false where the path cannot be examined instead of throwing, so
  // such a path ends as a refusal. Indexing the first byte relies on the empty check above.
  if (location[0] == '/' && std::filesystem::is_directory(location, error))
    return "";
  return "not an http, https or file URL nor an existing folder";
}

void LogShellOpen(const std::string& line) {
  TShellOpenLog log;
  {
    std::lock_guard<std::mutex> lock(Hooks().mutex);
    log = Hooks().log;
  }
  if (log)
    log(line);
  else
    LogToStandardError(line);
}

bool ShellOpenLocation(const std::string& location) {
  TShellSpawner spawner;
  TShellOpenLog log;
  {
    std::lock_guard<std::mutex> lock(Hooks().mutex);
    spawner = Hooks().spawner;
    log = Hooks().log;
  }
  if (!log)
    log = &LogToStandardError;
  if (!spawner)
    spawner = &SpawnDetached;
  std::string shown = location.substr(0, 200);
  // Control bytes are masked in the logged copy only, so a line break in a location cannot start a
  // log line of its own. The spawner gets the location unchanged.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20)
      c = '?';
  const std::string refusal = RefusalOf(location);
  if (!refusal.empty()) {
    log("refused " + shown + ": " + refusal);
    return false;
  }
  log("open " + shown);
  return spawner({"xdg-open", location});
}

} // namespace Wicker::AppEngine
