#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "Wicker/Core/TCommand.h"
#include "Wicker/Hosting/CHostedAudioLock.h"
#include "Wicker/Hosting/IAudioProcessor.h"
#include "Wicker/Hosting/VST3/CVST3HostParamAdapter.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/System/CMTEventProvider.h"
#include "platform/os/FastCounter.h"
#include "platform/vst3/EventList.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/ParameterChanges.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"

namespace Wicker::Audio::VST3Host {

/// The speaker arrangement a host gives a bus of n channels: the standard
/// layouts for 0 to 14 and 24 channels, else the lowest n speaker bits.
platform::vst3::SpeakerArrangement SpeakerArrangementForChannels(int channels);

/// The audio side of a hosted VST3 plug-in.
///
/// Construction reads the buses and probes the I/O configurations the
/// plug-in accepts: configuration 0 (the buses active by default) and one
/// per distinct accepted combination of 1 to 8 channels on the first bus(es).
/// Init sets the plug-in up for a rate, block size and configuration; Process
/// runs one host block as pieces of at most the set-up block size (1024 when
/// the host gave none), with the parameter values changed since the last
/// block at offset 0 of the first piece and every MIDI event in the piece
/// that contains its position. Without a bypass parameter of the plug-in's
/// own, bypass gives the host input delayed by the plug-in's latency.
///
/// While the host sends no audio, a 150 ms timer on the process-wide message
/// loop sends the changed parameter values to the plug-in in zero-sample
/// calls, once ten ticks have passed without audio.
///
/// Threads: Init, Start, Stop and SetBypass on the set-up thread; Process on
/// the audio thread, which never waits: while Init holds the audio lock it
/// passes the input through (silence without one). Process allocates
/// nothing: every buffer is sized at construction and Init.
class CVST3AudioProcessor : public virtual Audio::Plugin::IAudioProcessor {
public:
  /// Holds a reference to each interface; controller may be null.
  CVST3AudioProcessor(platform::vst3::IAudioProcessor* processor, platform::vst3::IComponent* component,
                      platform::vst3::IEditController* controller);
  ~CVST3AudioProcessor() override;
  CVST3AudioProcessor(const CVST3AudioProcessor&) = delete;
  CVST3AudioProcessor& operator=(const CVST3AudioProcessor&) = delete;

  DSP::IProcessInfo& GetProcessInfo() override { return mProcessInfo; }
  /// The configuration chosen at the last Init, else the description's.
  DSP::IIOConfiguration& GetIOConfiguration() override;
  /// getTailSamples; kInfiniteTail (all ones) is -1. 0 once released.
  int GetTailSize() override;
  /// getLatencySamples at each call; 0 once released.
  int GetLatency() override;
  /// Under the audio lock: Stop, setActive 0, setupProcessing (real time,
  /// 32-bit, the block size or 1024, the rate), the configuration's
  /// arrangements and buses (inputs/outputs limit the channels used; < 0 no
  /// limit), buffers sized, setActive 1, Start. An index outside the
  /// configurations picks the first that fits the bus counts.
  void Init(double sampleRate, const Audio::Plugin::InitParams& params) override;
  /// setProcessing 1, only when off.
  void Start() override;
  void Process(const Audio::Plugin::ProcessContext& context) override;
  void Idle() override {}
  /// setProcessing 0, only when on.
  void Stop() override;
  /// The plug-in's bypass parameter to its maximum (minimum) when it has
  /// one; the event fires when the flag changed.
  void SetBypass(bool bypass) override;
  bool IsBypassed() const override { return mBypassed.load(); }
  Core::IEventProvider* GetBypassChangedEvent() override { return &mBypassChanged; }
  const Containers::IConstVector<Audio::Plugin::IHostedParam>& GetParams() const override { return mParams; }
  Containers::IVector<Audio::Plugin::IHostedParam>& GetParams() override { return mParams; }
  /// SetPlainValue on parameter index (of the vector).
  void SetParameter(int index, double value) override;

