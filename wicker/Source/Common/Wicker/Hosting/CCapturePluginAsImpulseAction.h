#pragma once
// A slot's impulse capture as an action of the skin: run, it records the
// impulse response of the plug-in the slot's property holds, on a private
// copy of it, into the user's documents folder ("IRCapture<n>.wav").

#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

#include <string>

namespace Wicker::Audio::PluginHost {

/// UI thread: Execute runs the whole capture, file included, on the
/// caller's thread; the slot's running plug-in is not touched.
class CCapturePluginAsImpulseAction : public AppEngine::ICustomAction {
public:
  /// The ids the load action copies from its own attributes.
  void SetPluginPropertyId(std::string id) { mPropertyId = std::move(id); }
  void SetSampleRateParamId(std::string id) { mSampleRateId = std::move(id); }
  void SetBlockSizeParamId(std::string id) { mBlockSizeId = std::move(id); }
  const std::string& GetPluginPropertyId() const { return mPropertyId; }
  const std::string& GetSampleRateParamId() const { return mSampleRateId; }
  const std::string& GetBlockSizeParamId() const { return mBlockSizeId; }

  /// The log of failed lookups (none by default); answers the previous one.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  /// Disconnect, then the objects of model: the plug-in property, the rate
  /// and block-size parameters, the four "dsp." channel and bus counts and
  /// "global" (the plug-in folders' preferences). True when the property
  /// and the rate were found; the others are optional.
  bool Connect(const Runtime::IConstDynamicObjectsDictionary* model);
  bool Connect(AppEngine::IAppModelConnect& model) override;
  /// Forgets every object.
  void Disconnect();
  void Release() override { Disconnect(); }
  bool IsConnected() const { return mProperty != nullptr && mSampleRate != nullptr; }

  /// Captures, when connected and the property holds a loaded plug-in.
  /// Nothing is shown to the user; see GetLastFile and GetLastError.
  void Execute() override;
  /// The audio set-up the copy is given: the rate, the block size (0
  /// without), the connected channel counts (-1 without), the bus counts
  /// (0 without).
  AudioConfig GetAudioConfig() const;
  /// The file of the last capture that succeeded, and the reason the last
  /// one failed ("" after a success).
  const std::string& GetLastFile() const { return mLastFile; }
  const std::string& GetLastError() const { return mLastError; }

private:
  std::string mPropertyId;
  std::string mSampleRateId = "dsp.sample_rate";
  std::string mBlockSizeId = "dsp.max_block_size";
  Core::IMessageLog* mLog = nullptr;
  DataModel::IConstCaptureCustomProperty* mProperty = nullptr;
  DataModel::IConstCaptureParam* mSampleRate = nullptr;
  DataModel::IConstCaptureParam* mBlockSize = nullptr;
  DataModel::IConstCaptureParam* mConnectedInputs = nullptr;
  DataModel::IConstCaptureParam* mConnectedOutputs = nullptr;
  DataModel::IConstCaptureParam* mInputBusses = nullptr;
  DataModel::IConstCaptureParam* mOutputBusses = nullptr;
  const Runtime::INamedObjectsFactory* mPreferences = nullptr;
  std::string mLastFile;
  std::string mLastError;
};

/// The capture as a skin's own action type: an ACTION element of this type
/// names the slot's property ("plugin_property_id", required) and, when it
/// does not use "dsp.sample_rate" and "dsp.max_block_size",
/// "sample_rate_param_id" and "max_block_size_param_id"; a button bound to
/// it captures the slot's plug-in. The slot's own menu offers no capture.
class CCapturePluginAsImpulseActionFactory : public AppEngine::ICustomActionFactory {
public:
  static constexpr const char* kActionName = "capture_plugin_as_impulse_action";
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }
  /// Null without "plugin_property_id".
  AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;

private:
  Core::IMessageLog* mLog = nullptr;
};

} // namespace Wicker::Audio::PluginHost
