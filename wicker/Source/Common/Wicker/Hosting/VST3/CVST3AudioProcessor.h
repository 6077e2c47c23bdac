#pragma once

#include <cstdint>

#include "Wicker/Hosting/IAudioProcessor.h"
#include "Wicker/Hosting/VST3/CVST3HostParamAdapter.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Processor.h"

namespace Wicker::Audio::VST3Host {

/// The audio side of a hosted VST3 plug-in: its channels (the sum of its
/// audio buses), its set-up (setupProcessing, setActive, setProcessing),
/// its latency and tail, and the parameter list over the controller.
///
/// This processor configures and switches the plug-in; it does not run
/// blocks yet: Process hands the plug-in nothing. It has no bypass of its
/// own yet.
class CVST3AudioProcessor : public virtual Audio::Plugin::IAudioProcessor {
public:
  /// Holds a reference to each interface; controller may be null.
  CVST3AudioProcessor(platform::vst3::IAudioProcessor* processor, platform::vst3::IComponent* component,
                      platform::vst3::IEditController* controller);
  ~CVST3AudioProcessor() override;
  CVST3AudioProcessor(const CVST3AudioProcessor&) = delete;
  CVST3AudioProcessor& operator=(const CVST3AudioProcessor&) = delete;

  DSP::IProcessInfo& GetProcessInfo() override { return mProcessInfo; }
  DSP::IIOConfiguration& GetIOConfiguration() override { return mIOConfiguration; }
  /// getTailSamples; kInfiniteTail (all ones) is -1. 0 once released.
  int GetTailSize() override;
  /// getLatencySamples at each call; 0 once released.
  int GetLatency() override;
  /// Stop; setupProcessing (real time, 32-bit, the block size or 1024, the
  /// rate); Start.
  void Init(double sampleRate, const Audio::Plugin::InitParams& params) override;
  /// setActive 1 then setProcessing 1, only when off.
  void Start() override;
  void Process(const Audio::Plugin::ProcessContext& context) override;
  void Idle() override {}
  /// setProcessing 0 then setActive 0, only when on.
  void Stop() override;
  void SetBypass(bool bypass) override { mBypassed = bypass; }
  bool IsBypassed() const override { return mBypassed; }
  Core::IEventProvider* GetBypassChangedEvent() override { return nullptr; }
  const Containers::IConstVector<Audio::Plugin::IHostedParam>& GetParams() const override { return mParams; }
  Containers::IVector<Audio::Plugin::IHostedParam>& GetParams() override { return mParams; }
  /// SetPlainValue on parameter index (of the vector).
  void SetParameter(int index, double value) override;

  CVST3HostParamsAdapter& GetVST3Params() { return mParams; }
  bool IsActive() const { return mActive; }
  /// Stops, lets the parameters forget the controller and releases every
  /// interface: afterwards nothing reaches the plug-in.
  void ReleasePlugin();

private:
  CVST3HostParamsAdapter mParams;
  platform::vst3::Ptr<platform::vst3::IAudioProcessor> mProcessor;
  platform::vst3::Ptr<platform::vst3::IComponent> mComponent;
  DSP::CProcessInfo mProcessInfo;
  DSP::CIOConfiguration mIOConfiguration;
  bool mActive = false;
  bool mBypassed = false;
};

} // namespace Wicker::Audio::VST3Host
