/*
 * Serves the editor's preset commands by passing them to the plug-in core, which holds the current
 * preset and the lists. The rules added here concern paths: whether a preset counts as the user's,
 * and whether there is a file to revert to or save over. Failures come back as false, and showing
 * them is left to the caller.
 */
#include "Wicker/PluginGUI/CCorePresetsManager.h"

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::Audio::Plugin {

Core::IEventProvider* CCorePresetsManager::GetChangedEvent() {
  return mCore.GetPresetChangedEvent();
}

std::string CCorePresetsManager::GetCurrentPresetName() const {
  return mCore.GetProgramName();
}

std::string CCorePresetsManager::GetCurrentPresetPath() const {
  return mCore.GetCurrentPresetPath();
}

bool CCorePresetsManager::IsUserPreset(const std::string& path) const {
  if (path.empty())
    return false;
  const char* factory = mCore.GetStaticSettings().GetDataPath().GetFactoryPresetsFolder();
  // Without a factory folder nothing can lie inside it, so every path that is not empty counts as
  // the user's.
  if (factory == nullptr || *factory == '\0')
    return true;
  // MakeRelativePath works on the string it is given, hence the copy. If it succeeds, the path is
  // taken as a factory one: with the folder "/f", "/f/a.preset" is not a user preset.
  Core::CCharString relative(path.c_str());
  return !System::MakeRelativePath(relative, factory);
}

void CCorePresetsManager::LoadNextPreset() {
  mCore.LoadNextPreset();
}

void CCorePresetsManager::LoadPreviousPreset() {
  mCore.LoadPreviousPreset();
}

// Reverting means loading the current file again; a preset without a file gives false and the core
// is not asked to load.
bool CCorePresetsManager::RevertPreset() {
  const std::string path = mCore.GetCurrentPresetPath();
  return !path.empty() && mCore.LoadPresetFile(path.c_str(), nullptr);
}

bool CCorePresetsManager::SaveCurrentPreset() {
  const std::string path = mCore.GetCurrentPresetPath();
  // The check comes first, so a factory preset or an empty path is refused before anything is
  // written.
  return IsUserPreset(path) && mCore.SavePresetFile(path.c_str(), nullptr);
}

bool CCorePresetsManager::LoadPresetFile(const std::string& path) {
  return mCore.LoadPresetFile(path.c_str(), nullptr);
}

bool CCorePresetsManager::SavePresetFile(const std::string& path) {
  return mCore.SavePresetFile(path.c_str(), nullptr);
}

bool CCorePresetsManager::SaveUserDefault() {
  return mCore.SaveDefaultPreset();
}

void CCorePresetsManager::ClearUserDefault() {
  mCore.DeleteDefaultPreset();
}

void CCorePresetsManager::RescanPresets() {
  mCore.RefreshUserPresets();
}

IPresetsManager::SPresetLists CCorePresetsManager::GetPresetLists() const {
  std::vector<CXMLPresetFile> factory, user;
  SPresetLists lists;
  // The core fills both lists and both folder names in one call.
  mCore.CopyPresetLists(factory, lists.factoryFolder, user, lists.userFolder);
  // Each copy keeps its owner, path and combined index: it loads itself.
  for (CXMLPresetFile& preset : factory)
    lists.factory.push_back(std::make_shared<CXMLPresetFile>(preset));
  for (CXMLPresetFile& preset : user)
    lists.user.push_back(std::make_shared<CXMLPresetFile>(preset));
  return lists;
}

int CCorePresetsManager::GetCurrentPresetIndex() const {
  return mCore.GetCurrentPresetIndex();
}

} // namespace Wicker::Audio::Plugin
