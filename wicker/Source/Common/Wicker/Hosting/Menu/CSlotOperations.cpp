/*
 * Carries out the work behind a slot's menu items: loading, relocating, copying, pasting, presets
 * and the audio I/O map, on the members of the action it serves. Loading and relocating run a file
 * dialog, build a separate plug-in value and hand it to the action's SetValueCaptured only once it
 * has loaded, so a cancel or a failed load leaves the slot's value alone. VST3 loads, pastes and
 * I/O reloads also pass their new value through ConnectValueContext. The shell chooser and the I/O
 * editor can be replaced process-wide; both replacements are shared state behind one mutex.
 */
#include "Wicker/Hosting/Menu/CSlotOperations.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "Wicker/GUI/Dialogs/CDropDownDialog.h"
#include "Wicker/GUI/Dialogs/CFileDialog.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Hosting/FindTypedObject.h"
#include "Wicker/Hosting/Menu/SlotClipboard.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Hosting/VST2/VSTPluginFolders.h"
#include "Wicker/Hosting/VST2/VSTShellPlugins.h"
#include "Wicker/Hosting/VST3/CVST3PluginPropertyValue.h"
#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/CMemClipboard.h"

namespace Wicker::Audio::PluginHost {

using DataModel::Objects::IDynamicPropertyValue;

namespace {

// Appended to the format names for dialog titles and filter names: "Open " + "VST Plug-In" + "
// (64-bit)" reads "Open VST Plug-In (64-bit)". Relocation appends it to the plug-in's name as
// well.
constexpr const char* kBits = " (64-bit)";
constexpr const char* kVSTFormat = "VST Plug-In";
constexpr const char* kVST3Format = "VST3 Plug-In";
// Linux modules are shared objects: the pattern the dialog filters by.
constexpr const char* kVSTPattern = "*.so";
constexpr const char* kVST3Pattern = "*.vst3";

// Guards the two replaceable functions below. It is held only while they are swapped or copied,
// never while one of them runs.
std::mutex gSeamLock;
CSlotOperations::TChooser gChooser;
CSlotOperations::TIOEditor gIOEditor;

// The built-in chooser: the index of the picked name, or -1 when the dialog could not be created
// or was dismissed. Entries are added in the order of names, so the index can be used on the
// caller's own list.
int RunDropDown(GUI::IWidget* owner, const std::string& title, const std::string& prompt,
                const std::vector<std::string>& names) {
  GUI::Dialogs::CDropDownDialog dialog;
  for (const std::string& name : names)
    dialog.AddEntry(name.c_str());
  dialog.SetMessage(prompt.c_str());
  if (!dialog.Create(owner != nullptr ? owner->GetHandle() : GUI::kNoWindow))
    return -1;
  dialog.SetTitle(title.c_str());
  int selected = -1;
  return dialog.RunModal(&selected) ? selected : -1;
}

// Asks through the replacement chooser when one is set, else through the drop-down. The result is
// a valid index into names or -1.
int Choose(GUI::IWidget* owner, const std::string& title, const std::string& prompt,
           const std::vector<std::string>& names) {
  CSlotOperations::TChooser chooser;
  {
    // Copied under the lock and called outside it: a modal dialog may stay open for long, and a
    // chooser that itself calls SetChooser would otherwise deadlock on this non-recursive mutex.
    std::lock_guard lock(gSeamLock);
    chooser = gChooser;
  }
  const int chosen = chooser ? chooser(owner, title, prompt, names) : RunDropDown(owner, title, prompt, names);
  // A replacement may return anything, and callers index with the result. With three names 0 to 2
  // pass, while 3 or -5 become -1.
  return chosen >= 0 && chosen < static_cast<int>(names.size()) ? chosen : -1;
}

// The part before the first ';', or the whole text when there is none, since find then gives npos:
// "*.a;*.b" gives "*.a".
std::string FirstEntry(const std::string& list) {
  return list.substr(0, list.find(';'));
}

// True for an existing regular file only; a folder or an empty path gives false. The error_code
// overload keeps an unreadable path from throwing.
bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

// Returns the previous chooser so that a caller can put it back. An empty function brings back the
// built-in drop-down.
CSlotOperations::TChooser CSlotOperations::SetChooser(TChooser chooser) {
  std::lock_guard lock(gSeamLock);
  TChooser previous = std::move(gChooser);
  gChooser = std::move(chooser);
  return previous;
}

// Works as SetChooser does; with an empty function EditAudioIO falls back to DefaultAudioIOEditor.
CSlotOperations::TIOEditor CSlotOperations::SetIOEditor(TIOEditor editor) {
  std::lock_guard lock(gSeamLock);
  TIOEditor previous = std::move(gIOEditor);
  gIOEditor = std::move(editor);
  return previous;
}

std::string CSlotOperations::LoadErrorText(const std::string& name, bool vst3) {
  return "Could not load \"" + name + "\"\n\nPlease check that this is a compatible " + "64-bit " +
         (vst3 ? "VST3 plug-in." : "VST plug-in.");
}

std::string CSlotOperations::RelocateErrorText(const std::string& name) {
  return "Could not reload \"" + name + "\" from this file.\n\nPlease select a compatible plug-in.";
}

// Turns a preset type list into the extension for the save dialog: "*.fxp;*.fxb" is cut to
// "*.fxp", then loses "*." and gives "fxp". An entry without that prefix is kept as it is, and
// null gives an empty string, for which ChooseFile sets no default extension.
std::string CSlotOperations::DefaultExtension(const char* fileTypes) {
  std::string first = FirstEntry(fileTypes != nullptr ? fileTypes : "");
  if (first.rfind("*.", 0) == 0)
    first.erase(0, 2);
  return first;
}

// Without a widget there is no window to own the message, so nothing is shown and the caller's
// false is the only sign of the failure.
void CSlotOperations::ShowError(const std::string& text, const char* caption) {
  if (mWidget != nullptr)
    GUI::ShowErrorMessage(mWidget->GetHandle(), text.c_str(), caption);
}

// Runs a save or open dialog and writes path only when a file was chosen; on cancel path keeps
// what it held. Empty strings mean "leave this setting out".
bool CSlotOperations::ChooseFile(bool save, const std::string& title, const std::string& folder,
                                 const std::string& file, const std::string& filterName, const std::string& pattern,
                                 const std::string& extension, std::string& path) {
  std::unique_ptr<GUI::Dialogs::CFileDialog> dialog;
  if (save)
    dialog = std::make_unique<GUI::Dialogs::CFileSaveDialog>();
  else
    dialog = std::make_unique<GUI::Dialogs::CFileOpenDialog>();
  dialog->SetTitle(title.c_str());
  // Opening demands an existing file; saving must accept a new name.
  dialog->SetFileMustExist(!save);
  // A known file wins over the folder, which is used only when file is empty.
  if (!file.empty())
    dialog->SetFileName(file.c_str());
  else if (!folder.empty())
    dialog->SetInitialDirectory(folder.c_str());
  if (!pattern.empty())
    dialog->AddFilter(filterName.c_str(), pattern.c_str());
  if (!extension.empty())
    dialog->SetDefaultExtension(extension.c_str());
  char* chosen = nullptr;
  if (!dialog->Show(mWidget, chosen) || chosen == nullptr) {
    // The dialog hands back an array that this method must free on both ways out. Deleting null is
    // harmless, so the cancelled case needs no test.
    delete[] chosen;
    return false;
  }
  path = chosen;
  delete[] chosen;
  return true;
}

// Takes the first folder from the VST path preference when that is set and not empty, else from
// the list GetVSTPluginFolders gives without a preference. The fallback also applies when the
// preference yields no folder. An empty result makes the dialog open without an initial directory.
std::string CSlotOperations::InitialVSTFolder() const {
  // The folders a saved song's restore trusts: the dialog opens in the
  // first of them.
  std::vector<std::string> folders;
  if (mAction.mVSTPath != nullptr) {
    const char* text = mAction.mVSTPath->GetValue();
    if (text != nullptr && *text != 0) {
      const std::string preference = text;
      folders = VSTHost::GetVSTPluginFolders(&preference);
    }
  }
  if (folders.empty())
    folders = VSTHost::GetVSTPluginFolders(nullptr);
  return folders.empty() ? std::string() : folders.front();
}

// Gives a new value the metadata, model and audio configuration of this slot. A value lacking one
// of the three target interfaces skips that step. Callers run it before LoadPlugin or DeSerialize.
void CSlotOperations::ConnectValueContext(IDynamicPropertyValue& value) {
  // The property's metadata first: the set-up below may be mapped by it.
  if (auto* metadata = static_cast<Plugin::ICustomPropertyMetadataTarget*>(
          value.GetInterface(Plugin::CustomPropertyInterfaces::kMetadata))) {
    const DataModel::IConstObjectInfo* info =
        mAction.mConstProperty != nullptr ? mAction.mConstProperty->GetInfo() : nullptr;
    if (info != nullptr && info->GetMetadata() != nullptr)
      metadata->SetMetadata(info->GetMetadata());
  }
  if (auto* model = static_cast<Plugin::ICustomPropertyModelTarget*>(
          value.GetInterface(Plugin::CustomPropertyInterfaces::kModel))) {
    // Null when the action has no model; the target is told so as well.
    const Runtime::INamedObjectsFactory* global =
        mAction.mModel != nullptr
            ? FindTypedObject<Runtime::INamedObjectsFactory>(mAction.mModel, "global", nullptr, "object")
            : nullptr;
    model->SetModel(global);
  }
  if (auto* context = static_cast<Plugin::ICustomPropertyContextTarget*>(
          value.GetInterface(Plugin::CustomPropertyInterfaces::kContext))) {
    // A local of this block: the pointer handed over is good only during the call.
    const AudioConfig config = mAction.GetAudioConfig();
    context->SetProcessingContext(&config);
  }
}

// Puts a freshly loaded value into the slot and opens the editor unless it is already open. The
// parameter mapping and the custom name belonged to the previous plug-in, so both are reset before
// the new value goes in.
bool CSlotOperations::InstallLoaded(const IDynamicPropertyValue& value) {
  // Must come before the resets below, or choosing the plug-in already loaded would lose its
  // mapping and name.
  if (mAction.mConstProperty != nullptr && value.Equals(&mAction.mConstProperty->GetValue()))
    return true; // the same plug-in again: nothing changes, not even the mapping
  mAction.MapParameter(-1);
  if (mAction.mCustomName != nullptr)
    mAction.mCustomName->SetValue("");
  mAction.SetValueCaptured(value);
  if (mAction.mEditorWindow == nullptr || !mAction.mEditorWindow->IsOpen())
    mAction.ShowEditorOrError(true, true);
  return true;
}

// Asks for a module, then for one of its plug-ins when it is a shell holding several, and installs
// the result. False after a cancel or a failed load, with the slot untouched in both cases.
bool CSlotOperations::LoadVST() {
  if (mAction.mProperty == nullptr)
    return false;
  std::string path;
  const std::string format = std::string(kVSTFormat) + kBits;
  if (!ChooseFile(false, "Open " + format, InitialVSTFolder(), "", format, kVSTPattern, "", path))
    return false;
  // Stays 0 when the file lists at most one plug-in or when there is no widget to ask over.
  std::int32_t id = 0;
  const auto plugins = VSTHost::EnumerateShellPlugins(path);
  if (plugins.size() > 1 && mWidget != nullptr) {
    std::vector<std::string> names;
    for (const auto& entry : plugins)
      names.push_back(entry.second);
    const int chosen = Choose(mWidget, "VST Plug-In Shell - Select", "Please select the plug-in to insert:", names);
    if (chosen < 0)
      return false;
    // The names were pushed in the order of plugins, so the index fits both: choosing the third
    // name gives 2 and takes plugins[2].first.
    id = plugins[static_cast<std::size_t>(chosen)].first;
  }
  VSTHost::CVSTPluginPropertyValue value;
  if (!value.LoadPlugin(path, id)) {
    // The value that failed is asked for its name, which goes into the error text.
    std::string name;
    value.GetPluginName(name);
    ShowError(LoadErrorText(name, false), "Error Loading the Plug-In");
    return false;
  }
  return InstallLoaded(value);
}

// Follows the steps of LoadVST with class ids in place of shell ids, and with the value connected
// to its context before it loads.
bool CSlotOperations::LoadVST3() {
  if (mAction.mProperty == nullptr)
    return false;
  std::string path;
  const std::string format = std::string(kVST3Format) + kBits;
  if (!ChooseFile(false, "Open " + format, FirstEntry(VST3Host::GetDefaultVST3Folder()), "", format, kVST3Pattern, "",
                  path))
    return false;
  platform::vst3::Uid id{};
  const auto classes = VST3Host::EnumerateVST3Plugins(path);
  if (classes.size() > 1 && mWidget != nullptr) {
    std::vector<std::string> names;
    for (const auto& entry : classes)
      names.push_back(entry.name);
    const int chosen = Choose(mWidget, "VST3 Plug-In Shell - Select", "Please select the plug-in to insert:", names);
    if (chosen < 0)
      return false;
    // Several classes need a choice; a single one is taken without asking. In the remaining cases,
    // no class listed or several without a widget, id stays as initialised.
    id = classes[static_cast<std::size_t>(chosen)].classId;
  } else if (classes.size() == 1) {
    id = classes.front().classId;
  }
  VST3Host::CVST3PluginPropertyValue value;
  ConnectValueContext(value);
  if (!value.LoadPlugin(path, id)) {
    std::string name;
    value.GetPluginName(name);
    ShowError(LoadErrorText(name, true), "Error Loading the Plug-In");
    return false;
  }
  return InstallLoaded(value);
}

namespace {

/// The relocation loop shared by both formats: V is the concrete value.
template <class V> bool Relocate(V& copy, const std::function<bool(std::string&)>& choose,
                                 const std::function<void(const std::string&)>& fail,
                                 const std::function<void(const IDynamicPropertyValue&)>& install) {
  // Ends only when the user cancels or a file loads: after a failure the message is shown and the
  // dialog comes back. The attempts work on the caller's copy, so the slot's own value is not
  // touched until install runs.
  for (;;) {
    std::string path;
    if (!choose(path))
      return false;
    if (copy.ReloadFromPath(path)) {
      install(copy);
      return true;
    }
    fail(path);
  }
}

} // namespace

// Points the slot's plug-in at another file. Unlike InstallLoaded it resets neither mapping nor
// custom name and opens no editor, as the plug-in is meant to stay the same.
bool CSlotOperations::RelocateVST() {
  if (mAction.mProperty == nullptr)
    return false;
  const auto* current = static_cast<const VSTHost::CVSTPluginPropertyValue*>(
      mAction.mProperty->GetValue().GetInterface(VSTHost::CVSTPluginPropertyValue::GetClassId()));
  // Null when the slot holds a value of another type, such as a VST3 plug-in.
  if (current == nullptr)
    return false;
  VSTHost::CVSTPluginPropertyValue copy(*current);
  std::string name;
  copy.GetPluginName(name);
  name += kBits;
  const std::string format = std::string(kVSTFormat) + kBits;
  // The lambdas capture locals by reference, which holds because Relocate calls them before it
  // returns.
  return Relocate(
      copy,
      [&](std::string& path) {
        return ChooseFile(false, "Locate " + name, InitialVSTFolder(), "", format, kVSTPattern, "", path);
      },
      [&](const std::string&) { ShowError(RelocateErrorText(name), "Error Relocating the Plug-In"); },
      [&](const IDynamicPropertyValue& value) { mAction.SetValueCaptured(value); });
}

bool CSlotOperations::RelocateVST3() {
  if (mAction.mProperty == nullptr)
    return false;
  const auto* current = static_cast<const VST3Host::CVST3PluginPropertyValue*>(
      mAction.mProperty->GetValue().GetInterface(VST3Host::CVST3PluginPropertyValue::GetClassId()));
  if (current == nullptr)
    return false;
  // Copied through Clone, which returns the base type; the cast recovers the concrete one that
  // Relocate needs for ReloadFromPath. The clone stays owned by the unique_ptr.
  std::unique_ptr<IDynamicPropertyValue> clone(current->Clone());
  auto* copy = dynamic_cast<VST3Host::CVST3PluginPropertyValue*>(clone.get());
  if (copy == nullptr)
    return false;
  std::string name;
  copy->GetPluginName(name);
  name += kBits;
  const std::string format = std::string(kVST3Format) + kBits;
  return Relocate(
      *copy,
      [&](std::string& path) {
        return ChooseFile(false, "Locate " + name, FirstEntry(VST3Host::GetDefaultVST3Folder()), "", format,
                          kVST3Pattern, "", path);
      },
      [&](const std::string&) { ShowError(RelocateErrorText(name), "Error Relocating the Plug-In"); },
      [&](const IDynamicPropertyValue& value) { mAction.SetValueCaptured(value); });
}

// Starts at the last preset used if that file still exists, else in the plug-in's default folder.
// The type list serves as both filter name and pattern, and only saving gets a default extension.
bool CSlotOperations::PresetDialog(bool save, const char* fileTypes, const char* defaultFolder, std::string& path) {
  const std::string types = fileTypes != nullptr ? fileTypes : "";
  const std::string& last = mAction.mLastPresetPath;
  const std::string file = FileExists(last) ? last : "";
  return ChooseFile(save, save ? "Save Preset File" : "Open Preset File", defaultFolder != nullptr ? defaultFolder : "",
                    file, types, types, save ? DefaultExtension(fileTypes) : "", path);
}

bool CSlotOperations::LoadPreset() {
  Plugin::IAudioPlugin* plugin = mAction.LoadedPlugin();
  // Null both without a plug-in and for a plug-in that offers no preset loader; either way the
  // operation ends before a dialog opens.
  System::IFileLoader* loader = plugin != nullptr ? plugin->GetPresetLoader() : nullptr;
  if (loader == nullptr)
    return false;
  std::string path;
  if (!PresetDialog(false, loader->GetFileTypes(), loader->GetDefaultFolder(), path))
    return false;
  if (!loader->Load(path.c_str())) {
    // The plug-in keeps what it had: say so, and keep the last good path.
    ShowError("Could not load the preset file \"" + path + "\".", "Error Loading the Preset");
    return false;
  }
  mAction.mLastPresetPath = path;
  return true;
}

bool CSlotOperations::SavePresetAs() {
  Plugin::IAudioPlugin* plugin = mAction.LoadedPlugin();
  System::IFileSaver* saver = plugin != nullptr ? plugin->GetPresetSaver() : nullptr;
  if (saver == nullptr)
    return false;
  std::string path;
  if (!PresetDialog(true, saver->GetFileTypes(), saver->GetDefaultFolder(), path))
    return false;
  // Written beside the target first: a failed or partial write (a full
  // disk) leaves an existing preset as it was.
  const std::string temp = path + ".saving";
  std::error_code error;
  // Success needs both the saver's word and a file on disk, since the rename below would have
  // nothing to move otherwise.
  bool saved = saver->Save(temp.c_str()) && FileExists(temp);
  if (saved) {
    // Saving "a.fxp" writes "a.fxp.saving" and renames it here. Both names lie in the same folder,
    // so the rename replaces the target in one step rather than copying.
    std::filesystem::rename(temp, path, error);
    saved = !error;
  }
  if (!saved) {
    // Clears away a partial file; the error_code form does not throw when none was written.
    std::filesystem::remove(temp, error);
    ShowError("Could not save the preset file \"" + path + "\".", "Error Saving the Preset");
    return false;
  }
  mAction.mLastPresetPath = path;
  return true;
}

// Needs only the read-only property, so it works where loading and pasting, which need mProperty,
// return false. Custom name and map are optional: the name is passed as null and the map as empty
// when the slot has none.
bool CSlotOperations::CopyPlugin() {
  if (mAction.mConstProperty == nullptr)
    return false;
  const IDynamicPropertyValue& value = mAction.mConstProperty->GetValue();
  // A value without this interface is not a hosted plug-in, so the clipboard is left as it is.
  if (value.GetInterface(kValueType) == nullptr)
    return false;
  System::IClipboard& clipboard = System::CClipboard::GetInstance();
  const char* name = mAction.mCustomName != nullptr ? mAction.mCustomName->GetValue() : nullptr;
  std::vector<std::int32_t> map;
  if (mAction.mMapping != nullptr)
    map = mAction.CopyParamsMap();
  return CopySlotToClipboard(clipboard, value, name, map);
}

bool CSlotOperations::CutPlugin() {
  const bool copied = CopyPlugin();
  RemovePlugin();
  return copied;
}

bool CSlotOperations::CanPaste() {
  return CanPasteSlot(System::CClipboard::GetInstance());
}

bool CSlotOperations::CanPasteWithMap() {
  return CanPasteParamsMap(System::CClipboard::GetInstance());
}

// Replaces the slot's plug-in with the one on the clipboard, along with its custom name if the
// slot has a name parameter. False when the slot cannot be written or the clipboard yields no
// value.
bool CSlotOperations::PastePlugin() {
  if (mAction.mProperty == nullptr)
    return false;
  System::IClipboard& clipboard = System::CClipboard::GetInstance();
  std::unique_ptr<IDynamicPropertyValue> value(
      PasteSlotValue(clipboard, [this](IDynamicPropertyValue& created) { ConnectValueContext(created); }));
  if (!value)
    return false;
  std::string name;
  if (mAction.mCustomName != nullptr)
    name = PasteSlotName(clipboard);
  mAction.PastePluginValue(*value, name.c_str());
  if (mAction.mEditorWindow == nullptr || !mAction.mEditorWindow->IsOpen())
    mAction.ShowEditorOrError(true, true);
  return true;
}

// A missing mapping or a clipboard without a map still counts as success, because the plug-in
// itself was pasted. False means either that nothing was pasted or that the plug-in is in but some
// parameters found no control.
bool CSlotOperations::PastePluginWithMap() {
  if (!PastePlugin())
    return false;
  if (mAction.mMapping == nullptr)
    return true;
  std::vector<std::int32_t> indexes;
  if (!PasteParamsMap(System::CClipboard::GetInstance(), indexes))
    return true;
  if (!mAction.PasteParamsMap(indexes)) {
    ShowError("Could not map all parameters: all controls are already assigned.", "Incomplete Parameter Mapping");
    return false;
  }
  return true;
}

// Lets the user edit a copy of the I/O map, then rebuilds the plug-in from its own serialized
// state and gives it the new map. The current value stays in the slot until the rebuilt one is
// complete; cancel, an unchanged map or a failed reload return false.
bool CSlotOperations::EditAudioIO() {
  IAudioPluginPropertyValue* current = mAction.CurrentValue();
  Plugin::IAudioPlugin* plugin = mAction.LoadedPlugin();
  if (mAction.mProperty == nullptr || current == nullptr || plugin == nullptr || mAction.mConnectedInputs == nullptr ||
      mAction.mConnectedOutputs == nullptr)
    return false;
  DSP::CProcessorIOMap map = current->GetIOMap();
  const long inputs = std::lround(mAction.mConnectedInputs->GetValue());
  const long outputs = std::lround(mAction.mConnectedOutputs->GetValue());
  // The parameters hold floating-point counts, so they are rounded rather than cut: 2.0 inputs and
  // 5.9999 outputs give 2 and 6, and the editor gets the larger, 6.
  const int channels = static_cast<int>(std::max(inputs, outputs));
  std::string title;
  if (mAction.mCustomName != nullptr && mAction.mCustomName->GetValue() != nullptr &&
      *mAction.mCustomName->GetValue() != 0)
    title = mAction.mCustomName->GetValue();
  else
    current->GetPluginName(title);
  title += " Audio I/O";
  TIOEditor editor;
  {
    std::lock_guard lock(gSeamLock);
    editor = gIOEditor;
  }
  if (!editor)
    editor = DefaultAudioIOEditor();
  if (!editor || !editor(mWidget, title, map, plugin->GetAudioProcessor(), channels))
    return false;
  if (map == current->GetIOMap())
    return false; // nothing changed: the plug-in is not reloaded
  // Reloaded through its own state: a new value of the same type reads it.
  Serialization::CMemDataObject state;
  if (!current->Serialize(&state))
    return false;
  // Created by type id, so one path serves both plug-in formats. hosted is a second view of the
  // same object, which reloaded owns.
  std::unique_ptr<IDynamicPropertyValue> reloaded(Runtime::CreateObjectAs<IDynamicPropertyValue>(current->GetTypeId()));
  auto* hosted = reloaded ? static_cast<IAudioPluginPropertyValue*>(reloaded->GetInterface(kValueType)) : nullptr;
  if (hosted == nullptr)
    return false;
  ConnectValueContext(*reloaded);
  // A stored state loads modules from the plug-in folders only: a plug-in
  // the user loaded from elsewhere would come back missing. The slot keeps
  // the plug-in it has rather than lose it.
  if (!reloaded->DeSerialize(&state) || hosted->GetPlugin() == nullptr) {
    std::string name;
    current->GetPluginName(name);
    ShowError("Could not reload \"" + name + "\" with the new audio inputs and outputs.", "Error Loading the Plug-In");
    return false;
  }
  // After DeSerialize, because the state was taken from the current value and so predates the
  // edit.
  hosted->SetIOMap(map);
  mAction.SetValueCaptured(*reloaded);
  return true;
}

} // namespace Wicker::Audio::PluginHost
