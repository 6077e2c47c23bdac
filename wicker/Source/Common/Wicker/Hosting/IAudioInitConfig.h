#pragma once
// How a skin shapes the audio set-up a hosted plug-in is given: a metadata
// object of the slot's property, asked for by name, that maps the host's
// set-up to the plug-in's for the plug-in's own channels and
// configurations.

#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/Audio/Plugin/CustomPropertyInit.h"

namespace Wicker::Audio::DSP {

class IAudioInitConfig {
public:
  /// The metadata name and interface id a property value asks for.
  static constexpr const char* kMetadataName = "AudioInitConfig";
  static constexpr const char* kInterfaceId = "{A0BE585B-1E48-4115-926B-735420DD2024}";

  /// The set-up to initialise a plug-in with, whose channels and
  /// configurations are info's, when the host's set-up is host.
  virtual Plugin::CAudioProcessingContext GetPluginConfig(IProcessInfo& info,
                                                          const Plugin::CAudioProcessingContext& host) const = 0;
  /// Objects made under kMetadataName are deleted through this interface.
  virtual ~IAudioInitConfig() = default;
};

} // namespace Wicker::Audio::DSP
