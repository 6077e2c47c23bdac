#pragma once

#include "Wicker/Audio/DSP/CFilterPropertiesVariations.h"
#include "Wicker/Audio/DSP/COutputDataSync.h"
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Audio/Plugin/CAudioPluginDescription.h"
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/Audio/Plugin/CFilterBypassManager.h"
#include "Wicker/Audio/Plugin/CMIDICCMessage.h"
#include "Wicker/Audio/Plugin/CMIDICCSetting.h"
#include "Wicker/Audio/Plugin/CPluginParameters.h"
#include "Wicker/Audio/Plugin/CXMLPresetFile.h"
#include "Wicker/Audio/Plugin/CustomPropertyInit.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Wicker/Audio/Plugin/TMTRefCountCaptureObjectFactory.h"
#include "Wicker/Audio/Plugin/MIDI/CMIDIEvent.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"
#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/CMessageLoop.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {

/// The process-wide configuration shared by every instance: file paths and
/// default settings, built on first use.
class IStaticSettings {
public:
  /// Once per process: sizes the default MIDI lists and loads "global.pref".
  virtual void Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                          const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
  virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
  virtual const IAudioPluginDataPath& GetDataPath() = 0;
  virtual ~IStaticSettings() = default;
};
/// The configuration of the library's own paths (package of the first
/// caller), or one over given paths (not owned, kept for the process).
IStaticSettings& GetStaticSettings(const IPackageInfo* package, const IAudioPluginDataPath* paths);

/// The plug-in core: turns a description into a running plug-in. It owns
/// the filter, adds the parameter "Bypass" in front of the filter's inputs,
/// hands parameter changes to the filter at block boundaries (ramped over
/// the block once processing runs), runs the bypass crossfade, publishes the
/// outputs, keeps the plug-in's state, presets and programs, undo history
/// and MIDI control, and runs its own message-loop thread with the idle tick
/// (50 ms) and the deferred program change (50 ms).
///
/// Threads: the host's audio thread (BeginProcessing .. EndProcessing,
/// GetPropertiesVariations, EndBlock, PublishOutputs(false), MIDI), which
/// never allocates and never waits for the editor's side: input collection
/// reads atomics, the output lock is only tried, preset changes requested by
/// MIDI are only flagged. The host's other threads prepare, suspend, read and
/// write state; the message loop runs the timers. Locks, outer first:
/// processing, input, DSP state, output, presets.
class CAudioPluginInternals : public virtual Serialization::ISerializable {
public:
  explicit CAudioPluginInternals(const CAudioPluginDescription& description);
  ~CAudioPluginInternals() override;
  CAudioPluginInternals(const CAudioPluginInternals&) = delete;
  CAudioPluginInternals& operator=(const CAudioPluginInternals&) = delete;

  /// Stops the timers, detaches the listeners and destroys the filter.
  /// Idempotent.
  void Shutdown();
  /// The host parameters (index 0 "Bypass"), a command run when an input
  /// changes (may be null) and the one run after outputs were refreshed.
  void ConnectHost(CPluginParameters* hostParams, Core::ICommand* hostListener, Core::ICommand* hostNotifier);

  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const { return mInputParams; }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const;
  DSP::IFilter* GetFilter() { return mFilter; }
  CFilterBypassManager& GetBypassManager() { return mBypass; }
  Serialization::CIncrementalHistoryManager& GetHistory() { return mHistory; }
  IStaticSettings& GetStaticSettings() { return *mStatic; }
  /// The per-instance MIDI settings; other threads than the audio thread
  /// change them only between LockCCSettings and UnlockCCSettings.
  std::vector<CInputMIDICCSetting>& GetInputCCSettings() { return mInputCC; }
  void LockCCSettings() { mCCSettingsLock.Lock(); }
  void UnlockCCSettings() { mCCSettingsLock.Unlock(); }
  std::vector<CMIDICCSetting>& GetOutputCCSettings() { return mOutputCC; }
  /// Whether the inputs (outputs) follow the global MIDI settings: while
  /// set, the state keeps no assignments of its own and a state read takes
  /// the global ones. Read and written between LockCCSettings and
  /// UnlockCCSettings.
  bool UsesGlobalInputCC() const { return mMidiInputDefault; }
  void SetUsesGlobalInputCC(bool value) { mMidiInputDefault = value; }
  bool UsesGlobalOutputCC() const { return mMidiOutputDefault; }
  void SetUsesGlobalOutputCC(bool value) { mMidiOutputDefault = value; }
  /// The last control-change message received (written on the audio thread).
  CMIDICCMessage& GetLastCCMessage() { return mLastMessage; }

