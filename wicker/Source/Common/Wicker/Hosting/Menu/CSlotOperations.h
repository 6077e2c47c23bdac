#pragma once
// The operations behind a slot's menu: loading a VST2 or VST3 plug-in from a
// file (a shell's sub-plug-in chosen in a drop-down), relocating a plug-in
// whose module moved, the hosted plug-in's preset files, copying, cutting
// and pasting the whole slot (with its parameter map) and the audio I/O
// edit. Each ends, when it succeeds, in one new value of the slot's
// property; the action follows it from there.
#include "Wicker/Hosting/CLoadAudioPluginAction.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Wicker::GUI {
class IWidget;
}

namespace Wicker::Audio::PluginHost {

/// GUI (= skin model) thread. Dialogs and boxes go through the toolkit's
/// services, so tests answer them; the clipboard is the process's
/// (CClipboard).
class CSlotOperations {
public:
  /// The object type a slot is copied as (the plug-in value's interface id).
  static constexpr const char* kValueType = "{1CB9A905-C305-400d-8779-1D74B17255AB}";
  /// The clipboard format of the copied custom name.
  static constexpr const char* kNameFormat = "_FennickAudio_-[PluginName]-{A4DF3AE3-ED5B-4804-9290-FDBC9350A708}";
  static constexpr const char* kParamsMapType = "PluginParamsMap";

  /// Asks the user to pick one of names; the index, or -1 for none. The
  /// toolkit's drop-down dialog over owner by default.
  using TChooser = std::function<int(GUI::IWidget* owner, const std::string& title, const std::string& prompt,
                                     const std::vector<std::string>& names)>;
  /// Replaces the process-wide chooser (null: the drop-down dialog again);
  /// returns the previous one.
  static TChooser SetChooser(TChooser chooser);

  /// A modal edit of a channel map: true when confirmed. The audio I/O
  /// dialog by default.
  using TIOEditor = std::function<bool(GUI::IWidget* owner, const std::string& title, DSP::CProcessorIOMap& map,
                                       Plugin::IAudioProcessor& processor, int channels)>;
  static TIOEditor SetIOEditor(TIOEditor editor);

  /// widget: the slot's widget, owner of every dialog; without it load
  /// failures are silent and no shell is offered for choice.
  CSlotOperations(CLoadAudioPluginAction& action, GUI::IWidget* widget) : mAction(action), mWidget(widget) {}

  bool LoadVST();
  bool LoadVST3();
  /// Asks for the moved module until one loads or the user cancels.
  bool RelocateVST();
  bool RelocateVST3();
  /// Through the loaded plug-in's preset loader and saver; a failure is
  /// told in an error box. A save is written to a temporary file beside
  /// the chosen one and renamed over it only once the saver succeeded.
  bool LoadPreset();
  bool SavePresetAs();
  /// The value with its whole state, the custom name and this slot's
  /// parameter map onto the clipboard.
  bool CopyPlugin();
  bool CutPlugin();
  /// Reads a plug-in value back from the clipboard; anything that is not a
  /// plug-in value, or does not read whole, is refused and changes nothing.
  bool PastePlugin();
  bool PastePluginWithMap();
  void RemovePlugin() { mAction.RemovePlugin(); }
  /// Edits a copy of the value's channel map; only a confirmed, changed map
  /// reloads the plug-in (its state carried) with the new map.
  bool EditAudioIO();

  /// The clipboard holds a plug-in value.
  static bool CanPaste();
  /// The clipboard holds a parameter map.
  static bool CanPasteWithMap();

  /// The error texts (exact, for the boxes and their tests).
  static std::string LoadErrorText(const std::string& name, bool vst3);
  static std::string RelocateErrorText(const std::string& name);
  /// The default extension of a saver's file types: the first entry
  /// without "*." ("*.fxp;*.fxb" gives "fxp").
  static std::string DefaultExtension(const char* fileTypes);

private:
  bool ChooseFile(bool save, const std::string& title, const std::string& folder, const std::string& file,
                  const std::string& filterName, const std::string& pattern, const std::string& extension,
                  std::string& path);
  std::string InitialVSTFolder() const;
  bool InstallLoaded(const DataModel::Objects::IDynamicPropertyValue& value);
  void ShowError(const std::string& text, const char* caption);
  void ConnectValueContext(DataModel::Objects::IDynamicPropertyValue& value);
  bool PresetDialog(bool save, const char* fileTypes, const char* defaultFolder, std::string& path);

  CLoadAudioPluginAction& mAction;
  GUI::IWidget* mWidget;
};

/// The audio I/O dialog as the default channel-map editor.
CSlotOperations::TIOEditor DefaultAudioIOEditor();

} // namespace Wicker::Audio::PluginHost
