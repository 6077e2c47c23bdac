// The editor's preset file commands: load a preset file, save the preset to
// a new file, save and clear the user default preset.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/GUI/Dialogs/IFileDialogService.h"
#include "Wicker/GUI/WindowFunctions.h"

#include <cstring>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace dialogs = GUI::Dialogs;

// Pairs of description and pattern, each ending in a zero, then one more.
constexpr char kPresetFilter[] = "Presets Files (*.preset)\0*.preset\0\0";
// The size includes the closing zero, so a path can have at most 4095 characters.
constexpr std::size_t kPathBuffer = 4096;

// Joins with exactly one slash where the folder may or may not end in one: "/a" and "/a/" with "x"
// both give "/a/x". A null or empty folder gives the bare name.
std::string InFolder(const char* folder, const std::string& name) {
  std::string path = folder != nullptr ? folder : "";
  if (path.empty())
    return name;
  if (path.back() != '/')
    path += '/';
  return path + name;
}

/// The dialog's answer, or "" when cancelled.
std::string AskForFile(bool save, GUI::HWND owner, const char* title, const std::string& initial) {
  // The buffer goes both ways: it carries the proposed path into the dialog and the chosen path
  // out of it. Filling it with zeros keeps a shorter proposal terminated.
  std::vector<char> file(kPathBuffer, '\0');
  // A proposal longer than 4095 characters is cut, which leaves the last byte zero.
  std::memcpy(file.data(), initial.data(), std::min(initial.size(), file.size() - 1));
  dialogs::OPENFILENAMEA record;
  record.lStructSize = dialogs::OPENFILENAMEA::kRecordSize;
  record.hwndOwner = owner;
  record.lpstrFilter = kPresetFilter;
  record.nFilterIndex = 1;
  record.lpstrFile = file.data();
  record.nMaxFile = static_cast<std::uint32_t>(file.size());
  record.lpstrTitle = title;
  record.Flags = dialogs::ofn::kHideReadOnly;
  dialogs::IFileDialogService& service = dialogs::GetFileDialogService();
  int answered = 0;
  if (save) {
    // The extension is given without a dot, as the Win32 record of the same name expects it.
    record.lpstrDefExt = "preset";
    record.Flags |= dialogs::ofn::kOverwritePrompt;
    answered = service.GetSaveFileName(record);
  } else {
    record.Flags |= dialogs::ofn::kFileMustExist;
    answered = service.GetOpenFileName(record);
  }
  // The text is copied up to its first zero, before the local buffer goes away.
  return answered != 0 ? std::string(file.data()) : std::string();
}

} // namespace

// Follows the same rule as MarkPresetChanged: while tracking is suppressed, the changed flag is
// left as it is.
void CAudioPluginSkinGUI::ClearPresetModified() {
  if (!mTrackingSuppressed)
    SetChangedSincePresetLoaded(false);
}

void CAudioPluginSkinGUI::LoadPresetFile() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr)
    return;
  // The proposal is the savable path if there is one, otherwise a fixed name in the user presets
  // folder. Without data paths it stays empty and the dialog opens with no name.
  std::string initial = mSavablePresetPath;
  if (initial.empty())
    if (const IAudioPluginDataPath* paths = mConnections.GetDataPaths())
      initial = InFolder(paths->GetUserPresetsFolder(), "Preset File");
  const std::string path = AskForFile(false, mSkinWidget->GetHandle(), "Load Preset", initial);
  if (path.empty())
    return;
  // The load runs inside ApplyPreset, whose false result leads to the message. The callback
  // captures locals by reference, so it must not be kept beyond this call.
  if (!ApplyPreset([&] { return presets->LoadPresetFile(path); }))
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not load preset file. Invalid preset file.",
                          "Load Preset Error");
}

void CAudioPluginSkinGUI::SavePresetAs() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr)
    return;
  std::string initial = mSavablePresetPath;
  // Here the fallback name is the current preset's own, so a preset without a savable path is
  // offered under the name it already has.
  if (initial.empty())
    if (const IAudioPluginDataPath* paths = mConnections.GetDataPaths())
      initial = InFolder(paths->GetUserPresetsFolder(), mPresetName);
  const std::string path = AskForFile(true, mSkinWidget->GetHandle(), "Save Preset As", initial);
  if (path.empty())
    return;
  ClearPresetModified();
  if (!presets->SavePresetFile(path))
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not save preset file.", "Save Preset Error");
  PostUndoCheckpoint();
}

// No path is asked for; where the default is kept is left to the presets manager.
void CAudioPluginSkinGUI::SaveAsDefaultPreset() {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr)
    return;
  ClearPresetModified();
  if (!presets->SaveUserDefault())
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not save preset file.", "Save Preset Error");
  PostUndoCheckpoint();
}

void CAudioPluginSkinGUI::ClearDefaultPreset() {
  // ClearUserDefault returns nothing, so there is no failure to show, and neither the changed flag
  // nor the undo history is touched.
  if (IPresetsManager* presets = mConnections.GetPresetsManager())
    presets->ClearUserDefault();
}

} // namespace Wicker::Audio::Plugin
