// The editor's menus: the main menu and the presets menu, built afresh
// from the services of the moment each time they are shown; the entries
// that are not the editor's own actions are actions made for the one menu.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/PluginGUI/SkinFolderScan.h"
#include "Wicker/GUI/WindowFunctions.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Wicker::Audio::Plugin {
namespace {

// The maker whose plug-ins offer "Check for Updates".
constexpr const char* kUpdatesCompany = "Fennick Audio";
// The range doubles as the menu's layout: -1 is "Disabled", 0 "All Channels" and 1 to 16 the MIDI
// channels, 18 rows in all. A channel's row is the channel minus kFirstChannel, so the first value
// must stay the lowest one offered.
constexpr int kFirstChannel = -1;
constexpr int kLastChannel = 16;
// Program numbers are shown for the first 128 presets of a bank only.
constexpr int kProgramsPerBank = 128;

// Lets a lambda stand where an action wants a command. What the lambda captures has to stay valid
// for as long as the item can be chosen; an empty function makes Execute do nothing.
class CFunctionCommand : public Core::ICommand {
public:
  explicit CFunctionCommand(std::function<void()> run) : mRun(std::move(run)) {}
  void Execute() override {
    if (mRun)
      mRun();
  }

private:
  std::function<void()> mRun;
};

/// An action for one menu, owned by the menu it is added to.
int AddFunctionItem(GUI::IMenu& menu, const std::string& name, std::function<void()> run, bool enabled = true) {
  auto* action = new DataModel::Objects::CAction(new CFunctionCommand(std::move(run)), true);
  action->GetWritableInfo().SetName(name.c_str());
  // Before it is added, so that the item is made greyed.
  action->SetEnabled(enabled);
  // The position returned is what callers hand to SetItemChecked to tick the new item.
  return menu.AddActionItem(action, true, nullptr);
}

// A greyed line with no action behind it, used as the "(None)" placeholder.
void AddDisabledItem(GUI::IMenu& menu, const char* text) {
  menu.SetItemEnabled(menu.AddItem(text, nullptr), false);
}

// Null and empty paths count as absent, and the error_code overload makes a failed lookup (an
// unreadable parent folder, say) come back as false instead of throwing into the menu's
// construction.
bool PathExists(const char* path) {
  std::error_code error;
  return path != nullptr && *path != '\0' && std::filesystem::exists(path, error);
}

// The format may use both numbers or the bank alone, since printf ignores surplus arguments:
// "%.3d/%.3d - " with 1 and 5 gives "001/005 - ", "%.3d - " gives "001 - ". Only the prefix goes
// through the fixed buffer; the name is appended as a string, so its length is not limited, and a
// null name leaves the bare prefix.
std::string Numbered(const char* format, int bank, int program, const char* name) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, format, bank, program);
  return prefix + std::string(name != nullptr ? name : "");
}

std::string ChannelName(int channel) {
  if (channel == -1)
    return "Disabled";
  if (channel == 0)
    return "All Channels";
  return "Channel " + std::to_string(channel);
}

} // namespace

void CAudioPluginSkinGUI::ShowMainMenu() {
  GUI::CPopupMenu menu;
  if (mConnections.GetPresetsManager() != nullptr) {
    // The raw pointer is used just to fill the submenu; passing true hands it to the parent, so
    // nothing here deletes it.
    auto* presets = new GUI::CMenu("Presets");
    menu.AddSubMenu(presets, true);
    BuildPresetsMenu(*presets);
    menu.AddSeparator();
  }
  if (mConnections.GetOptions().skinFeatures) {
    auto* skins = new GUI::CMenu("Preset Skin");
    menu.AddSubMenu(skins, true);
    AddPresetSkinMenu(*skins);
    menu.AddSeparator();
  }
  // Passed with false, unlike the items made for one menu: the editor keeps these actions and
  // shows them again next time.
  if (mUndo != nullptr)
    menu.AddActionItem(mUndo.get(), false, nullptr);
  if (mRedo != nullptr)
    menu.AddActionItem(mRedo.get(), false, nullptr);
  menu.AddSeparator();
  // Only the settings this editor leads to: a hosted plug-in's editor has
  // none of its own (SetSettingsCommands with none).
  if (mPresetSettings)
    AddFunctionItem(menu, "Preset Settings...", [this] { mPresetSettings(); });
  if (mGlobalSettings)
    AddFunctionItem(menu, "Global Settings...", [this] { mGlobalSettings(); });
  if (mPresetSettings || mGlobalSettings)
    menu.AddSeparator();
  const IAudioPluginDataPath* paths = mConnections.GetDataPaths();
  // The path may be set while the file is not installed, so the disk is asked each time the menu
  // opens.
  if (paths != nullptr && PathExists(paths->GetManualFile()))
    menu.AddActionItem(&mManual, false, nullptr);
  const DataModel::Objects::IConstProductInfo* product = mConnections.GetProductInfo();
  if (product != nullptr && std::strcmp(product->GetCompany(), kUpdatesCompany) == 0) {
    menu.AddActionItem(&mWebsite, false, nullptr);
    menu.AddSeparator();
  }
  if (paths != nullptr && PathExists(paths->GetLegalFolder()))
    menu.AddActionItem(&mLegal, false, nullptr);
  menu.AddActionItem(&mAbout, false, nullptr);
  const Core::C2DPoint at = GUI::GetMousePosition();
  menu.Track(mSkinWidget.get(), at.GetX(), at.GetY());
}

