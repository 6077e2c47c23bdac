#pragma once

#include <mutex>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Hosting/IAudioProcessor.h"
#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "platform/vst2/Vst2Abi.h"

namespace Wicker::Audio::VSTHost {

/// The audio side of a hosted VST2 plug-in: its I/O description (pins named
/// by the plug-in), its configuration (sample rate, block size, speaker
/// arrangement), switching on and off, bypass, parameters, and what the host
/// callback hands the plug-in (time information, sample rate, block size)
/// or takes from it (MIDI events).
///
/// This processor configures and switches the plug-in; it does not run
/// blocks yet: Process hands the plug-in nothing.
class CVSTAudioProcessor : public virtual Audio::Plugin::IAudioProcessor {
public:
  CVSTAudioProcessor(AEffect* effect, audioMasterCallback host);
  CVSTAudioProcessor(const CVSTAudioProcessor&) = delete;
  CVSTAudioProcessor& operator=(const CVSTAudioProcessor&) = delete;

  DSP::IProcessInfo& GetProcessInfo() override { return mProcessInfo; }
  DSP::IIOConfiguration& GetIOConfiguration() override { return mIOConfiguration; }
  /// effGetTailSize: 0 (the plug-in does not say) is -1, 1 (no tail) is 0.
  int GetTailSize() override;
  /// initialDelay, read at each call.
  int GetLatency() override { return mEffect->initialDelay; }
  /// Stop; effSetSampleRate; effSetBlockSize (1024 without a block size);
  /// effSetSpeakerArrangement for the channel counts (within the plug-in's);
  /// a refused arrangement keeps the plug-in's own counts; Start.
  void Init(double sampleRate, const Audio::Plugin::InitParams& params) override;
  /// effMainsChanged 1, only when off.
  void Start() override;
  void Process(const Audio::Plugin::ProcessContext& context) override;
  void Idle() override {}
  /// effMainsChanged 0, only when on.
  void Stop() override;
  /// effSetBypass for a plug-in that answered canDo "bypass"; the event fires on a change.
  void SetBypass(bool bypass) override;
  bool IsBypassed() const override { return mBypassed; }
  /// Null for a plug-in that bypasses itself.
  Core::IEventProvider* GetBypassChangedEvent() override {
    if (mSoftBypass)
      return nullptr;
    return &mBypassChanged;
  }
  const Containers::IConstVector<Audio::Plugin::IHostedParam>& GetParams() const override { return mParams; }
  Containers::IVector<Audio::Plugin::IHostedParam>& GetParams() override { return mParams; }
  void SetParameter(int index, double value) override;

  // ---- What the host callback uses ----
  CVSTHostParamsAdapter& GetVSTParams() { return mParams; }
  double GetSampleRate() const { return mSampleRate; }
  /// The block size Init was given: -1 before Init, 0 when it was given none.
  int GetBlockSize() const { return mBlockSize; }
  /// The record handed to the plug-in; marks that the plug-in uses it.
  VstTimeInfo* TakeTimeInfo();
  bool IsTimeInfoWanted() const { return mTimeInfoWanted; }
  bool HasSoftBypass() const { return mSoftBypass; }
  bool IsActive() const { return mActive; }
  /// The plug-in's MIDI output: each MIDI event goes to the target of the
  /// block being processed; false with no events, or when a hand-over failed
  /// or there is no target.
  bool TakeEvents(const VstEvents* events);

private:
  void ClearTimeInfo();

  CVSTHostParamsAdapter mParams;
  AEffect* mEffect;
  DSP::CProcessInfo mProcessInfo;
  DSP::CIOConfiguration mIOConfiguration;
  double mSampleRate = 44100.0;
  int mBlockSize = -1;
  bool mActive = false;
  bool mBypassed = false;
  Core::CEventProvider mBypassChanged;
  std::mutex mMIDILock;
  MIDI::IMIDITarget* mMIDITarget = nullptr;
  bool mSoftBypass = false;
  bool mTimeInfoWanted = false;
  VstTimeInfo mTimeInfo{};
};

} // namespace Wicker::Audio::VSTHost