  CVST3HostParamsAdapter& GetVST3Params() { return mParams; }
  bool IsActive() const { return mActive; }
  /// Controller indexes of the bypass and program-change parameters, -1 when
  /// none (at most one of them is set).
  int GetBypassParamIndex() const { return mBypassIndex; }
  int GetProgramParamIndex() const { return mProgramIndex; }
  /// The arrangements (inputs, then outputs) of configuration index.
  const std::vector<platform::vst3::SpeakerArrangement>& GetArrangements(int index) const {
    return mArrangements[static_cast<std::size_t>(index)].arrangements;
  }
  /// One idle tick as the timer runs it (tests drive it directly).
  void IdleTick();
  /// Stops the idle timer and processing, lets the parameters forget the
  /// controller and releases every interface: afterwards nothing reaches the
  /// plug-in.
  void ReleasePlugin();

private:
  struct CArrangementList {
    std::vector<platform::vst3::SpeakerArrangement> arrangements; // inputs, then outputs
    std::vector<bool> active;
  };
  struct CBusSide {
    std::vector<platform::vst3::AudioBusBuffers> buffers;
    std::vector<platform::vst3::AudioBusBuffers> flush;
    std::vector<float*> pointers; // every channel, bus after bus
    std::vector<float*> direct;   // per channel: the block's host samples, else null
    int total = 0;
  };
  /// The audio lock: Init and the release wait for it (yielding); Process
  /// and the idle tick only try.
  using CAudioLock = PluginHost::CHostedAudioLock;
  using CHold = PluginHost::CHostedAudioHold;
  struct CDelayLine {
    std::vector<float> ring;
    int length = 0;
    int position = 0;
  };

  void ProbeConfigurations();
  DSP::CIOConfiguration Describe(int inputBuses, int outputBuses);
  void AddAccepted(const std::vector<platform::vst3::SpeakerArrangement>& candidate, int inBuses, int outBuses);
  void SetUpSide(CBusSide& side, platform::vst3::BusDirection direction, const CArrangementList& list, int offset,
                 int count, int limit);
  /// Changed values into mInChanges at offset 0; true when any.
  bool GatherChanges();
  void ConvertMidi(const Audio::Plugin::ProcessContext& context, int pieceStart, int length, int& looked);
  void AddControllerPoint(int16_t channel, int32_t controller, int32_t offset, double value);
  void SendMidiOut(const Audio::Plugin::ProcessContext& context, int pieceStart);
  void ProcessBypassed(const Audio::Plugin::ProcessContext& context, bool changes);
  void PassDry(const Audio::Plugin::ProcessContext& context);
  void FillTimeContext(Audio::Plugin::ITransportInfo* transport);
  void AdvanceTime(int samples);
  void SetDelayLength(int latency);
  /// The block's input (length samples) into the line, as the bypass would
  /// have delayed it.
  void FeedDelay(CDelayLine& line, const DSP::SConstStreamView& in, int length);
  void ReadBypassBack();
  void RunBypassed(const Audio::Plugin::ProcessContext& context);

  CVST3HostParamsAdapter mParams;
  DSP::CProcessInfo mProcessInfo;
  int mChosen = -1;
  platform::vst3::Ptr<platform::vst3::IAudioProcessor> mProcessor;
  platform::vst3::Ptr<platform::vst3::IEditController> mController;
  platform::vst3::Ptr<platform::vst3::IComponent> mComponent;
  platform::vst3::Ptr<platform::vst3::IMidiMapping> mMidiMapping;
  platform::vst3::Ptr<platform::vst3::EventList> mInEvents;
  platform::vst3::Ptr<platform::vst3::EventList> mOutEvents;
  platform::vst3::Ptr<platform::vst3::ParameterChanges> mInChanges;
  platform::vst3::Ptr<platform::vst3::ParameterChanges> mOutChanges;
  CBusSide mInputs;
  CBusSide mOutputs;
  std::int32_t mAudioIns = 0;
  std::int32_t mAudioOuts = 0;
  std::int32_t mEventIns = 0;
  std::int32_t mEventOuts = 0;
  std::vector<CArrangementList> mArrangements;
  int mBypassIndex = -1;
  int mProgramIndex = -1;
  double mSampleRate = 44100.0;
  std::vector<CDelayLine> mDelays;
  std::vector<std::vector<float>> mScratch;
  std::int32_t mMaxBlock = 0;
  std::int32_t mPieceSize = 1024;
  // Switched on the set-up thread, read by Process and the idle tick.
  std::atomic<bool> mActive{false};
  std::atomic<bool> mProcessing{false};
  std::atomic<bool> mBypassed{false};
  System::CMTEventProvider mBypassChanged;
  Core::TCommand<CVST3AudioProcessor> mBypassListener{this, &CVST3AudioProcessor::ReadBypassBack};
  std::vector<double> mLastSent;
  std::uint32_t mSeenStores = 0; // the parameters' store count at the last look
  platform::vst3::ProcessContext mTime{};
  // The blocks' system time: read under the audio lock only, so one thread
  // at a time; the cheap counter keeps the clock's system-call path off
  // every block.
  platform::os::FastCounter mBlockClock;
  CAudioLock mAudioLock;
  std::atomic<bool> mAudioRan{false};
  std::atomic<int> mIdleTicks{0};
  std::atomic<bool> mAudioActive{false};
  std::atomic<bool> mTimerEnabled{false};
  Core::TCommand<CVST3AudioProcessor> mIdleCommand{this, &CVST3AudioProcessor::IdleTick};
  bool mTimerStarted = false;
};

} // namespace Wicker::Audio::VST3Host