  // Preparation and the block hand-over.
  void Prepare(double sampleRate, const CProcessSetup& setup);
  void BeginProcessing();
  /// The host's audio thread: BeginProcessing without waiting. False when
  /// another side holds the processing lock (the idle tick's refresh for a
  /// host that had stopped, or a preparation the host runs against its own
  /// rules): nothing is taken, the caller leaves the core alone for this
  /// block and does not call EndProcessing.
  bool TryBeginProcessing();
  void EndProcessing();
  void Suspend();
  /// The variations to hand to the filter for a block, or null when
  /// nothing changed.
  const DSP::IConstFilterPropertiesVariations* GetPropertiesVariations(int frames);
  void EnterDSPStateLock();
  void LeaveDSPStateLock();
  void EndBlock(int frames);
  /// After a block that took variations: their end state becomes the start
  /// of the next block (the adapter's own block sequence).
  void CommitBlockVariations() { mVariations.CommitBlock(true); }
  /// False when wait is false and the output lock was busy.
  bool PublishOutputs(bool wait);
  DSP::IOutputDataSync& GetOutputDataSync();
  System::ITimerProvider& GetTimerProvider() { return mMessageLoop; }
  /// The adapter's sequence for one block: processing bracket, Bypass to the
  /// manager, variations, the filter (silent path
  /// when every input sample is at most 1e-10), commit, end of block (which
  /// counts the block's frames off the MIDI captures) and the output refresh
  /// when due. The frames are counted once a block, in EndBlock only, not
  /// also before the block: counted twice, a MIDI capture would end after
  /// half its hold (one maximum block plus half a second of frames).
  void ProcessBlock(const CAudioProcessContext& context);

  /// The published outputs (output parameters, then private outputs), read
  /// by the editor's side under the output lock.
  void LockOutputs() { mOutputLock.Lock(); }
  void UnlockOutputs() { mOutputLock.Unlock(); }
  double GetPublishedOutput(int index) const { return mPublished[static_cast<std::size_t>(index)]; }
  int GetPublishedCount() const { return static_cast<int>(mPublished.size()); }
  bool IsOutputRetryPending() const { return mOutputRetryPending; }

  /// The adapter's report of its editor (host thread). While no editor is
  /// open the message loop's timers sleep (the idle tick puts them to
  /// sleep) unless they have work: an editor opening, a block that leaves
  /// them work (a MIDI program change, host parameter changes to announce)
  /// or WakeTimers resumes them.
  void SetEditorOpen(bool open);
  bool IsEditorOpen() const { return mEditorOpen.load(); }
  /// Any thread, the audio thread included (no allocation, no waiting):
  /// work for the timers is pending.
  void WakeTimers() { mMessageLoop.TryResumeTimers(); }

  /// Whether a block left the timers work: a MIDI program change, or host
  /// parameter changes the program-change tick has not announced yet.
  bool TimersHaveWork() const;
  /// Audio thread (EndProcessing): resumes sleeping timers that have work.
  void WakeTimersForWork();

  // Timers (public so that an owner without timers can drive them).
  void IdleTick();
  void ProgramChangeTick();
  void RunHousekeeping();
  void RefreshOutputs();
  std::int32_t GetIdleTicks() const { return mIdleTicks; }
  /// Samples the idle tick drove through EndBlock so far (0 while the host
  /// processes).
  std::int64_t GetIdleSamples() const { return mIdleSamples; }

