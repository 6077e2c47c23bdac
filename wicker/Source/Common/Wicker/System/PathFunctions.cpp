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
  auto folder = platform::os::parseUserDir(inputs.userDirsText, "XDG_DOCUMENTS_DIR", inputs.home);
  return Created(folder ? *folder : inputs.home + "/Documents");
}

bool CreateFolderRecursive(const char* path) {
  if (path == nullptr || *path == 0)
    return false;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

std::vector<std::string> ShellOpenArguments(const char* path, const char* application) {
  const std::string target = path != nullptr ? path : "";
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
    return {"xdg-open", folder.empty() ? std::string(".") : folder.string()};
  }
  if (target.empty())
    return {app};
  return {app, target};
}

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
