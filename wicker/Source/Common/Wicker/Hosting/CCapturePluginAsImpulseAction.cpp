/*
 * Records the impulse response of the plug-in held by a slot's custom property, and offers this as
 * an action that a skin can create. The factory reads the property and parameter ids from the
 * skin's attributes, Connect turns them into model objects, and Execute passes the current value
 * and audio set-up to CaptureValueAsImpulse with a callback that prepares the private copy. The
 * model objects are borrowed pointers, so Connect has to come before Execute and Disconnect before
 * the model goes. A failure is left as text in mLastError.
 */
#include "Wicker/Hosting/CCapturePluginAsImpulseAction.h"

#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"
#include "Wicker/Hosting/FindTypedObject.h"
#include "Wicker/Hosting/ImpulseCapture.h"

#include <cmath>

namespace Wicker::Audio::PluginHost {
namespace {

// Casting NaN or an infinity to an integer is undefined in C++, so these give the fallback, as a
// missing parameter does. Other values lose their fraction: 512.9 becomes 512.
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
  // An id set to empty means no object, so it is neither looked up nor logged.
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
  // The dictionary only adapts the model for the lookups. The members keep the objects found, not
  // the dictionary, so it can be unbound and destroyed on return.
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
  // -1 marks a connected count as unknown, which keeps it apart from a real count of 0 channels.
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
  // A value of a hosted format can still hold no instance, for example after a failed load, so the
  // instance is asked for separately.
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
    // The order matters: the metadata installs the set-up mapping and the model brings the
    // preferences, and both must be in place when the context arrives, because the context
    // initialises the plug-in with them.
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

namespace {

/// The skin's capture: its optional objects (the block size, the channel
/// and bus counts, "global") may be missing from a plug-in's model, and a
/// lookup the skin model logs counts as a failed load, so it looks them up
/// unlogged as the slot's own capture does; Connect still fails without the
/// property or the rate.
class CSkinImpulseCaptureAction : public CCapturePluginAsImpulseAction {
public:
  // Drops the log it is given, so mLog stays null and Connect's lookups run without one.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog*) override { return nullptr; }
};

} // namespace

AppEngine::ICustomAction*
CCapturePluginAsImpulseActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  const char* property = attributes.GetValue("plugin_property_id");
  if (property == nullptr || *property == 0)
    return nullptr;
  auto* action = new CSkinImpulseCaptureAction;
  action->SetPluginPropertyId(property);
  // Present but empty means the default, as the load action reads them.
  if (const char* rate = attributes.GetValue("sample_rate_param_id"); rate != nullptr && *rate != 0)
    action->SetSampleRateParamId(rate);
  if (const char* block = attributes.GetValue("max_block_size_param_id"); block != nullptr && *block != 0)
    action->SetBlockSizeParamId(block);
  return action;
}

} // namespace Wicker::Audio::PluginHost