  // MIDI.
  bool ProcessMidiEvent(const MIDI::IConstMIDIEvent& event, CMIDICCMessage& lastMessage);
  /// Counts frames off every running MIDI capture hold and ends the captures
  /// whose hold ran out. EndBlock's call is the only one a block makes.
  void AdvanceCaptureCountdowns(int frames);
  bool MakeOutputCCMessage(int outputIndex, MIDI::IMIDIEvent& event);
  double CCValueToParamValue(int inputIndex, int ccValue) const;
  int ParamValueToCCValue(int outputIndex, double value) const;
  int GetPendingBank() const { return mPendingBank.load(); }
  int GetPendingProgram() const { return mPendingProgram.load(); }

  // State.
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
  bool WriteState(Serialization::IWriteDataStream* stream) const;
  /// The host chunk's reader: a document whose root is not "Preset" or that
  /// has no "version" is refused (false) and changes nothing.
  bool ReadStateDocument(const char* text, std::size_t length);

  // Presets and programs.
  const std::vector<CXMLPresetFile>& GetFactoryPresets() const { return mFactoryPresets; }
  const std::vector<CXMLPresetFile>& GetUserPresets() const { return mUserPresets; }
  const CPresetFolder& GetFactoryPresetsMenuFolder() const { return mFactoryFolder; }
  const CPresetFolder& GetUserPresetsMenuFolder() const { return mUserFolder; }
  const std::vector<int>& GetUserBankStarts() const { return mUserBankStarts; }
  void RefreshUserPresets();
  /// Both lists and their menu folders copied under the presets' lock.
  void CopyPresetLists(std::vector<CXMLPresetFile>& factory, CPresetFolder& factoryFolder,
                       std::vector<CXMLPresetFile>& user, CPresetFolder& userFolder) const;
  std::string GetProgramName() const;
  std::string GetCurrentPresetPath() const;
  int GetCurrentPresetIndex() const { return mCurrentPresetIndex.load(); }
  void LoadPreviousPreset();
  void LoadNextPreset();
  Core::IEventProvider* GetPresetChangedEvent() { return &mPresetChanged; }
  /// A failed save changes neither the current preset nor the old file.
  bool SavePresetFile(const char* path, const char* context);
  /// False, with nothing changed, for a file that is not this plug-in's
  /// preset: not a "Preset" document, a "version" newer than the state this
  /// core writes, or an "inputParams" count other than its parameters'.
  bool LoadPresetFile(const char* path, const char* context);
  bool SaveDefaultPreset();
  bool LoadDefaultPreset();
  void DeleteDefaultPreset();
  const CXMLPresetFile* GetDefaultPreset() const { return mDefaultPreset; }
  void LoadPresetByIndex(int index);
  void SelectPresetByBankAndProgram(int bank, int program);
  bool LoadPresetFileAt(const char* path, const char* context, int index);
  void ResetInputsToDefaults();

