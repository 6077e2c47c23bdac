#include "Wicker/PluginGUI/SkinFileForms.h"

#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include <algorithm>
#include <filesystem>

namespace Wicker::Audio::Plugin {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

/// folder with exactly one trailing "/", or empty.
std::string FolderPrefix(const std::string& folder) {
  const std::string normal = NormaliseSkinPath(folder);
  return normal.empty() ? std::string() : normal + "/";
}

std::string Text(const char* text) {
  return text != nullptr ? text : "";
}

} // namespace

SSkinFolders SSkinFolders::OfPaths(const IAudioPluginDataPath* paths) {
  SSkinFolders folders;
  if (paths == nullptr)
    return folders;
  folders.dataFolder = Text(paths->GetDataFolder());
  folders.factorySkins = Text(paths->GetFactorySkinsFolder());
  folders.userSkins = Text(paths->GetUserSkinsFolder());
  folders.defaultSkin = Text(paths->GetDefaultSkinFile());
  return folders;
}

std::string NormaliseSkinPath(const std::string& path) {
  if (path.empty())
    return path;
  std::string slashes = path;
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  std::string normal = std::filesystem::path(slashes).lexically_normal().generic_string();
  while (normal.size() > 1 && normal.back() == '/')
    normal.pop_back();
  return normal;
}

std::string StoredSkinFile(const std::string& path, const SSkinFolders& folders) {
  const std::string normal = NormaliseSkinPath(path);
  if (folders.HasDataPaths()) {
    const std::string factory = FolderPrefix(folders.factorySkins);
    if (StartsWith(normal, factory))
      return kFactorySkinsToken + normal.substr(factory.size());
    const std::string user = FolderPrefix(folders.userSkins);
    if (StartsWith(normal, user))
      return kUserSkinsToken + normal.substr(user.size());
    return normal;
  }
  const std::string data = FolderPrefix(folders.dataFolder);
  if (StartsWith(normal, data))
    return normal.substr(data.size());
  return normal;
}

std::string SkinFileFromStored(const std::string& stored, const SSkinFolders& folders) {
  std::string path = stored;
  std::replace(path.begin(), path.end(), '\\', '/');
  bool replaced = false;
  if (folders.HasDataPaths()) {
    const std::string factoryToken = kFactorySkinsToken;
    const std::string userToken = kUserSkinsToken;
    if (StartsWith(path, factoryToken) && !folders.factorySkins.empty()) {
      path = FolderPrefix(folders.factorySkins) + path.substr(factoryToken.size());
      replaced = true;
    } else if (StartsWith(path, userToken) && !folders.userSkins.empty()) {
      path = FolderPrefix(folders.userSkins) + path.substr(userToken.size());
      replaced = true;
    }
  }
  if (!replaced && !path.empty() && path.front() != '/' && path.front() != '%' && !folders.dataFolder.empty())
    path = FolderPrefix(folders.dataFolder) + path;
  return NormaliseSkinPath(path);
}

} // namespace Wicker::Audio::Plugin
