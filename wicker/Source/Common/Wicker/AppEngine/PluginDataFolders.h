#pragma once
// The folders the plug-in keeps its files in: its data folder beside the
// plug-in file, and per-user folders under the application-data and
// documents folders, created on demand. None reports failure: a folder that
// cannot be made is left missing and its path is returned all the same.

#include <string>

namespace Wicker::AppEngine {

/// The module's folder joined with its file name without the extension,
/// followed by " data" ("/plugins/wrenfold.so" gives "/plugins/wrenfold
/// data"). Pure: creates nothing.
std::string MakePluginDataFolder(const std::string& modulePath);
/// base, then subFolder when not empty, then name, each created; a "/" goes
/// between parts unless the path is empty or already ends in one.
std::string JoinAndCreateFolders(const std::string& base, const std::string& subFolder, const std::string& name);

/// MakePluginDataFolder of the module that holds this code (the plug-in file,
/// or the program it is linked into). The folder is not created.
std::string GetPluginDataFolder();
/// The application-data folder / subFolder / the module's file name without
/// its extension.
std::string GetUserAppDataFolder(const std::string& subFolder);
/// The same under the documents folder.
std::string GetUserDocumentsFolder(const std::string& subFolder);
/// The documents folder / subFolder / name.
std::string GetUserDocumentsSubFolder(const std::string& subFolder, const std::string& name);

} // namespace Wicker::AppEngine
