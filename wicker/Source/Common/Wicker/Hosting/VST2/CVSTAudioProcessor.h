#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Wicker/Audio/DSP/StreamsAccess.h"
#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCircularBuffer.h"
#include "Wicker/Hosting/CHostedAudioLock.h"
#include "Wicker/Hosting/IAudioProcessor.h"
#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/System/CPreciseCPUWatch.h"
#include "platform/vst2/MidiEventBlock.h"
#include "platform/vst2/Vst2Abi.h"

namespace Wicker::Audio::VSTHost {

/// The audio side of a hosted VST2 plug-in: its I/O description (pins named
/// by the plug-in), its configuration (sample rate, block size, speaker
/// arrangement), switching on and off, bypass, parameters, and what the host
/// callback hands the plug-in (time information, sample rate, block size)
/// or takes from it (MIDI events).
///
/// Process never allocates for a plug-in whose channel counts stay as they
/// were at Init: the event records, the slice buffers and the bypass delay
/// lines are made at construction and Init. Init may run on another thread
/// than Process (a slot's audio I/O changed while the host plays): it holds
/// the audio lock, and a block that finds it held passes its input on.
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
  /// Time info, MIDI in (effProcessEvents), processReplacing on the block
  /// in slices of at most the promised block size (1024 without one), MIDI
  /// out to the context's target. Bypassed without a soft bypass, the
  /// plug-in is not called and the outputs are the inputs delayed by its
  /// latency.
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
  /// filter is the plug-in's mask of the fields it needs: the system time is
  /// read for every block only once a call asked for it (kVstNanosValid) or
  /// asked for everything (0), since the clock read costs a block more than
  /// the rest of the record together.
  VstTimeInfo* TakeTimeInfo(VstIntPtr filter = 0);
  bool IsTimeInfoWanted() const { return mTimeInfoWanted.load(std::memory_order_relaxed); }
  bool IsSystemTimeWanted() const { return mNanosWanted.load(std::memory_order_relaxed); }
  bool HasSoftBypass() const { return mSoftBypass; }
  bool IsActive() const { return mActive; }
  /// The plug-in's MIDI output: each MIDI event goes to the target of the
  /// block being processed, or waits (up to 2048 events) for the next block
  /// that has one; false with no events or when a hand-over failed.
  bool TakeEvents(const VstEvents* events);
  /// The longest bypass delay kept without allocating; a longer latency is
  /// cut to it.
  int GetBypassDelayCapacity() const;
  /// The bypass delay lines hold at least this many samples whatever the
  /// latency at Init (plug-ins often report theirs only after some blocks).
  static constexpr int kBypassDelayReserve = 16384;

private:
  void ClearTimeInfo();
  void CompleteTimeInfo();
  void FillSystemTime();
  void SetTimeInfo(Audio::Plugin::ITransportInfo* transport);
  void SetMIDIOutputTarget(MIDI::IMIDITarget* target);
  /// The pointer arrays, slice buffers and delay lines for the plug-in's
  /// current channel counts and slice size.
  void UpdateChannelArrays();
  int SliceSize() const { return mBlockSize > 0 ? mBlockSize : kDefaultSlice; }
  /// One block's streams and counts, settled before its first slice.
  struct SBlock {
    DSP::CStreamsAccess in;
    DSP::CStreamsAccess out;
    int inputs = 0;     // the plug-in's
    int outputs = 0;    // the plug-in's
    int sources = 0;    // input streams the context has
    int streams = 0;    // output streams the context has
    int configured = 0; // output streams within the configuration
  };
  /// An output stream as the block found it: its view, and its writable
  /// samples when the plug-in can write them directly (else null).
  struct SOutputView {
    DSP::SConstStreamView view;
    float* samples = nullptr;
  };
  /// The usual block in one straight line: one slice (frames > 0, at most
  /// the slice size), not bypassed by the host, and every stream the plug-in
  /// uses has its own samples at stride 1 for the whole block. False, with
  /// nothing run and nothing changed the general path would not change
  /// alike, when the block is not such a block.
  bool RunDirectBlock(SBlock& block, int frames, const MIDI::MIDIEvents* midiIn);
  /// The counts and every stream's view, once a block; firstFrames is the
  /// first slice's length.
  void ResolveStreams(SBlock& block, int firstFrames);
  /// Input j over one slice: the stream's own samples when they can be
  /// passed as they are, else a copy in the slice buffer (the only stream
  /// of a mono source for every input; silence without a stream).
  const float* ResolveInput(const SBlock& block, int j, int offset, int frames);
  /// Slice [offset, offset + frames) of the block through processReplacing.
  void RunSlice(SBlock& block, int offset, int frames);
  /// One bypassed slice: outputs are the inputs delayed; outputs without an
  /// input are silent.
  void RunBypassSlice(SBlock& block, int offset, int frames, int delay);
  /// Writes the last keep (> 0) of a slice's frames samples where the ring
  /// holds them once advanced by frames (a latency that grows later reads
  /// older, stale samples once); the caller advances it.
  static void FeedDelay(Core::TCircularBuffer<float>& ring, const float* in, int frames, int keep);
  /// effProcessEvents with the block's events (the first 2048) whose time
  /// lies in the slice, their times made relative to it.
  void SendEvents(const MIDI::MIDIEvents& events, int offset, int frames, int length);

  static constexpr int kDefaultSlice = 1024;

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
  PluginHost::CHostedAudioLock mAudioLock;
  MIDI::IMIDITarget* mMIDITarget = nullptr;
  MIDI::CBufferMIDITarget mMIDIBuffer{platform::vst2::MidiEventBlock::kCapacity};
  platform::vst2::MidiEventBlock mEvents;
  bool mSoftBypass = false;
  // Set by the host callback on whatever thread the plug-in asks from.
  std::atomic<bool> mTimeInfoWanted{false};
  std::atomic<bool> mNanosWanted{false};
  VstTimeInfo mTimeInfo{};
  /// The record is one made without a transport, as every such block's is.
  bool mPlainTimeInfo = false;
  bool mWasPlaying = false;
  bool mWasRecording = false;
  System::CPreciseCPUWatch mClock;

  std::vector<float*> mInputPointers;
  std::vector<float*> mOutputPointers;
  /// One slice per channel: copies of inputs that cannot be passed as they
  /// are, and outputs whose streams cannot be written directly. Kept apart
  /// so a plug-in never processes one of our buffers in place.
  std::vector<float> mInputBuffers;
  std::vector<float> mOutputBuffers;
  /// The block's input views (at least one, for a mono source) and output
  /// views, filled by ResolveStreams.
  std::vector<DSP::SConstStreamView> mInputViews;
  std::vector<SOutputView> mOutputViews;
  int mBufferChannels = 0;
  int mBufferFrames = 0;
  /// One ring per plug-in input, fed while the plug-in runs.
  std::vector<Core::TCircularBuffer<float>> mBypassDelay;
  int mBypassCapacity = 0;
};

} // namespace Wicker::Audio::VSTHost
