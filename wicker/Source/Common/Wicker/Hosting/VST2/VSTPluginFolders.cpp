#include "Wicker/Hosting/VST2/VSTPluginFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/KnownFolders.h"

namespace Wicker::Audio::VSTHost {

namespace {

void AppendPathList(const char* variable, std::vector<std::string>& folders) {
  const char* list = std::getenv(variable);
  if (list == nullptr)
    return;
  const std::string entries(list);
  std::size_t start = 0;
  while (start <= entries.size()) {
    const std::size_t end = std::min(entries.find(':', start), entries.size());
    if (end > start)
      folders.push_back(entries.substr(start, end - start));
    start = end + 1;
  }
}

std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

/// Lexically normal, "/" separated, no trailing separator (the root stays).
std::string NormalFolder(const std::string& folder) {
  std::string normal = std::filesystem::path(folder).lexically_normal().generic_string();
  while (normal.size() > 1 && normal.back() == '/')
    normal.pop_back();
  return normal;
}

} // namespace

std::vector<std::string> GetVSTPluginFolderCandidates() {
  std::vector<std::string> folders;
  AppendPathList("VST_PATH", folders);
  AppendPathList("LXVST_PATH", folders);
  // The home as the platform layer finds it ($HOME, else the password
  // database); without one the home folders are left out, never made
  // relative to the working directory. $HOME is read directly when it is
  // usable: a state's save asks for the folders, and the platform's full
  // answer reads the user's folder settings file too.
  const char* variable = std::getenv("HOME");
  const std::string home =
      variable != nullptr && variable[0] == '/' ? std::string(variable) : platform::os::currentFolderInputs().home;
  if (!home.empty()) {
    folders.push_back(home + "/.vst");
    folders.push_back(home + "/.lxvst");
  }
  for (const char* folder : {"/usr/local/lib/vst", "/usr/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/lxvst"})
    folders.emplace_back(folder);
  return folders;
}

std::vector<std::string> GetVSTPluginFolders(const std::string* preference) {
  std::vector<std::string> folders;
  if (preference != nullptr) {
    const std::string& text = *preference;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(';', start), text.size());
      const std::string piece = Trimmed(text.substr(start, end - start));
      if (!piece.empty())
        folders.push_back(NormalFolder(piece));
      start = end + 1;
    }
    if (!folders.empty())
      return folders;
  }
  // Debian puts Linux builds in the lxvst folders and others in the vst
  // ones: a module the dialog offers from any of them must come back with
  // a saved song, so every existing one is trusted, not only the first.
  for (const std::string& candidate : GetVSTPluginFolderCandidates()) {
    std::error_code error;
    // A relative entry would trust whatever the working directory is.
    if (!std::filesystem::path(candidate).is_absolute() || !std::filesystem::is_directory(candidate, error))
      continue;
    std::string folder = NormalFolder(candidate);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(std::move(folder));
  }
  return folders;
}

} // namespace Wicker::Audio::VSTHost
