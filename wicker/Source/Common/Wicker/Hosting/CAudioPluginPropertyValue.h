#pragma once

#include <memory>
#include <string>

#include "Wicker/Audio/Plugin/CustomPropertyInit.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Hosting/CProcessorIOMap.h"
#include "Wicker/Hosting/IAudioInitConfig.h"
#include "Wicker/Hosting/IAudioPlugin.h"
#include "Wicker/Hosting/TMTRefCountItem.h"

namespace Wicker::Audio::PluginHost {

/// The audio set-up a hosted plug-in is given: the processing context the
/// plug-in core hands to its custom-property values.
using AudioConfig = Plugin::CAudioProcessingContext;
/// The shared holder of a hosted instance (copies of a value share it).
using PluginHolder = Plugin::TMTRefCountItem<Plugin::IAudioPlugin>;

/// The ids a hosted plug-in's value answers besides its class ids.
namespace HostedValueInterfaces {
/// The hosted instance (Plugin::IAudioPlugin), none without a plug-in.
inline constexpr const char* kAudioPlugin = "{E900AD5C-B0A3-480f-A963-328411029EE6}";
/// The path of the module file the value loads (a const std::string), for
/// formats whose plug-ins are single files (VST2).
inline constexpr const char* kModulePath = "{6F1C2B7E-3D54-4A0B-9E8F-2C7D41A5B930}";
/// Why a stored state's module was not loaded because it lies outside the
/// plug-in folders (a const std::string, empty when no module was refused
/// so), for formats that trust only their folders (VST2).
inline constexpr const char* kRefusedModule = "{0D4E8A31-7B6C-4F25-A1D9-5C3E2F8B7A64}";
} // namespace HostedValueInterfaces

/// A custom property's value that holds a hosted plug-in of some format.
class IAudioPluginPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  /// The name to show for the hosted plug-in.
  virtual void GetPluginName(std::string& out) const = 0;
  /// The holder of the hosted instance (not a new reference), or null.
  virtual PluginHolder* GetPlugin() const = 0;
  virtual const DSP::CProcessorIOMap& GetIOMap() const = 0;
  /// Replaces the channel map; a different map re-initialises the plug-in.
  virtual void SetIOMap(const DSP::CProcessorIOMap& map) = 0;
};

/// The format-neutral part of a hosted plug-in's value: the two audio
/// set-ups (the host's last one, the plug-in's last one), the holder of the
/// instance and the channel map. A format's value derives from it, adds its
/// file and identity handling, its stored form and its own class id, and
/// installs instances through SetHolder; it answers its own class id in
/// GetInterface and passes every other id here.
///
/// The value context (Plugin::InitCustomPropertyValue) reaches it through
/// CustomPropertyInterfaces: kContext gives the audio set-up (Init), kModel
/// the preferences (ConnectPreferences, for the format), kMetadata the
/// property's metadata, whose "AudioInitConfig" object (when it has one)
/// maps the host's set-up to the plug-in's from then on. It answers no
/// sample-rate interface: the set-up carries the rate, so a new rate
/// initialises the plug-in once, together with the block size and channels.
///
/// Runs on the data model's thread, never during the plug-in's Process.
class CAudioPluginPropertyValue : public virtual IAudioPluginPropertyValue,
                                  public virtual Plugin::ICustomPropertyContextTarget,
                                  public virtual Plugin::ICustomPropertyModelTarget,
                                  public virtual Plugin::ICustomPropertyMetadataTarget {
public:
  static const char* GetClassId() { return "{5E522DDD-C426-466f-ACBD-6CBAA35C2FE6}"; }
  static const char* GetInterfaceId() { return "{1CB9A905-C305-400d-8779-1D74B17255AB}"; }

  CAudioPluginPropertyValue() = default;
  /// Copies the set-ups and the map and shares the holder (a reference more)
  /// and the set-up mapping.
  CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other);
  CAudioPluginPropertyValue& operator=(const CAudioPluginPropertyValue&) = delete;
  /// Releases the holder; the instance dies with the last one.
  ~CAudioPluginPropertyValue() override;

  /// The base class id and the value interface: this; kContext, kModel: those
  /// interfaces; kAudioPlugin: the instance or null; the map's id: the map.
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;

  PluginHolder* GetPlugin() const override { return mPlugin; }
  const DSP::CProcessorIOMap& GetIOMap() const override { return mIOMap; }
  void SetIOMap(const DSP::CProcessorIOMap& map) override;

  /// A new host set-up: nothing when it and the plug-in's set-up (the
  /// mapping's answer with a plug-in and a mapping, else the host's) are
  /// what they were, else both are kept and the plug-in initialised.
  void Init(const AudioConfig& config);
  void SetProcessingContext(const AudioConfig* context) override {
    if (context != nullptr)
      Init(*context);
  }
  /// The preferences while they are told (null: released). The base keeps
  /// nothing; a format reads its folder preference here.
  void SetModel(const Runtime::INamedObjectsFactory* model) override { ConnectPreferences(model); }
  /// The mapping the metadata makes under "AudioInitConfig" is held from
  /// now on (the previous one released; null or none: no mapping). It
  /// applies at the next Init or re-initialisation.
  void SetMetadata(const Runtime::IClonableNamedObjectsFactory* metadata) override;
  bool HasInitConfig() const { return mInitConfig != nullptr; }

  /// True when other has a format-neutral part that holds the same instance
  /// (the same holder, or none on both sides) and an equal channel map.
  bool Equals(const DataModel::Objects::IDynamicPropertyValue* other) const override;

  const AudioConfig& GetHostConfig() const { return mHostConfig; }
  const AudioConfig& GetPluginConfig() const { return mPluginConfig; }

protected:
  virtual void ConnectPreferences(const Runtime::INamedObjectsFactory* model) { (void)model; }
  /// Initialises the held plug-in for the host set-up and the channel map:
  /// counts from the map where it overrides them, lowered to the plug-in's
  /// own channels; the processing configuration the one that fits these
  /// counts and the set-up's bus counts best (FindBestIOConfiguration).
  /// Nothing without a plug-in.
  void InitPlugin(bool newPlugin);
  /// Releases the held instance (if any) and holds holder (may be null;
  /// its reference passes to the value).
  void SetHolder(PluginHolder* holder);
  void ReplaceIOMap(const DSP::CProcessorIOMap& map) { mIOMap = map; }

private:
  /// host mapped for the held plug-in, host itself without a mapping.
  AudioConfig MappedConfig(const AudioConfig& host) const;

  AudioConfig mPluginConfig;
  AudioConfig mHostConfig;
  /// Shared with copies, as the metadata gave it to the first.
  std::shared_ptr<const DSP::IAudioInitConfig> mInitConfig;
  PluginHolder* mPlugin = nullptr;
  DSP::CProcessorIOMap mIOMap;
};

/// Field by field, the rate compared exactly.
bool SameAudioConfig(const AudioConfig& a, const AudioConfig& b);

} // namespace Wicker::Audio::PluginHost

WICKER_DECLARE_TYPE_INFO(Wicker::Audio::PluginHost::IAudioPluginPropertyValue, "IAudioPluginPropertyValue",
                         "{1CB9A905-C305-400d-8779-1D74B17255AB}")