void CAudioPluginSkinGUI::ShowPresetsMenu() {
  GUI::CPopupMenu menu;
  BuildPresetsMenu(menu);
  const Core::C2DPoint at = GUI::GetMousePosition();
  menu.Track(mSkinWidget.get(), at.GetX(), at.GetY());
}

// Fills either the presets popup or the main menu's submenu. Factory presets form bank 0 and user
// presets start at bank 1; a bank of -1 passed down switches numbering off.
void CAudioPluginSkinGUI::BuildPresetsMenu(GUI::IMenu& menu) {
  IPresetsManager* presets = mConnections.GetPresetsManager();
  if (presets == nullptr)
    return;
  CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  // Numbers help only a user who sends program changes, so "Disabled" (-1) or missing settings
  // leave the names plain.
  const bool numbered = settings != nullptr && settings->GetProgramChangeChannel() >= 0;
  {
    const IPresetsManager::SPresetLists before = presets->GetPresetLists();
    if (before.factory.empty() && before.user.empty())
      AddDisabledItem(menu, "(None)");
  }
  presets->RescanPresets();
  const IPresetsManager::SPresetLists lists = presets->GetPresetLists();
  // Read after the rescan, so that it refers to the same lists as the ones just fetched.
  int current = presets->GetCurrentPresetIndex();
  if (!lists.factory.empty()) {
    AddPresetFolderMenu(menu, lists.factoryFolder, lists.factory, numbered ? 0 : -1, 0, current);
    // The current index counts factory presets first, then user ones, while each folder's items
    // index their own list. With 10 factory presets, a current index of 12 becomes 2 in the user
    // list; an index of 3 becomes -7, which ticks no user preset.
    current -= static_cast<int>(lists.factory.size());
  }
  // Each top-level user folder takes a bank of its own, and loose presets take the next one: with
  // two folders these are banks 1 and 2, and the first loose preset is "003/000 - ".
  AddPresetItems(menu, lists.userFolder, lists.user, numbered ? 1 : -1, 0, current, true);
  menu.AddSeparator();
  if (settings != nullptr) {
    AddProgramChangeMenu(menu);
    menu.AddSeparator();
  }
  if (mConnections.GetStateObject() != nullptr) {
    // Worked out at each build, since the clipboard may have changed since the last menu.
    mPaste.SetEnabled(CanPastePreset());
    for (DataModel::Objects::IConstAction* action : {static_cast<DataModel::Objects::IConstAction*>(&mLoadPreset),
                                                     static_cast<DataModel::Objects::IConstAction*>(&mRevert),
                                                     static_cast<DataModel::Objects::IConstAction*>(&mSave),
                                                     static_cast<DataModel::Objects::IConstAction*>(&mSaveAs)})
      menu.AddActionItem(action, false, nullptr);
    menu.AddSeparator();
    menu.AddActionItem(&mCopy, false, nullptr);
    menu.AddActionItem(&mPaste, false, nullptr);
    menu.AddSeparator();
    menu.AddActionItem(&mSaveAsDefault, false, nullptr);
    menu.AddActionItem(&mClearDefault, false, nullptr);
  }
}

int CAudioPluginSkinGUI::AddPresetFolderMenu(GUI::IMenu& parent, const CPresetFolder& folder,
                                             const std::vector<std::shared_ptr<IPreset>>& presets, int bank,
                                             int program, int current) {
  const std::string name = bank != -1 ? Numbered("%.3d - ", bank, 0, folder.name.c_str()) : folder.name;
  auto* submenu = new GUI::CMenu(name.c_str());
  parent.AddSubMenu(submenu, true);
  if (!folder.folders.empty() || !folder.items.empty())
    return AddPresetItems(*submenu, folder, presets, bank, program, current, false);
  AddDisabledItem(*submenu, "(None)");
  return 0;
}

