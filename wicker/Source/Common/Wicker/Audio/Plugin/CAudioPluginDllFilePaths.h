#pragma once

#include <string>

#include "Wicker/PluginInfo/CPackageInfo.h"

namespace Wicker::Audio::Plugin {

/// Where a plug-in's files are. C strings owned by the object, never null
/// (an unset path is ""); folders end in "/", files do not.
class IAudioPluginDataPath {
public:
  virtual const char* GetModelFile() const = 0;
  virtual const char* GetSharedModelFile() const = 0;
  virtual const char* GetGlobalModelFile() const = 0;
  virtual const char* GetManualFile() const = 0;
  virtual const char* GetAboutFile() const = 0;
  virtual const char* GetDefaultSkinFile() const = 0;
  /// Without a trailing separator.
  virtual const char* GetDataFolder() const = 0;
  virtual const char* GetFactoryPresetsFolder() const = 0;
  virtual const char* GetFactorySkinsFolder() const = 0;
  virtual const char* GetLegalFolder() const = 0;
  virtual const char* GetGlobalPreferencesFile() const = 0;
  virtual const char* GetUserSettingsFolder() const = 0;
  virtual const char* GetUserDocumentsFolder() const = 0;
  virtual const char* GetUserPresetsFolder() const = 0;
  virtual const char* GetUserSkinsFolder() const = 0;
  virtual const char* GetPackageId() const = 0;
  virtual ~IAudioPluginDataPath() = default;
};

/// The sixteen paths, empty until a derived class fills them.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath {
public:
  const char* GetModelFile() const override { return mModel.c_str(); }
  const char* GetSharedModelFile() const override { return mSharedModel.c_str(); }
  const char* GetGlobalModelFile() const override { return mGlobalModel.c_str(); }
  const char* GetManualFile() const override { return mManual.c_str(); }
  const char* GetAboutFile() const override { return mAbout.c_str(); }
  const char* GetDefaultSkinFile() const override { return mDefaultSkin.c_str(); }
  const char* GetDataFolder() const override { return mDataFolder.c_str(); }
  const char* GetFactoryPresetsFolder() const override { return mFactoryPresets.c_str(); }
  const char* GetFactorySkinsFolder() const override { return mFactorySkins.c_str(); }
  const char* GetLegalFolder() const override { return mLegal.c_str(); }
  const char* GetGlobalPreferencesFile() const override { return mGlobalPreferences.c_str(); }
  const char* GetUserSettingsFolder() const override { return mUserSettings.c_str(); }
  const char* GetUserDocumentsFolder() const override { return mUserData.c_str(); }
  const char* GetUserPresetsFolder() const override { return mUserPresets.c_str(); }
  const char* GetUserSkinsFolder() const override { return mUserSkins.c_str(); }
  const char* GetPackageId() const override { return mPackageId.c_str(); }

protected:
  std::string mModel, mSharedModel, mGlobalModel, mManual, mAbout, mDefaultSkin, mFactorySkins, mFactoryPresets,
      mDataFolder, mLegal, mGlobalPreferences, mUserSettings, mUserData, mUserPresets, mUserSkins, mPackageId;
};

/// The paths of the plug-in library this code is linked into: the factory
/// data folder "<library name without extension> data" beside the library
/// (found through the module's own path), the user settings folder
/// "<config>/<company>/<library name>/" and the user data folder
/// "<documents>/<company>/<package or library name>/<variant>/" with its
/// "Skins/" and "Presets/" (the user folders are created). The company is
/// "Fennick Audio" unless the package names one. Built once, then read-only
/// from any thread.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
public:
  explicit CAudioPluginDllFilePaths(const IPackageInfo* package);
  /// As above for the library file at modulePath, with the two per-user
  /// bases given (an empty base turns that folder off: nothing is created
  /// and the paths below it stay empty).
  CAudioPluginDllFilePaths(const IPackageInfo* package, const std::string& modulePath, const std::string& settingsBase,
                           const std::string& documentsBase);

private:
  void Build(const IPackageInfo* package, const std::string& modulePath, const std::string& settingsBase,
             const std::string& documentsBase);
};

/// Path helpers on "/" paths.
std::string JoinPath(const std::string& left, const std::string& name);
std::string WithTrailingSeparator(std::string path);
/// The last component without its last extension ("a/b.c.preset" gives "b.c").
std::string FileNameWithoutExtension(const std::string& path);

} // namespace Wicker::Audio::Plugin
