/*
 * Works out all file locations from the library's own path and two per-user base folders. Both
 * constructors end in Build, which fills the base class's strings once and creates the user
 * folders on disk as it goes. The getters hand out pointers into those strings, so changing a
 * string after construction could leave callers with dangling pointers.
 */
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include "Wicker/System/PathFunctions.h"

#include <platform/os/ModulePath.h>

namespace Wicker::Audio::Plugin {

namespace {
const char kDefaultCompany[] = "Fennick Audio";

std::string Text(const char* s) { return s != nullptr ? s : ""; }

void Create(const std::string& folder) {
  if (!folder.empty())
    System::CreateFolderRecursive(folder.c_str()); // an existing folder is no error; failures are ignored
}

// An address inside the library this file is linked into.
void Anchor() {}
} // namespace

// Adds a slash only where one is missing: "a" and "a/" both give "a/b" for the name "b". An empty
// left side gives plain "b", not a path from the root.
std::string JoinPath(const std::string& left, const std::string& name) {
  if (left.empty() || left.back() == '/')
    return left + name;
  return left + "/" + name;
}

std::string WithTrailingSeparator(std::string path) {
  // Reduces "a//" to "a" before one slash is added back. The size check keeps the root "/" intact,
  // and an empty path stays empty.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  if (!path.empty() && path.back() != '/')
    path += '/';
  return path;
}

std::string FileNameWithoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A dot in first place is part of the name, so ".preset" stays whole.
  if (dot != std::string::npos && dot > 0)
    name.erase(dot);
  return name;
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo* package) {
  // The address of a function in this library makes the lookup find the library's file rather than
  // the host's executable.
  Build(package, platform::os::modulePath(reinterpret_cast<const void*>(&Anchor)), System::GetAppDataFolder(),
        System::GetUserDocumentsFolder());
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo* package, const std::string& modulePath,
                                                   const std::string& settingsBase, const std::string& documentsBase) {
  Build(package, modulePath, settingsBase, documentsBase);
}

void CAudioPluginDllFilePaths::Build(const IPackageInfo* package, const std::string& modulePath,
                                     const std::string& settingsBase, const std::string& documentsBase) {
  const std::size_t slash = modulePath.find_last_of('/');
  // Keeps the slash, so the name can be appended directly: "/p/Echo.so" leads to "/p/Echo data".
  // Without a slash the data folder becomes a relative path.
  const std::string folder = slash == std::string::npos ? std::string() : modulePath.substr(0, slash + 1);
  const std::string libraryName = FileNameWithoutExtension(modulePath);
  mDataFolder = folder + libraryName + " data";

  std::string company = kDefaultCompany;
  std::string packageName, variant;
  if (package != nullptr) {
    // An empty company name counts as none and leaves the default in place.
    if (!Text(package->GetCompany()).empty())
      company = package->GetCompany();
    packageName = Text(package->GetPackageName());
    variant = Text(package->GetVariant());
  }

  // A missing per-user base turns that folder off rather than making it
  // relative to the host's working folder.
  if (!settingsBase.empty()) {
    mUserSettings = WithTrailingSeparator(JoinPath(JoinPath(settingsBase, company), libraryName));
    Create(mUserSettings);
    mGlobalPreferences = JoinPath(mUserSettings, "global.pref");
  }

  const std::string model = JoinPath(mDataFolder, "Model");
  mModel = JoinPath(model, "model.model");
  mSharedModel = JoinPath(model, "shared.model");
  mGlobalModel = JoinPath(model, "global.model");
  mManual = JoinPath(mDataFolder, "manual.pdf");
  mAbout = JoinPath(JoinPath(mDataFolder, "About"), "about.xml");
  mLegal = WithTrailingSeparator(JoinPath(mDataFolder, "Legal"));
  mFactorySkins = WithTrailingSeparator(JoinPath(mDataFolder, "Skins"));
  mDefaultSkin = JoinPath(mFactorySkins, "default.xml");
  mFactoryPresets = WithTrailingSeparator(JoinPath(mDataFolder, "Presets"));

  if (!documentsBase.empty()) {
    // The library name stands in only for an empty package name here, whereas the settings folder
    // above uses the library name in every case.
    std::string user = JoinPath(JoinPath(documentsBase, company), packageName.empty() ? libraryName : packageName);
    if (!variant.empty())
      user = JoinPath(user, variant);
    mUserData = WithTrailingSeparator(user);
    mUserSkins = WithTrailingSeparator(JoinPath(mUserData, "Skins"));
    mUserPresets = WithTrailingSeparator(JoinPath(mUserData, "Presets"));
    Create(mUserData);
    Create(mUserSkins);
    Create(mUserPresets);
  }
  // Empty parts keep their underscores, so without a package the id is the default company
  // followed by "__".
  mPackageId = company + "_" + packageName + "_" + variant;
}

} // namespace Wicker::Audio::Plugin