  // The filter's input and output strings, curves, surfaces and custom
  // properties (empty collections without a filter).
  using InputStrings = TMTRefCountCaptureObjectFactories<const char*>;
  using InputCurves = TMTRefCountCaptureObjectFactories<const Math::IFunction&>;
  using InputSurfaces = TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction&>;
  using InputCustomProperties = TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&>;
  using OutputStrings = TConstMTCaptureObjectFactories<const char*>;
  using OutputCurves = TConstMTCaptureObjectFactories<const Math::IFunction&>;
  using OutputSurfaces = TConstMTCaptureObjectFactories<const Math::IBinaryFunction&>;
  using OutputCustomProperties = TConstMTCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&>;
  InputStrings& GetInputStrings() { return *mInputStrings; }
  InputCurves& GetInputCurves() { return *mInputCurves; }
  InputSurfaces& GetInputSurfaces() { return *mInputSurfaces; }
  InputCustomProperties& GetInputCustomProperties() { return *mInputCustomProperties; }
  OutputStrings& GetOutputStrings() { return *mOutputStrings; }
  OutputCurves& GetOutputCurves() { return *mOutputCurves; }
  OutputSurfaces& GetOutputSurfaces() { return *mOutputSurfaces; }
  OutputCustomProperties& GetOutputCustomProperties() { return *mOutputCustomProperties; }
  /// True when the filter has an input string, curve, surface or custom
  /// property (then the 100 ms purge runs).
  bool HasInputObjects() const;
  bool IsPurgeTimerRunning() const { return mPurgeTimerRunning; }
  /// Frees the old input values no one holds (custom properties only when
  /// they are not kept for the housekeeping thread).
  void PurgeInputValues();
  /// Announces the output objects the audio thread published (their
  /// value-changed events never fire on the audio thread). Run by the
  /// core's 50 ms tick and the housekeeping command.
  void DeliverOutputNotifications();
  /// The core's record for custom-property values (sample rate, block size,
  /// channel and bus counts).
  CAudioProcessingContext GetProcessingContext() const;
  /// Makes the initialisers of custom-property values (the editor's and
  /// the skin's).
  DataModel::Objects::ICustomPropertyInitFactory& GetCustomPropertyInitFactory() { return mCustomPropInitFactory; }
  /// The model whose global skin model custom-property values receive
  /// (null: none, not owned; the plug-in model sets it).
  void SetGlobalModelSource(IGlobalModelSource* source) { mGlobalModelSource.store(source); }
  IGlobalModelSource* GetGlobalModelSource() const { return mGlobalModelSource.load(); }
  /// A new custom property over the filter's internal state (owned by the
  /// caller), or null when the filter has none.
  DataModel::Objects::CCaptureCustomProperty* CreateCustomProperty();
  /// The plug-in model whose values the state carries under "model" (not
  /// owned; null: an empty element). Its global model is what custom
  /// property values receive.
  void SetPluginModel(CAudioPluginModel* model, IGlobalModelSource* models) {
    mPluginModel.store(model);
    SetGlobalModelSource(models);
  }
  /// The plug-in model the core keeps for its life: it is let go (its
  /// models unloaded) when the core shuts down, after the GUI has let go of
  /// the core. The model attaches itself to the core as it likes.
  void OwnPluginModel(std::unique_ptr<CAudioPluginModel> model) { mOwnedModel = std::move(model); }
  /// What ConnectHost handed over (null before).
  CPluginParameters* GetHostParameters() const { return HostParams(); }
  double GetSampleRate() const { return mSampleRate; }
  double GetMaxBlockSize() const { return mMaxBlockSize; }

private:
  // Construction helpers and the block hand-over.
  int FilterParamCount() const;
  /// mayWait false (the audio thread): the input lock is only tried.
  DSP::CFilterProperties* CollectInputChanges(bool mayWait);
  void ApplyInputChanges();
  void FilterCall(void (*call)(DSP::IFilter&));
  int ScanPresetFolder(const std::string& path, CPresetFolder& folder, std::vector<CXMLPresetFile>& list, int base,
                       std::vector<int>* starts, int depth);
  void UpdateCurrentPresetIndex();
  void SetCurrentPresetIndex(int index);
  /// Root 0 (factory) or 1 (user) and the path below it, else -1 and the path.
  int RelativePresetPath(const std::string& path, std::string& relative) const;

  class CParamsSerializer;
  class CSettingsSerializer;
  class CEmptyObjectWriter;

