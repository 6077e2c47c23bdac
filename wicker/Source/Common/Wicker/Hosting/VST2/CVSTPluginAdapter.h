#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/Hosting/IAudioPlugin.h"
#include "Wicker/Hosting/VST2/CVSTAudioProcessor.h"
#include "Wicker/Hosting/VST2/CVSTEditorAdapter.h"
#include "Wicker/Hosting/VST2/CVSTPresetFile.h"
#include "platform/vst2/Vst2Abi.h"
#include "platform/vst2/host/Module.h"

namespace Wicker::Audio::VSTHost {

/// The product category code of a VST2 category: Unknown 13, Effect 0,
/// Synth 1, Analysis 3, Mastering 4, RoomFx 9, Generator 12, any other 14;
/// effFlagsIsSynth in flags makes it 1 whatever the category.
int ToProductCategory(VstIntPtr vstCategory, VstInt32 flags);

/// One program of a hosted VST2 plug-in. GetName asks the plug-in each time
/// (effGetProgramNameIndexed); Load makes it current (effSetProgram) when
/// the index is below the plug-in's numPrograms, else sends nothing.
class CVSTPreset : public virtual Audio::Plugin::IPreset {
public:
  CVSTPreset() = default;
  CVSTPreset(AEffect* effect, int index) : mIndex(index), mEffect(effect) {}
  const char* GetName() const override;
  bool Load() override;

private:
  int mIndex = 0;
  AEffect* mEffect = nullptr;
  mutable char mName[96] = {};
};

/// A loaded VST2 plug-in as an IAudioPlugin. It owns the module and the
/// plug-in's AEffect; the effect's resvd1 holds the adapter from the start
/// of building to the start of destruction, so that the host callback finds
/// it. While building (effOpen included) and destroying, the adapter is not
/// ready and the callback answers as for an unknown plug-in. Destruction
/// sends effClose (no effMainsChanged of its own) and unloads the module.
/// One thread loads, uses and releases it, except what the host callback
/// and the processor allow on other threads.
class CVSTPluginAdapter : public virtual Audio::Plugin::IAudioPlugin {
public:
  /// Builds on an AEffect the module's entry returned (magic checked).
  /// fallbackName names the plug-in when it names itself with nothing.
  CVSTPluginAdapter(std::unique_ptr<platform::vst2::host::Module> module, AEffect* effect,
                    const std::string& fallbackName);
  ~CVSTPluginAdapter() override;
  CVSTPluginAdapter(const CVSTPluginAdapter&) = delete;
  CVSTPluginAdapter& operator=(const CVSTPluginAdapter&) = delete;

  const DSP::IConstFilterProductInfo& GetProductInfo() const override { return *mProductInfo; }
  Audio::Plugin::IAudioProcessor& GetAudioProcessor() override { return *mProcessor; }
  /// Null for a plug-in without effFlagsHasEditor.
  Audio::Plugin::IPluginEditor* GetEditor() override { return mEditor.get(); }
  CVSTEditorAdapter* GetVSTEditor() { return mEditor.get(); }
  Containers::IVector<Audio::Plugin::IPreset>& GetPresets() override { return mPresets; }
  /// The program and bank files (.fxp, .fxb).
  System::IFileLoader* GetPresetLoader() override { return mPresetFile.get(); }
  System::IFileSaver* GetPresetSaver() override { return mPresetFile.get(); }
  CVSTPresetFile& GetPresetFile() { return *mPresetFile; }
  /// The state's named values (VSTStateNames.h): version 2, bypass,
  /// uniqueID, the bank's chunk or every parameter, program number and
  /// name; true when every value was written.
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Applies a state: a missing version is 1 (in a whole stream); the
  /// bypass; a state of another uniqueID stops there with false; the chunk
  /// (a program's before version 2, else the bank's); from version 2 the
  /// program number and name; every parameter. True when the bypass, the
  /// uniqueID and the chunk or every parameter were there, or for a partial
  /// stream.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  bool IsReady() const { return mReady; }
  AEffect* GetEffect() const { return mEffect; }
  CVSTAudioProcessor& GetVSTProcessor() { return *mProcessor; }
  int GetStateVersion() const { return mStateVersion; }
  bool HasEditorFlag() const { return (mEffect->flags & effFlagsHasEditor) != 0; }

  /// audioMasterSizeWindow of a ready plug-in: the editor's size (kept for a
  /// plug-in with an editor, 0 by 0 otherwise).
  void EditorSizeRequested(int width, int height);
  /// canDo "sizeWindow" of a ready plug-in: it announces its sizes, so the
  /// editor stops polling its rectangle.
  void EditorSizeAnnounced();
  int GetRequestedEditorWidth() const { return mRequestedWidth; }
  int GetRequestedEditorHeight() const { return mRequestedHeight; }
  bool EditorAnnouncesSize() const { return mEditorAnnouncesSize; }

private:
  bool mReady = false;
  std::unique_ptr<DSP::CFilterProductInfo> mProductInfo;
  std::unique_ptr<platform::vst2::host::Module> mModule;
  AEffect* mEffect;
  std::unique_ptr<CVSTAudioProcessor> mProcessor;
  std::unique_ptr<CVSTPresetFile> mPresetFile;
  std::unique_ptr<CVSTEditorAdapter> mEditor;
  int mStateVersion = 2;
  CoreUtilities::TDynamicCollection<CVSTPreset, Audio::Plugin::IPreset> mPresets;
  int mRequestedWidth = 0;
  int mRequestedHeight = 0;
  bool mEditorAnnouncesSize = false;
};

/// The largest counts a hosted plug-in may declare: far above what any
/// plug-in ships (the largest known declare a few thousand parameters), low
/// enough that the objects made per parameter, program and channel stay
/// small. A record past them is refused before anything is made for it.
inline constexpr int kMaxVSTParams = 65536;
inline constexpr int kMaxVSTPrograms = 65536;
inline constexpr int kMaxVSTChannels = 1024;

/// Why the record an entry returned cannot be hosted, "" when it can: it
/// lacks the magic 'VstP' or a function the host calls (the dispatcher,
/// processReplacing, and with parameters setParameter and getParameter),
/// or declares a negative count or one past the bounds above. Reads the
/// record only: nothing of it is called.
std::string CheckVSTRecord(const AEffect& effect);

/// The title and text the slot shows when a plug-in does not load.
inline constexpr const char* kVSTLoadErrorTitle = "Error Loading the Plug-In";
/// "Could not load "<name>"" and the advice to check the module.
std::string GetVSTLoadErrorText(const std::string& pluginName);

/// Loads the VST2 module at path and builds its adapter. The module is
/// opened with immediate, local binding; the entry is "VSTPluginMain", else
/// "main"; it runs under the process-wide entry mutex with
/// audioMasterCurrentId answering shellID, and 0 again once it returned.
/// Null, with the module unloaded and the reason in *reason (when given),
/// for a missing or unloadable file, a module without entry, an entry that
/// returns nothing, and a record CheckVSTRecord refuses (nothing of such a
/// record is called).
std::unique_ptr<CVSTPluginAdapter> LoadVSTPlugin(const std::string& path, std::int32_t shellID,
                                                 std::string* reason = nullptr);

/// The file name of path without folder and last extension.
std::string VSTFallbackName(const std::string& path);

} // namespace Wicker::Audio::VSTHost