int CAudioPluginSkinGUI::AddPresetItems(GUI::IMenu& menu, const CPresetFolder& folder,
                                        const std::vector<std::shared_ptr<IPreset>>& presets, int bank, int program,
                                        int current, bool newBankPerFolder) {
  for (const CPresetFolder& sub : folder.folders) {
    program += AddPresetFolderMenu(menu, sub, presets, bank, program, current);
    // The test for -1 keeps numbering off: incrementing it would give 0, a real bank, and the next
    // folder would be numbered.
    if (newBankPerFolder && bank != -1) {
      program = 0;
      ++bank;
    }
  }
  int added = 0;
  for (const int index : folder.items) {
    // An index outside the list is skipped without using up a program number.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size())
      continue;
    const std::shared_ptr<IPreset>& preset = presets[static_cast<std::size_t>(index)];
    // Program 127 is the last to get a prefix; from 128 on, beyond what a MIDI program change can
    // address, the name stands alone.
    const std::string name = bank != -1 && program < kProgramsPerBank
                                 ? Numbered("%.3d/%.3d - ", bank, program, preset->GetName())
                                 : std::string(preset->GetName());
    // The lambda copies the shared pointer, so the preset outlives the list it came from while the
    // menu is open.
    const int position = AddFunctionItem(menu, name, [this, preset] { SelectPresetFromMenu(preset); });
    if (index == current)
      menu.SetItemChecked(position, true);
    ++program;
    ++added;
  }
  return added;
}

// The caller must have checked that there are default settings; they are used here without a test.
// A choice is stored and saved to disk at once.
void CAudioPluginSkinGUI::AddProgramChangeMenu(GUI::IMenu& menu) {
  CAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  auto* channels = new GUI::CMenu("MIDI Program Change");
  menu.AddSubMenu(channels, true);
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
    AddFunctionItem(*channels, ChannelName(channel), [settings, channel] {
      settings->SetProgramChangeChannel(channel);
      settings->Save();
    });
  // Turns the channel into its row: -1 ticks row 0, channel 5 row 6. This holds only while the
  // submenu contains nothing but the loop's items.
  channels->SetItemChecked(settings->GetProgramChangeChannel() - kFirstChannel, true);
}

void CAudioPluginSkinGUI::AddPresetSkinMenu(GUI::IMenu& menu) {
  if (const IAudioPluginDataPath* paths = mConnections.GetDataPaths()) {
    SSkinFolder factory, user;
    const char* factoryFolder = paths->GetFactorySkinsFolder();
    const char* userFolder = paths->GetUserSkinsFolder();
    int found = ScanSkinFolder(factoryFolder != nullptr ? factoryFolder : "", factory, false);
    found += ScanSkinFolder(userFolder != nullptr ? userFolder : "", user, true);
    // Factory skins come first, then the user's, and a group that adds no items gets no separator.
    if (found > 0) {
      const auto select = [this](const std::string& path) { SelectSkinFile(path); };
      if (AddSkinMenuItems(menu, factory, select) > 0)
        menu.AddSeparator();
      if (AddSkinMenuItems(menu, user, select) > 0)
        menu.AddSeparator();
    }
  }
  const bool global = UsesGlobalSkin();
  // Greyed and ticked when the global skin is already in use; "Save As Global Skin" below is
  // greyed then too, as there is no separate preset skin to save.
  const int useGlobal = AddFunctionItem(
      menu, "Use Global Skin", [this] { SwitchToGlobalSkin(); }, !global);
  menu.SetItemChecked(useGlobal, global);
  AddFunctionItem(menu, "Load...", [this] { ChooseSkinForPreset(); });
  menu.AddSeparator();
  AddFunctionItem(
      menu, "Save As Global Skin", [this] { SaveAsGlobalSkin(); }, !global);
}

// The load is handed to ApplyPreset as a function, so its result is returned there. The preset is
// captured by reference, which is valid only during this call.
void CAudioPluginSkinGUI::SelectPresetFromMenu(const std::shared_ptr<IPreset>& preset) {
  if (preset != nullptr)
    ApplyPreset([&preset] { return preset->Load(); });
}

} // namespace Wicker::Audio::Plugin
