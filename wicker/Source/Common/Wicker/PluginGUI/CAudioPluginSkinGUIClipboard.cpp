// The editor's presets through the clipboard: the plug-in's preset state
// copied under a name of its plug-in's own, so that only the same plug-in
// offers to paste it.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Serialization/CObjectClipboard.h"
#include "Wicker/System/CMemClipboard.h"

namespace Wicker::Audio::Plugin {
namespace {

/// The object clipboard over the process's clipboard (the windowing
/// layer's CLIPBOARD selection on the editor's thread), reading and
/// writing in the context a preset file has.
struct SPresetClipboard {
  Containers::CNamedAttributes context;
  Serialization::CObjectClipboard clipboard{System::CClipboard::GetInstance()};
  SPresetClipboard() {
    context.SetAttribute("ApplicativeContext", "Preset");
    clipboard.SetContext(&context);
  }
};

} // namespace

std::string CAudioPluginSkinGUI::GetPresetClipboardType() const {
  std::string type = "Preset_";
  if (const IAudioPluginDataPath* paths = mConnections.GetDataPaths()) {
    const char* id = paths->GetPackageId();
    type += id != nullptr ? id : "";
  } else if (const DataModel::Objects::IConstProductInfo* product = mConnections.GetProductInfo()) {
    type += std::string(product->GetCompany()) + "_" + product->GetShortName() + "_";
  }
  return type;
}

void CAudioPluginSkinGUI::CopyPreset() {
  Serialization::ISerializable* state = mConnections.GetStateObject();
  if (state == nullptr)
    return;
  SPresetClipboard clipboard;
  const std::string type = GetPresetClipboardType();
  clipboard.clipboard.Empty();
  if (!clipboard.clipboard.CopyObject(*state, type.c_str(), nullptr))
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Failed to copy preset to clipboard.", "Copy Preset Error");
}

void CAudioPluginSkinGUI::PastePreset() {
  Serialization::ISerializable* state = mConnections.GetStateObject();
  if (state == nullptr)
    return;
  SPresetClipboard clipboard;
  const std::string type = GetPresetClipboardType();
  if (!clipboard.clipboard.PasteObject(*state, type.c_str(), nullptr))
    GUI::ShowErrorMessage(mSkinWidget->GetHandle(), "Could not paste preset from clipboard.", "Paste Preset Error");
  PostUndoCheckpoint();
}

bool CAudioPluginSkinGUI::CanPastePreset() {
  if (mConnections.GetStateObject() == nullptr)
    return false;
  SPresetClipboard clipboard;
  return clipboard.clipboard.CanPaste(GetPresetClipboardType().c_str(), nullptr);
}

} // namespace Wicker::Audio::Plugin
