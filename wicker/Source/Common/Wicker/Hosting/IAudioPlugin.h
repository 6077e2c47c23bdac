#pragma once

#include "Wicker/Audio/Plugin/CXMLPresetFile.h"
#include "Wicker/Hosting/IAudioProcessor.h"
#include "Wicker/Hosting/IPluginEditor.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/Serialization/ISerializable.h"
#include "Wicker/System/IFileLoader.h"

namespace Wicker::Audio::Plugin {

/// Product category codes of a hosted plug-in's description.
enum HostedCategory : int {
  kHostedCategoryEffect = 0,
  kHostedCategoryInstrument = 1,
  kHostedCategoryAnalyzer = 3,
  kHostedCategoryDynamics = 4,
  kHostedCategoryFilter = 6,
  kHostedCategoryDistortion = 7,
  kHostedCategoryDelay = 8,
  kHostedCategoryReverb = 9,
  kHostedCategoryModulation = 10,
  kHostedCategoryGenerator = 12,
  /// The plug-in reports no category.
  kHostedCategoryNone = 13,
  /// A category without a code of its own.
  kHostedCategoryOther = 14,
};

/// One loaded plug-in instance of any format. It writes and reads its whole
/// state as named values. The processor, editor, presets, loader and saver
/// belong to it and die with it; destroying it closes the plug-in and
/// releases its library.
///
/// Calling order every format supports: the loader creates it and a holder
/// (TMTRefCountItem) owns it; Init whenever it is installed while a rate is
/// known and again on every change of the audio set-up; Process once per
/// block while started (off-line callers bracket blocks with Start and
/// Stop); state, parameters, bypass, presets and the editor at any time; the
/// holder's last release destroys it.
class IAudioPlugin : public virtual Serialization::ISerializable {
public:
  virtual const DSP::IConstFilterProductInfo& GetProductInfo() const = 0;
  /// Always present.
  virtual IAudioProcessor& GetAudioProcessor() = 0;
  /// Null when the plug-in has no editor.
  virtual IPluginEditor* GetEditor() = 0;
  /// One preset per program, in program order; Load makes it current. The
  /// length is fixed when the plug-in is loaded.
  virtual Containers::IVector<IPreset>& GetPresets() = 0;
  virtual System::IFileLoader* GetPresetLoader() = 0;
  virtual System::IFileSaver* GetPresetSaver() = 0;
  ~IAudioPlugin() override = default;
};

} // namespace Wicker::Audio::Plugin
