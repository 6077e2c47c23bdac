#pragma once

#include "CVSTParamAdapter.h"

#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/Audio/Plugin/MIDI/IMIDITarget.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vst2/MidiEventBlock.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Wicker::AppEngine {
class ICustomAppModel;
}

namespace WickerExt::VSTPlugin {

/// What a plug-in module hands the VST2 side besides the core's own
/// description: the product identity the host is told (null: the filter's
/// own) and the hook the model-file loaders call.
struct CVSTPluginDescription {
  Wicker::Audio::Plugin::CAudioPluginDescription core;
  const Wicker::Audio::DSP::IConstFilterProductInfo* productInfo = nullptr;
  void (*modelHook)(Wicker::AppEngine::ICustomAppModel& model, const char* path) = nullptr;
  /// The editor the adapter installs for the core's GUI (null: no editor;
  /// the adapter then declares none). The GUI outlives the editor.
  AEffEditor* (*editorFactory)(AudioEffect* effect, audioMasterCallback audioMaster,
                               Wicker::Audio::Plugin::IPluginGUI* gui) = nullptr;
};

/// The incoming MIDI events of a block, a view over a vector the adapter
/// fills (capacity reserved, never reallocated on the audio thread).
class CMIDIEventList : public virtual Wicker::Audio::MIDI::MIDIEvents {
public:
  explicit CMIDIEventList(const std::vector<Wicker::Audio::MIDI::CMIDIEvent>& events) : mEvents(events) {}
  int GetCount() const override { return static_cast<int>(mEvents.size()); }
  const Wicker::Audio::MIDI::IConstMIDIEvent& GetItem(int index) const override {
    return mEvents[static_cast<std::size_t>(index)];
  }

private:
  const std::vector<Wicker::Audio::MIDI::CMIDIEvent>& mEvents;
};

/// Where the DSP's MIDI goes during a block: the adapter's preallocated
/// outgoing block (at most 2048 events a block; the rest is refused).
class CVSTMIDITarget : public virtual Wicker::Audio::MIDI::IMIDITarget {
public:
  explicit CVSTMIDITarget(platform::vst2::MidiEventBlock& block) : mBlock(block) {}
  bool ReceiveEvent(const Wicker::Audio::MIDI::IConstMIDIEvent& event) override;
  /// In order, stopping at the first refused; true when all were taken.
  bool ReceiveEvents(const Wicker::Audio::MIDI::MIDIEvents& events) override;

private:
  platform::vst2::MidiEventBlock& mBlock;
};

/// The object a VST2 host talks to: translates between the host's world
/// (float buffers, normalised parameters, VST events, time information, a
/// state chunk of bytes) and the plug-in core (streams, plain parameters,
/// MIDI event records, the transport, the bypass crossfade around the DSP).
/// VST parameter 0 is "Bypass", 1 .. c-1 the filter's inputs, c .. c+o-1 its
/// outputs. Programs are chunks: one program "User Program"; the chunk is
/// the state document with root "Preset".
///
/// Threads: the host's audio thread runs processReplacing and
/// processEvents, which neither allocate nor wait for the other side (a
/// block that finds the core's processing lock held, by the idle refresh of
/// a host that had stopped, passes its input through dry), and
/// may call setParameter, getParameter and getProgram, which then neither
/// lock nor allocate (the change's notifications follow on the core's
/// thread; the audio thread is the one that last processed); the
/// host's UI thread creates, resumes, suspends, reads and writes the chunk
/// and asks the queries. The core's message-loop thread runs the latency
/// command (from its idle refresh) and the 100 ms timer command, which alone
/// calls the host's ioChanged, once per burst of latency changes.
class CVSTPlug : public AudioEffectX, public virtual Wicker::Serialization::ISerializable, public IVSTParamHost {
public:
  static constexpr int kMaxMidiEvents = platform::vst2::MidiEventBlock::kCapacity;
  /// Blocks up to this length are sanitised without allocation.
  static constexpr int kCleanBlockFrames = 8192;

  CVSTPlug(audioMasterCallback audioMaster, const CVSTPluginDescription& description);
  ~CVSTPlug() override;

  // Lifecycle and audio.
  /// The base's, and the core hears of the editor opening and closing
  /// (its timers run only while there is work for them).
  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
  void open() override;
  void suspend() override;
  void resume() override;
  void setSampleRate(float sampleRate) override;
  void setBlockSize(VstInt32 blockSize) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  VstInt32 processEvents(VstEvents* events) override;

  // Parameters and programs.
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void setParameterAutomated(VstInt32 index, float value) override;
  void setProgram(VstInt32) override {}
  bool setBypass(bool on) override;