  DSP::IFilter* mFilter;
  std::unique_ptr<IPluginGUI> mGui;
  CAudioPluginOptions mOptions;
  CFilterBypassManager mBypass;
  DataModel::Objects::CParamInfo mBypassInfo;
  /// "Bypass" followed by the filter's input descriptions.
  class CInputParams : public virtual Containers::IConstVector<DataModel::Objects::IConstParamInfo> {
  public:
    CInputParams(const DataModel::Objects::IConstParamInfo* first, DSP::IFilter* filter)
        : mFirst(first), mFilter(filter) {}
    int GetCount() const override { return 1 + (mFilter != nullptr ? mFilter->GetInputParamInfos().GetCount() : 0); }
    const DataModel::Objects::IConstParamInfo& GetItem(int index) const override {
      return index == 0 ? *mFirst : mFilter->GetInputParamInfos().GetItem(index - 1);
    }

  private:
    const DataModel::Objects::IConstParamInfo* mFirst;
    DSP::IFilter* mFilter;
  } mInputParams;
  IStaticSettings* mStatic;
  std::vector<CInputMIDICCSetting> mInputCC;
  std::vector<CMIDICCSetting> mOutputCC;
  CMIDICCMessage mLastMessage;
  bool mMidiInputDefault = true;
  bool mMidiOutputDefault = true;
  std::int32_t mConnectedInputs = 0, mConnectedOutputs = 0;
  double mSampleRate = 0.0;
  double mMaxBlockSize = 0.0;
  std::vector<std::int32_t> mCaptureCountdowns;
  // Whether any countdown may be running: set when one is armed, cleared by
  // the pass that finds none left, so that blocks without MIDI captures skip
  // the pass. The audio thread's, like the countdowns.
  bool mCaptureCountdownsArmed = false;
  std::int32_t mCaptureHoldSamples = 1;
  std::vector<std::int32_t> mLastOutputCCValues;
  // Written by the audio thread before mProgramChangePending is set and
  // read after it was swapped back; atomics because the preset selection
  // also writes the bank.
  std::atomic<int> mPendingBank{0};
  int mBankSelect[2] = {-1, -1};
  std::atomic<int> mPendingProgram{-1};
  std::atomic<int> mProgramChangePending{0};
  std::atomic<int> mBankSelectPending{0};
  Serialization::CIncrementalHistoryManager mHistory;
  DSP::CFilterPropertiesVariations mVariations;
  bool mOutputRetryPending = false;
  bool mRampsEnabled = false;
  bool mInputsApplied = false;
  // The input-change pass's skip (CollectInputChanges): the last pass found
  // every host value equal to the current one (or NaN) and handed nothing
  // over, at mSettledHostChanges of mSettledHost; cleared wherever the
  // current values may change by another way. The processing thread's.
  bool mHostParamsSettled = false;
  const CPluginParameters* mSettledHost = nullptr;
  std::uint64_t mSettledHostChanges = 0;
  bool mHasDSPState = false;

  mutable System::CCriticalSection mInputLock;
  mutable System::CCriticalSection mDSPStateLock;
  mutable System::CCriticalSection mOutputLock;
  mutable System::CCriticalSection mPresetsLock;
  // Guards the MIDI settings lists against the audio thread, which only
  // tries it: a controller message that meets a state read in progress is
  // not applied to parameters (it still counts as the last message).
  mutable System::CCriticalSection mCCSettingsLock;
  System::CMTEventProvider mPresetChanged;
  std::string mProgramName = "Default Settings";
  std::string mCurrentPresetPath;
  std::atomic<int> mCurrentPresetIndex{-1};
  std::vector<CXMLPresetFile> mFactoryPresets, mUserPresets;
  CPresetFolder mFactoryFolder, mUserFolder;
  std::vector<int> mUserBankStarts;
  const CXMLPresetFile* mDefaultPreset = nullptr;

  DSP::COutputDataSync mOutputDataSync;
  std::vector<double> mPublished;
  // Connected while the timers already run: read by every thread.
  std::atomic<CPluginParameters*> mHostParams{nullptr};
  std::atomic<Core::ICommand*> mHostListener{nullptr};
  std::atomic<Core::ICommand*> mHostNotifier{nullptr};
  CPluginParameters* HostParams() const { return mHostParams.load(std::memory_order_acquire); }
  void MarkProcessed();
  void MarkProcessingHint();

