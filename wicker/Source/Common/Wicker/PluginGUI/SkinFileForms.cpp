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

bool StartsWithToken(const std::string& path) {
  return StartsWith(path, kFactorySkinsToken) || StartsWith(path, kUserSkinsToken);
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
  // A token read where its folder was unknown goes back out as it came.
  if (StartsWithToken(path))
    return path;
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
  const std::string factoryToken = kFactorySkinsToken;
  const std::string userToken = kUserSkinsToken;
  const bool dataPaths = folders.HasDataPaths();
  if (StartsWith(path, factoryToken)) {
    if (!dataPaths || folders.factorySkins.empty())
      return path; // kept whole: normalising could eat the token
    return NormaliseSkinPath(FolderPrefix(folders.factorySkins) + path.substr(factoryToken.size()));
  }
  if (StartsWith(path, userToken)) {
    if (!dataPaths || folders.userSkins.empty())
      return path;
    return NormaliseSkinPath(FolderPrefix(folders.userSkins) + path.substr(userToken.size()));
  }
  // Anything else relative (a token's look-alike too) lies under the data folder.
  if (!path.empty() && path.front() != '/' && !folders.dataFolder.empty())
    path = FolderPrefix(folders.dataFolder) + path;
  return NormaliseSkinPath(path);
}

} // namespace Wicker::Audio::Plugin