  // State.
  VstInt32 getChunk(void** data, bool isPreset = false) override;
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;
  bool Serialize(Wicker::Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Wicker::Serialization::IReadDataStream* stream) override;

  // Host queries (CVSTPlugQueries.cpp).
  void getProgramName(char* name) override;
  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
  bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
  bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
  VstInt32 getNumMidiInputChannels() override { return 16; }
  VstInt32 getNumMidiOutputChannels() override { return 16; }
  VstInt32 getGetTailSize() override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override;
  VstInt32 canDo(char* text) override;
  VstPlugCategory getPlugCategory() override;
  /// The host's display scale for the editor ('PreS', 'AeCs', the scale)
  /// handed to an editor that takes it: 1; anything else 0.
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  // IVSTParamHost: the parameter adapters' news for the host.
  void OnParamChanged(int index, float normalised, bool automate) override;
  void OnParamBeginEdit(int index) override;
  void OnParamEndEdit(int index) override;

  /// The adapter's own latency on top of the DSP's: none.
  VstInt32 GetExtraLatency() const { return 0; }
  /// The product identity: the description's, else the filter's.
  const Wicker::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const;
  Wicker::Audio::Plugin::CAudioPluginInternals& GetCore() { return *mCore; }
  bool IsBypassed() const { return mBypassed.load(); }
  int GetInputParamCount() const { return mParams->GetCount(); }
  /// The automatable parameter at VST index i (0 <= i < GetInputParamCount()),
  /// as the framework (skin, MIDI control) changes and captures it.
  CVSTParamAdapter& GetInputParam(int i) { return mParams->At(i); }
  int GetOutputParamCount() const { return mOutputs->GetCount(); }

  /// Channel counts of a configuration: an empty side takes the other's
  /// count, both empty give 2 and 2.
  static void ChannelCounts(Wicker::Audio::DSP::IIOConfiguration& io, int& inputs, int& outputs);
  /// The supported configuration that fits numInputs/numOutputs with the
  /// least excess (inputs first), or -1.
  static int BestIOConfiguration(Wicker::Audio::DSP::IProcessInfo& info, int numInputs, int numOutputs);
  /// "4.3" gives 4300, "4.3.1" 4310, "4.05" 4050; parts that are not
  /// numbers count 0.
  static VstInt32 VersionTextToNumber(const char* text);

private:
  Wicker::Audio::DSP::IFilter* Filter() const { return mCore->GetFilter(); }
  void PrepareCore(bool initialising, int maxBlockSize, int numInputs, int numOutputs);
  void SyncOutputs();
  void PassThrough(float** inputs, float** outputs, VstInt32 frames);
  /// A block the core cannot take now: each output carries its input's
  /// finite samples (silence without one); the core is not touched.
  void DryBlock(float** inputs, float** outputs, VstInt32 frames);
  void CheckLatency();
  void OnLatencyCommand();
  void OnTimerCommand();
  bool PinProperties(bool input, VstInt32 index, VstPinProperties* properties);

  std::unique_ptr<Wicker::Audio::Plugin::CAudioPluginInternals> mCore;
  const Wicker::Audio::DSP::IConstFilterProductInfo* mProductInfo;
  std::unique_ptr<Wicker::Audio::Plugin::CPluginParameters> mHostParams;
  std::unique_ptr<CVSTParamsAdapter> mParams;
  std::unique_ptr<CConstVSTParamsAdapter> mOutputs;
  std::atomic<bool> mBypassed{false};
  /// The thread of the last processReplacing or processEvents.
  std::atomic<std::thread::id> mAudioThread{};
  VstInt32 mNumInputs = 2, mNumOutputs = 2;
  VstInt32 mInputArrangement = -1, mOutputArrangement = -1;
  std::atomic<int> mIOChangedPending{0};
  std::atomic<VstInt32> mTailSize{0};
  bool mHostSendsTimeInfo = false;
  bool mOutputRetryPending = false;

  std::vector<Wicker::Audio::DSP::CAudioStream> mInputStreams, mOutputStreams;
  /// Copies of inputs that held NaN or infinite samples (cleared to 0).
  std::vector<std::vector<float>> mCleanInputs;
  platform::vst2::MidiEventBlock mMidiOut;
  std::vector<Wicker::Audio::MIDI::CMIDIEvent> mIncoming;
  Wicker::Audio::MIDI::CMIDIEvent mScratchIn, mScratchOut;
  std::string mChunk;
  Wicker::Core::TCommand<CVSTPlug> mLatencyCommand, mTimerCommand;
};

} // namespace WickerExt::VSTPlugin