  System::CMessageLoop mMessageLoop;
  Core::TCommand<CAudioPluginInternals> mIdleCommand;
  Core::TCommand<CAudioPluginInternals> mProgramChangeCommand;
  bool mIdleTimerRunning = false;
  bool mProgramChangeTimerRunning = false;
  void OnRefreshRateChanged();
  Core::TCommand<CAudioPluginInternals> mRefreshRateCommand;
  // New global MIDI assignments reach the directions that follow them.
  void OnInputCCDefaultsChanged();
  void OnOutputCCDefaultsChanged();
  Core::TCommand<CAudioPluginInternals> mInputCCDefaultsCommand;
  Core::TCommand<CAudioPluginInternals> mOutputCCDefaultsCommand;

  // The processing bracket: the lock the audio thread holds for a block,
  // its bool (processing) as a hint readable without the lock, and the flag
  // every host call sets.
  System::CLockableBool mProcessingLock;
  std::atomic<bool> mProcessingHint{true};
  std::atomic<bool> mEditorOpen{false};
  /// The host parameters' change count the program-change tick delivered.
  std::atomic<std::uint64_t> mDeliveredChanges{0};
  std::atomic<bool> mProcessed{false};
  std::int32_t mIdleTicks = 0;
  std::int64_t mIdleSamples = 0;
  std::atomic<bool> mPrepared{false};
  std::atomic<bool> mLoading{false};
  std::atomic<bool> mResetOutputCC{false};
  bool mShutDown = false;

  // The object kinds (declared last: built after everything they use).
  void BuildObjectFactories();
  void SeedSnapshotFromFactories();
  bool CollectObjectChanges(DSP::CFilterProperties& next, bool mayWait);
  void PublishOutputObjects();
  void PrepareCustomPropertyValues();
  void CaptureInputObjects(bool begin);
  /// Every input string, curve, surface and custom property back to its
  /// description's default (custom properties initialised afresh).
  void ResetInputObjectsToDefaults();
  void DetachCustomPropertyValues();
  bool WriteInputObjects(Serialization::IWriteDataStream* s) const;
  void ReadInputObjects(Serialization::IReadDataStream* s, std::int32_t version);
  std::unique_ptr<InputStrings> mInputStrings;
  std::unique_ptr<InputCurves> mInputCurves;
  std::unique_ptr<InputSurfaces> mInputSurfaces;
  std::unique_ptr<InputCustomProperties> mInputCustomProperties;
  std::unique_ptr<OutputStrings> mOutputStrings;
  std::unique_ptr<OutputCurves> mOutputCurves;
  std::unique_ptr<OutputSurfaces> mOutputSurfaces;
  std::unique_ptr<OutputCustomProperties> mOutputCustomProperties;
  std::atomic<bool> mOutputObjectsPublished{false};
  std::atomic<IGlobalModelSource*> mGlobalModelSource{nullptr};
  std::atomic<CAudioPluginModel*> mPluginModel{nullptr};
  std::unique_ptr<CAudioPluginModel> mOwnedModel;
  /// The core's maker of initialisers.
  class CInitFactory : public virtual DataModel::Objects::ICustomPropertyInitFactory {
  public:
    explicit CInitFactory(CAudioPluginInternals* core) : mCore(core) {}
    DataModel::Objects::ICustomPropertyInit* CreateInit() override;

  private:
    CAudioPluginInternals* mCore;
  } mCustomPropInitFactory{this};
  /// The clone hooks of the input custom-property factories.
  std::vector<std::unique_ptr<DataModel::Objects::ICustomPropertyInit>> mCloneHooks;
  Core::TCommand<CAudioPluginInternals> mPurgeCommand{this, &CAudioPluginInternals::PurgeInputValues};
  bool mPurgeTimerRunning = false;
};

} // namespace Wicker::Audio::Plugin
