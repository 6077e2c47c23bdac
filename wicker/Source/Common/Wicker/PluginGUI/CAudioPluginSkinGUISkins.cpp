// The editor's skin choice from its menu: a skin of the preset's own from
// the file dialog or the listed skins, back to the global skin, and the
// shown skin made the global one.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/GUI/Dialogs/IFileDialogService.h"
#include "Wicker/GUI/WindowFunctions.h"

#include <filesystem>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace dialogs = GUI::Dialogs;

// Pairs of description and pattern, each ending in a zero, then one more.
constexpr char kSkinFilter[] = "Skin Files (*.xml)\0*.xml\0\0";
constexpr std::size_t kPathBuffer = 4096;

bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

void CAudioPluginSkinGUI::MarkPresetChanged() {
  if (!mTrackingSuppressed)
    SetChangedSincePresetLoaded(true);
}

bool CAudioPluginSkinGUI::ChooseSkinFileForPreset() {
  return ChooseSkinFile(GetSkinFile(), UsesGlobalSkin());
}

bool CAudioPluginSkinGUI::ChooseSkinFile(const std::string& proposal, bool global) {
  const char* title = global ? "Choose global skin" : "Choose skin for current preset";
  for (;;) {
    std::vector<char> file(kPathBuffer, '\0');
    if (IsFile(proposal))
      proposal.copy(file.data(), std::min(proposal.size(), file.size() - 1));
    dialogs::OPENFILENAMEA record;
    record.lStructSize = dialogs::OPENFILENAMEA::kRecordSize;
    record.hwndOwner = mSkinWidget->GetHandle();
    record.lpstrFilter = kSkinFilter;
    record.nFilterIndex = 1;
    record.lpstrFile = file.data();
    record.nMaxFile = static_cast<std::uint32_t>(file.size());
    record.lpstrTitle = title;
    record.Flags = dialogs::ofn::kFileMustExist | dialogs::ofn::kHideReadOnly;
    if (dialogs::GetFileDialogService().GetOpenFileName(record) == 0)
      return false;
    {
      std::lock_guard lock(mLock);
      mSkinFile = NormaliseSkinPath(file.data());
    }
    if (LoadSkin())
      return true;
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not load skin. Please choose a valid skin file or cancel.",
                          "Error");
  }
}

void CAudioPluginSkinGUI::ChooseSkinForPreset() {
  const std::string previousFile = GetSkinFile();
  const bool previousGlobal = UsesGlobalSkin();
  // A skin may place the widget it is loaded into; the editor's stays put.
  const Core::C2DPoint position = mSkinWidget->GetPosition();
  {
    std::lock_guard lock(mLock);
    mUseGlobalSkin = false;
  }
  if (!ChooseSkinFileForPreset()) {
    // Cancelled: after a failed attempt the skin that was shown comes back,
    // and that still counts as a change of the preset's skin.
    bool reloaded = false;
    if (GetSkinFile() != previousFile) {
      {
        std::lock_guard lock(mLock);
        mSkinFile = previousFile;
      }
      reloaded = LoadSkinWithFallback();
    }
    if (!reloaded) {
      std::lock_guard lock(mLock);
      mUseGlobalSkin = previousGlobal;
      return;
    }
  }
  {
    std::lock_guard lock(mLock);
    mUseGlobalSkin = false;
  }
  mSkinWidget->SetPosition(position);
  MarkPresetChanged();
  AddUndoCheckpoint();
}

void CAudioPluginSkinGUI::SelectSkinFile(const std::string& path) {
  const Core::C2DPoint position = mSkinWidget->GetPosition();
  {
    std::lock_guard lock(mLock);
    mSkinFile = path;
    mUseGlobalSkin = false;
  }
  if (!LoadSkinWithFallback())
    return;
  mSkinWidget->SetPosition(position);
  MarkPresetChanged();
  AddUndoCheckpoint();
}

void CAudioPluginSkinGUI::SwitchToGlobalSkin() {
  std::string previous;
  {
    std::lock_guard lock(mLock);
    if (mUseGlobalSkin)
      return;
    mUseGlobalSkin = true;
    previous = mSkinFile;
    UseGlobalSkin();
    if (mSkinFile == previous)
      return; // the same file: nothing to load, nothing changed
  }
  LoadSkinWithFallback();
  MarkPresetChanged();
  AddUndoCheckpoint();
}

void CAudioPluginSkinGUI::SaveAsGlobalSkin() {
  CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  if (settings == nullptr)
    return;
  MarkPresetChanged();
  std::string file;
  {
    std::lock_guard lock(mLock);
    mUseGlobalSkin = true;
    file = mSkinFile;
  }
  // The skin on screen stays: nothing is loaded.
  if (NormaliseSkinPath(settings->GetGlobalSkinFile()) != file)
    StoreGlobalSkin(file);
}

} // namespace Wicker::Audio::Plugin
