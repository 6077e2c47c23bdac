/*
 * Holds a counted reference to a hosted plug-in together with its channel map and audio
 * configuration, and initialises the plug-in's processor when one of these changes. Init records
 * the host's configuration and SetIOMap the map; both skip unchanged values and otherwise go
 * through InitPlugin, which works out the channel counts and the best layout. Metadata may supply
 * an object that translates the host's configuration into the plug-in's. GetInterface gives access
 * to the parts by string id.
 */
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"

#include <algorithm>
#include <cstring>

#include "Wicker/PluginInfo/IOConfigurationChoice.h"

namespace Wicker::Audio::PluginHost {

namespace {

bool Is(const char* id, const char* wanted) {
  return std::strcmp(id, wanted) == 0;
}

} // namespace

// Init relies on this to skip work, so a field not compared here could change without the plug-in
// being initialised again.
bool SameAudioConfig(const AudioConfig& a, const AudioConfig& b) {
  return a.sampleRate == b.sampleRate && a.maxBlockSize == b.maxBlockSize && a.connectedInputs == b.connectedInputs &&
         a.connectedOutputs == b.connectedOutputs && a.inputBusses == b.inputBusses && a.outputBusses == b.outputBusses;
}

CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other)
    : mPluginConfig(other.mPluginConfig), mHostConfig(other.mHostConfig), mInitConfig(other.mInitConfig),
      mPlugin(other.mPlugin), mIOMap(other.mIOMap) {
  // Both values now share one holder, and each destructor releases it once, so the copy needs its
  // own reference. The plug-in is not initialised again.
  if (mPlugin != nullptr)
    mPlugin->AddRef();
}

CAudioPluginPropertyValue::~CAudioPluginPropertyValue() {
  SetHolder(nullptr);
}

const void* CAudioPluginPropertyValue::GetInterface(const char* id) const {
  return const_cast<CAudioPluginPropertyValue*>(this)->GetInterface(id);
}

void* CAudioPluginPropertyValue::GetInterface(const char* id) {
  namespace ids = Plugin::CustomPropertyInterfaces;
  if (id == nullptr)
    return nullptr;
  if (Is(id, GetClassId()))
    return this;
  // The caller receives a void pointer, so it must already point at the requested base; with
  // several bases their addresses can differ.
  if (Is(id, GetInterfaceId()))
    return static_cast<IAudioPluginPropertyValue*>(this);
  if (Is(id, ids::kContext))
    return static_cast<Plugin::ICustomPropertyContextTarget*>(this);
  if (Is(id, ids::kModel))
    return static_cast<Plugin::ICustomPropertyModelTarget*>(this);
  if (Is(id, ids::kMetadata))
    return static_cast<Plugin::ICustomPropertyMetadataTarget*>(this);
  if (Is(id, HostedValueInterfaces::kAudioPlugin))
    return mPlugin != nullptr ? &mPlugin->Get() : nullptr;
  // Points into this object and is valid only while it lives. A new map set through SetIOMap also
  // initialises the plug-in again.
  if (Is(id, Runtime::TTypeInfo<DSP::CProcessorIOMap>::GetId()))
    return &mIOMap;
  return nullptr;
}

void CAudioPluginPropertyValue::SetIOMap(const DSP::CProcessorIOMap& map) {
  if (map == mIOMap)
    return;
  mIOMap = map;
  InitPlugin(false);
}

void CAudioPluginPropertyValue::SetMetadata(const Runtime::IClonableNamedObjectsFactory* metadata) {
  using DSP::IAudioInitConfig;
  // The old translation goes first, so null metadata leaves the host's configuration untranslated.
  // The plug-in is not touched here; the change takes effect with the next Init or InitPlugin.
  mInitConfig.reset();
  if (metadata == nullptr)
    return;
  void* made = metadata->CreateObject(IAudioInitConfig::kMetadataName, IAudioInitConfig::kInterfaceId, 0);
  mInitConfig.reset(static_cast<const IAudioInitConfig*>(made));
}

AudioConfig CAudioPluginPropertyValue::MappedConfig(const AudioConfig& host) const {
  if (mPlugin == nullptr || mInitConfig == nullptr)
    return host;
  return mInitConfig->GetPluginConfig(mPlugin->Get().GetAudioProcessor().GetProcessInfo(), host);
}

void CAudioPluginPropertyValue::Init(const AudioConfig& config) {
  const AudioConfig candidate = MappedConfig(config);
  // Both are compared because the same host configuration can map to another plug-in configuration
  // after the metadata or the plug-in has changed.
  if (SameAudioConfig(config, mHostConfig) && SameAudioConfig(candidate, mPluginConfig))
    return;
  // Stored even without a plug-in, so that a later InitPlugin can start from it.
  mHostConfig = config;
  mPluginConfig = candidate;
  InitPlugin(false);
}

void CAudioPluginPropertyValue::InitPlugin(bool newPlugin) {
  if (mPlugin == nullptr)
    return;
  // Mapped again because the holder or the metadata may have changed since Init stored the result.
  mPluginConfig = MappedConfig(mHostConfig);
  const AudioConfig& config = mPluginConfig;
  int inputs = config.connectedInputs;
  int outputs = config.connectedOutputs;
  // A map overrides each direction separately; a negative count in it leaves the configuration's
  // own count in force.
  if (mIOMap.HasMap()) {
    if (mIOMap.GetInputsCount() >= 0)
      inputs = mIOMap.GetInputsCount();
    if (mIOMap.GetOutputsCount() >= 0)
      outputs = mIOMap.GetOutputsCount();
  }
  Plugin::IAudioProcessor& processor = mPlugin->Get().GetAudioProcessor();
  DSP::IProcessInfo& info = processor.GetProcessInfo();
  // An unknown count (-1, before the host told one) takes all of the
  // plug-in's own channels.
  const int ownInputs = info.GetInputs().GetCount();
  const int ownOutputs = info.GetOutputs().GetCount();
  // Never more than the plug-in has: 6 connected inputs on a plug-in with 2 give 2.
  inputs = inputs < 0 ? ownInputs : std::min(inputs, ownInputs);
  outputs = outputs < 0 ? ownOutputs : std::min(outputs, ownOutputs);
  Plugin::InitParams params;
  params.newPlugin = newPlugin;
  params.maxBlockSize = config.maxBlockSize;
  params.mode = 2;
  // The best fit over the channels and the host's buses: a plug-in with
  // several layouts (a VST3 one with side-chain buses) gets the one nearest
  // the host's, not only one of exactly these channel counts.
  params.configurationIndex =
      DSP::FindBestIOConfiguration(info, inputs, outputs, config.inputBusses, config.outputBusses);
  params.inputs = inputs;
  params.outputs = outputs;
  processor.Init(config.sampleRate, params);
}

// Takes over the caller's reference, hence no AddRef, and gives up the one held before. It does
// not initialise the new plug-in.
void CAudioPluginPropertyValue::SetHolder(PluginHolder* holder) {
  if (mPlugin != nullptr)
    mPlugin->Release();
  mPlugin = holder;
}

// Equal means the very same holder and an equal map; the audio configurations do not count. Asking
// by class id returns this class's own pointer, which makes the cast from void valid.
bool CAudioPluginPropertyValue::Equals(const DataModel::Objects::IDynamicPropertyValue* other) const {
  const auto* value =
      other != nullptr ? static_cast<const CAudioPluginPropertyValue*>(other->GetInterface(GetClassId())) : nullptr;
  return value != nullptr && value->mPlugin == mPlugin && value->mIOMap == mIOMap;
}

} // namespace Wicker::Audio::PluginHost
