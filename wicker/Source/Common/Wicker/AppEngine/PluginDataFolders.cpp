/*
 * Builds the plug-in's folder paths from the path of the module holding this code and from the
 * per-user base folders. The user folder functions go through JoinAndCreateFolders, which creates
 * folders as it extends the path, while the data folder is plain string work.
 */
#include "Wicker/AppEngine/PluginDataFolders.h"

#include <filesystem>

#include <platform/os/ModulePath.h>

#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine {

namespace {

std::string ModulePath() {
  return platform::os::thisModulePath();
}

// Drops the last extension alone, so "/plugins/a.b.so" gives "a.b".
std::string ModuleName(const std::string& modulePath) {
  return std::filesystem::path(modulePath).stem().string();
}

// "/home" and "/home/" both lead to "/home/x" for the part "x"; an empty path gets no leading
// slash and becomes "x".
void Append(std::string& path, const std::string& part) {
  if (!path.empty() && path.back() != '/')
    path += '/';
  path += part;
}

} // namespace

std::string MakePluginDataFolder(const std::string& modulePath) {
  return platform::os::moduleFolder(modulePath) + ModuleName(modulePath) + " data";
}

std::string JoinAndCreateFolders(const std::string& base, const std::string& subFolder, const std::string& name) {
  std::string path = base;
  // A folder that exists counts as made; one that cannot be made is left
  // missing, and the path is the answer either way.
  System::CreateFolderRecursive(path.c_str());
  if (!subFolder.empty()) {
    Append(path, subFolder);
    System::CreateFolderRecursive(path.c_str());
  }
  Append(path, name);
  System::CreateFolderRecursive(path.c_str());
  return path;
}

std::string GetPluginDataFolder() {
  return MakePluginDataFolder(ModulePath());
}

std::string GetUserAppDataFolder(const std::string& subFolder) {
  return JoinAndCreateFolders(System::GetAppDataFolder(), subFolder, ModuleName(ModulePath()));
}

std::string GetUserDocumentsFolder(const std::string& subFolder) {
  return JoinAndCreateFolders(System::GetUserDocumentsFolder(), subFolder, ModuleName(ModulePath()));
}

std::string GetUserDocumentsSubFolder(const std::string& subFolder, const std::string& name) {
  return JoinAndCreateFolders(System::GetUserDocumentsFolder(), subFolder, name);
}

} // namespace Wicker::AppEngine
