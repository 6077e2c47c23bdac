#include "Wicker/Hosting/CCapturePluginAsImpulseAction.h"

#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"
#include "Wicker/Hosting/FindTypedObject.h"
#include "Wicker/Hosting/ImpulseCapture.h"

#include <cmath>

namespace Wicker::Audio::PluginHost {
namespace {

std::int32_t Truncated(const DataModel::IConstCaptureParam* param, std::int32_t without) {
  if (param == nullptr)
    return without;
  const double value = param->GetValue();
  return std::isfinite(value) ? static_cast<std::int32_t>(value) : without;
}

} // namespace

Core::IMessageLog* CCapturePluginAsImpulseAction::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

bool CCapturePluginAsImpulseAction::Connect(const Runtime::IConstDynamicObjectsDictionary* model) {
  Disconnect();
  const auto constParam = [&](const std::string& id) {
    return id.empty() ? nullptr : FindTypedObject<DataModel::IConstCaptureParam>(model, id.c_str(), mLog, "object");
  };
  mProperty = mPropertyId.empty()
                  ? nullptr
                  : FindTypedObject<DataModel::IConstCaptureCustomProperty>(model, mPropertyId.c_str(), mLog, "object");
  mSampleRate = constParam(mSampleRateId);
  mBlockSize = constParam(mBlockSizeId);
  mConnectedInputs = constParam("dsp.connected_inputs_count");
  mConnectedOutputs = constParam("dsp.connected_outputs_count");
  mInputBusses = constParam("dsp.input_busses_count");
  mOutputBusses = constParam("dsp.output_busses_count");
  mPreferences = FindTypedObject<Runtime::INamedObjectsFactory>(model, "global", mLog, "object");
  return IsConnected();
}

bool CCapturePluginAsImpulseAction::Connect(AppEngine::IAppModelConnect& model) {
  CAppModelConnectDictionary dictionary;
  dictionary.Bind(&model);
  const bool connected = Connect(&dictionary);
  dictionary.Unbind();
  return connected;
}

void CCapturePluginAsImpulseAction::Disconnect() {
  mProperty = nullptr;
  mSampleRate = mBlockSize = nullptr;
  mConnectedInputs = mConnectedOutputs = mInputBusses = mOutputBusses = nullptr;
  mPreferences = nullptr;
}

AudioConfig CCapturePluginAsImpulseAction::GetAudioConfig() const {
  AudioConfig config;
  config.sampleRate = mSampleRate != nullptr ? mSampleRate->GetValue() : 0.0;
  config.maxBlockSize = Truncated(mBlockSize, 0);
  config.connectedInputs = Truncated(mConnectedInputs, -1);
  config.connectedOutputs = Truncated(mConnectedOutputs, -1);
  config.inputBusses = Truncated(mInputBusses, 0);
  config.outputBusses = Truncated(mOutputBusses, 0);
  return config;
}

void CCapturePluginAsImpulseAction::Execute() {
  if (!IsConnected()) {
    mLastError = "Not connected";
    return;
  }
  const auto* value = static_cast<const IAudioPluginPropertyValue*>(
      mProperty->GetValue().GetInterface(Runtime::TTypeInfo<IAudioPluginPropertyValue>::GetId()));
  if (value == nullptr || mProperty->GetValue().GetInterface(HostedValueInterfaces::kAudioPlugin) == nullptr) {
    mLastError = "No plug-in is loaded";
    return;
  }
  const AudioConfig config = GetAudioConfig();
  const DataModel::IConstObjectInfo* info = mProperty->GetInfo();
  const Runtime::INamedObjectsFactory* preferences = mPreferences;
  // The copy is prepared as the slot prepares a plug-in it loads.
  const auto prepare = [&](DataModel::Objects::IDynamicPropertyValue& copy) {
    namespace ids = Plugin::CustomPropertyInterfaces;
    if (auto* target = static_cast<Plugin::ICustomPropertyMetadataTarget*>(copy.GetInterface(ids::kMetadata)))
      if (info != nullptr && info->GetMetadata() != nullptr)
        target->SetMetadata(info->GetMetadata());
    if (auto* target = static_cast<Plugin::ICustomPropertyModelTarget*>(copy.GetInterface(ids::kModel)))
      target->SetModel(preferences);
    if (auto* target = static_cast<Plugin::ICustomPropertyContextTarget*>(copy.GetInterface(ids::kContext)))
      target->SetProcessingContext(&config);
  };
  std::string file;
  mLastError.clear();
  if (CaptureValueAsImpulse(*value, config, prepare, &file, &mLastError))
    mLastFile = file;
}

} // namespace Wicker::Audio::PluginHost
