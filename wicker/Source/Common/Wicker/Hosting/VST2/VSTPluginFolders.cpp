#include "Wicker/Hosting/VST2/VSTPluginFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/KnownFolders.h"

namespace Wicker::Audio::VSTHost {

std::vector<std::string> GetVSTPluginFolderCandidates() {
  std::vector<std::string> folders;
  if (const char* list = std::getenv("VST_PATH")) {
    std::string entries(list);
    std::size_t start = 0;
    while (start <= entries.size()) {
      const std::size_t end = std::min(entries.find(':', start), entries.size());
      if (end > start)
        folders.push_back(entries.substr(start, end - start));
      start = end + 1;
    }
  }
  // The home as the platform layer finds it ($HOME, else the password
  // database); without one the home folders are left out, never made
  // relative to the working directory.
  const std::string home = platform::os::currentFolderInputs().home;
  if (!home.empty()) {
    folders.push_back(home + "/.vst");
    folders.push_back(home + "/.lxvst");
  }
  for (const char* folder : {"/usr/local/lib/vst", "/usr/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/lxvst"})
    folders.emplace_back(folder);
  return folders;
}

const std::string& GetDefaultVSTPluginsFolder() {
  static const std::string folder = [] {
    for (const std::string& candidate : GetVSTPluginFolderCandidates()) {
      std::error_code error;
      if (std::filesystem::is_directory(candidate, error))
        return candidate;
    }
    return std::string();
  }();
  return folder;
}

} // namespace Wicker::Audio::VSTHost
