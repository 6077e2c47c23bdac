#pragma once
// Where the editor's skins live, and the form a skin file path takes inside
// a saved state: relative to the plug-in's skin folders, so that a preset
// that names a factory or user skin keeps working when the folders move.

#include <string>

namespace Wicker::Audio::Plugin {

class IAudioPluginDataPath;

/// The folders and files the editor picks skins from. Paths use "/"; the
/// two skins folders end with one. No folders (both empty) means no
/// data-paths service: stored paths are then made relative to dataFolder.
struct SSkinFolders {
  std::string dataFolder;
  std::string factorySkins;
  std::string userSkins;
  /// The factory default skin, the last fallback.
  std::string defaultSkin;
  /// The skin every preset without one of its own shows; empty: the
  /// default skin.
  std::string globalSkin;

  /// The folders of the plug-in's data paths (null: none at all).
  static SSkinFolders OfPaths(const IAudioPluginDataPath* paths);
  bool HasDataPaths() const { return !factorySkins.empty() || !userSkins.empty(); }
};

inline constexpr const char* kFactorySkinsToken = "%FACTORY_SKINS_PATH%/";
inline constexpr const char* kUserSkinsToken = "%USER_SKINS_PATH%/";

/// "." and ".." resolved, back slashes and doubled separators made one "/",
/// no trailing separator. An empty path stays empty.
std::string NormaliseSkinPath(const std::string& path);
/// The stored form: the factory skins folder replaced by its token, else the
/// user skins folder by its own; without data paths a path under the data
/// folder made relative to it; else the normalised absolute path.
std::string StoredSkinFile(const std::string& path, const SSkinFolders& folders);
/// The reverse of StoredSkinFile against the folders given (which may differ
/// from those it was stored with). A token whose folder is unknown stays,
/// whole (StoredSkinFile gives it back as it is); any other relative path,
/// a token's look-alike too, lies under the data folder.
std::string SkinFileFromStored(const std::string& stored, const SSkinFolders& folders);

} // namespace Wicker::Audio::Plugin
