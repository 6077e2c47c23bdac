// Construction, teardown, preparation, the block hand-over and the timers
// of the plug-in core.

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/PluginInfo/CIOConfiguration.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

namespace Wicker::Audio::Plugin {

namespace {

struct CHold {
  explicit CHold(System::CCriticalSection& s) : section(s) { section.Lock(); }
  ~CHold() { section.Unlock(); }
  System::CCriticalSection& section;
};

// The process-wide configuration over a path object.
class CStaticSettings : public virtual IStaticSettings {
public:
  explicit CStaticSettings(const IAudioPluginDataPath* paths) : mPaths(paths), mDefaults(paths) {}
  void Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override {
    // Only the first instance of the process acts.
    std::call_once(mOnce, [&] {
      mDefaults.SetParamInfos(inputs, outputs);
      mDefaults.Load();
    });
  }
  CAudioPluginDefaultSettings& GetDefaultSettings() override { return mDefaults; }
  const IAudioPluginDataPath& GetDataPath() override { return *mPaths; }

private:
  const IAudioPluginDataPath* mPaths;
  CAudioPluginDefaultSettings mDefaults;
  std::once_flag mOnce;
};

bool IsNan(double x) { return std::isnan(x); }

} // namespace

IStaticSettings& GetStaticSettings(const IPackageInfo* package, const IAudioPluginDataPath* paths) {
  if (paths != nullptr) {
    // One configuration per path object (tests and hosts of several
    // libraries); kept for the process like the library's own.
    static std::mutex lock;
    static std::vector<std::pair<const IAudioPluginDataPath*, std::unique_ptr<CStaticSettings>>> others;
    std::lock_guard<std::mutex> hold(lock);
    for (auto& [p, s] : others)
      if (p == paths)
        return *s;
    others.emplace_back(paths, std::make_unique<CStaticSettings>(paths));
    return *others.back().second;
  }
  static CAudioPluginDllFilePaths libraryPaths(package);
  static CStaticSettings settings(&libraryPaths);
  return settings;
}

CAudioPluginInternals::CAudioPluginInternals(const CAudioPluginDescription& d)
    : mFilter(d.filter), mGui(d.gui), mOptions(d.options),
      mBypassInfo(DataModel::Objects::kParamTypeBoolean, 0.0, 1.0, 0.0, "Bypass", "", "",
                  new DataModel::Objects::CEnumToText("Off;On", 0)),
      mInputParams(&mBypassInfo, d.filter), mHistory(this), mIdleCommand(this, &CAudioPluginInternals::IdleTick),
      mProgramChangeCommand(this, &CAudioPluginInternals::ProgramChangeTick),
      mRefreshRateCommand(this, &CAudioPluginInternals::OnRefreshRateChanged),
      mInputCCDefaultsCommand(this, &CAudioPluginInternals::OnInputCCDefaultsChanged),
      mOutputCCDefaultsCommand(this, &CAudioPluginInternals::OnOutputCCDefaultsChanged) {
  // By default loading a preset leaves Bypass as it is. The switch stays
  // writable (a skin may unlock Bypass) but speaks as the fixed lock does.
  {
    DataModel::Objects::CMTSharedMetadata metadata;
    const DataModel::Objects::CParamInfo locked(DataModel::Objects::kParamTypeBoolean, 0.0, 1.0, 1.0, "Locked", "",
                                                "Item is Locked when loading presets",
                                                new DataModel::Objects::CEnumToText("Off;On", 0));
    metadata.AddParam("locked", &locked);
    mBypassInfo.SetMetadata(&metadata);
  }
  const int inputs = mInputParams.GetCount();
  const int outputs = GetOutputParamInfos().GetCount();
  mInputCC.assign(static_cast<std::size_t>(inputs), CInputMIDICCSetting());
  mOutputCC.assign(static_cast<std::size_t>(outputs), CMIDICCSetting(false));
  mCaptureCountdowns.assign(static_cast<std::size_t>(inputs), 0);
  mCaptureCountdownsArmed = false;
  mLastOutputCCValues.assign(static_cast<std::size_t>(outputs), -1);
  const int privates = mFilter != nullptr ? mFilter->GetPrivateOutputParamInfos().GetCount() : 0;
  mPublished.assign(static_cast<std::size_t>(outputs + privates), 0.0);

  mStatic = &Plugin::GetStaticSettings(d.package, d.paths);
  if (mFilter != nullptr) {
    mVariations.Prepare(*mFilter, 2);
    mVariations.Reset(*mFilter, 2);
  }
  mHistory.SetMaxDepth(mOptions.undoHistoryDepth);
  mHistory.SetDifferenceMode(true);

  CAudioPluginDefaultSettings& defaults = mStatic->GetDefaultSettings();
  defaults.SetDefaultOutputRefreshRate(d.defaultOutputRefreshRate);
  mStatic->Initialize(mInputParams, GetOutputParamInfos());
  defaults.GetInputCCSettings(mInputCC);
  defaults.GetOutputCCSettings(mOutputCC);
  defaults.GetOutputRefreshRateChangedEvent()->AddListener(&mRefreshRateCommand);
  defaults.GetInputCCSettingsChangedEvent()->AddListener(&mInputCCDefaultsCommand);
  defaults.GetOutputCCSettingsChangedEvent()->AddListener(&mOutputCCDefaultsCommand);
  mOutputDataSync.SetSyncRate(defaults.GetOutputRefreshRate());
  if (mFilter != nullptr && mFilter->GetOutputDataSync() != nullptr)
    mFilter->GetOutputDataSync()->SetSyncRate(defaults.GetOutputRefreshRate());

  mFactoryFolder.name = "Factory Presets";
  mUserFolder.name = "User Presets";
  ScanPresetFolder(mStatic->GetDataPath().GetFactoryPresetsFolder(), mFactoryFolder, mFactoryPresets, 0, nullptr, 0);
  RefreshUserPresets();

  BuildObjectFactories();

  mHasDSPState = mFilter != nullptr && mFilter->GetInternalState() != nullptr;
  if (mFilter != nullptr) {
    auto& io = const_cast<DSP::IIOConfiguration&>(mFilter->GetIOConfiguration());
    mConnectedInputs = io.GetInputs().GetCount();
    mConnectedOutputs = io.GetOutputs().GetCount();
  }

  mMessageLoop.SetThreadName("wicker-core");
  mMessageLoop.Start();
  if (HasInputObjects()) {
    if (mOptions.customPropertiesOnHostThread)
      for (int i = 0; i < mInputCustomProperties->GetCount(); ++i)
        mInputCustomProperties->GetAt(i).BindToThread(std::this_thread::get_id());
    if (mOptions.runTimers)
      mPurgeTimerRunning = mMessageLoop.StartTimer(100, &mPurgeCommand);
  }
  if (mOptions.runTimers) {
    mIdleTimerRunning = mMessageLoop.StartTimer(50, &mIdleCommand);
    if (!mOptions.programChangeOnHostThread)
      mProgramChangeTimerRunning = mMessageLoop.StartTimer(50, &mProgramChangeCommand);
  }
}

CAudioPluginInternals::~CAudioPluginInternals() { Shutdown(); }

void CAudioPluginInternals::Shutdown() {
  if (mShutDown)
    return;
  if (mGui != nullptr)
    mGui->DetachServices();
  // The editor's proxies are gone: the plug-in's models may go (their own
  // proxies read the core's objects, which live on below).
  if (mOwnedModel != nullptr)
    mOwnedModel->AttachConnections(nullptr);
  mOwnedModel.reset();
  if (mPurgeTimerRunning)
    mMessageLoop.StopTimer(&mPurgeCommand, false);
  mPurgeTimerRunning = false;
  if (mIdleTimerRunning)
    mMessageLoop.StopTimer(&mIdleCommand, false);
  if (mProgramChangeTimerRunning)
    mMessageLoop.StopTimer(&mProgramChangeCommand, false);
  mIdleTimerRunning = mProgramChangeTimerRunning = false;
  mMessageLoop.Stop();
  mHostNotifier.store(nullptr);
  mHostListener.store(nullptr);
  mStatic->GetDefaultSettings().GetOutputRefreshRateChangedEvent()->RemoveListener(&mRefreshRateCommand);
  mStatic->GetDefaultSettings().GetInputCCSettingsChangedEvent()->RemoveListener(&mInputCCDefaultsCommand);
  mStatic->GetDefaultSettings().GetOutputCCSettingsChangedEvent()->RemoveListener(&mOutputCCDefaultsCommand);
  DetachCustomPropertyValues();
  delete mFilter;
  mFilter = nullptr;
  mBypass.Prepare(nullptr, 0.0, 0);
  mVariations.ReleaseValues();
  mHostParamsSettled = false;
  // Everything old goes now, on this thread, whatever the binding.
  for (int i = 0; i < mInputCustomProperties->GetCount(); ++i)
    mInputCustomProperties->GetAt(i).Unbind();
  const bool onHost = mOptions.customPropertiesOnHostThread;
  mOptions.customPropertiesOnHostThread = false;
  PurgeInputValues();
  mOptions.customPropertiesOnHostThread = onHost;
  mShutDown = true;
}

void CAudioPluginInternals::OnRefreshRateChanged() {
  GetOutputDataSync().SetSyncRate(mStatic->GetDefaultSettings().GetOutputRefreshRate());
}

void CAudioPluginInternals::OnInputCCDefaultsChanged() {
  // Under the settings lock: the audio thread only tries it and skips a
  // message while the assignments are being replaced.
  CHold hold(mCCSettingsLock);
  if (mMidiInputDefault)
    mStatic->GetDefaultSettings().GetInputCCSettings(mInputCC);
}

void CAudioPluginInternals::OnOutputCCDefaultsChanged() {
  CHold hold(mCCSettingsLock);
  if (mMidiOutputDefault)
    mStatic->GetDefaultSettings().GetOutputCCSettings(mOutputCC);
}

void CAudioPluginInternals::ConnectHost(CPluginParameters* hostParams, Core::ICommand* hostListener,
                                        Core::ICommand* hostNotifier) {
  mHostParams.store(hostParams);
  mHostListener.store(hostListener);
  mHostNotifier.store(hostNotifier);
}

const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& CAudioPluginInternals::GetOutputParamInfos() const {
  static const DSP::TDescriptionCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> none;
  return mFilter != nullptr ? mFilter->GetOutputParamInfos() : none;
}

int CAudioPluginInternals::FilterParamCount() const {
  return mFilter != nullptr ? mFilter->GetInputParamInfos().GetCount() : 0;
}

void CAudioPluginInternals::EnterDSPStateLock() {
  if (mHasDSPState)
    mDSPStateLock.Lock();
}

void CAudioPluginInternals::LeaveDSPStateLock() {
  if (mHasDSPState)
    mDSPStateLock.Unlock();
}

void CAudioPluginInternals::Prepare(double sampleRate, const CProcessSetup& setup) {
  mProcessed.store(true);
  mProcessingLock.Lock();
  mProcessingLock.SetValue(true);
  mProcessingHint.store(true);
  mSampleRate = sampleRate;
  mMaxBlockSize = std::max(0, setup.maxBlockSize);
  mCaptureHoldSamples = static_cast<std::int32_t>(mMaxBlockSize + sampleRate * 0.5);
  if (mFilter != nullptr)
    mVariations.Prepare(*mFilter, std::max(1, setup.slotCount));
  mOutputDataSync.SetSampleRate(sampleRate);
  if (setup.initialising)
    LoadDefaultPreset();
  if (mFilter != nullptr) {
    DSP::CFilterSetup filterSetup;
    filterSetup.ConnectedInputs = setup.numInputs;
    filterSetup.ConnectedOutputs = setup.numOutputs;
    filterSetup.VariationsCount = std::max(1, setup.slotCount);
    EnterDSPStateLock();
    mFilter->Init(sampleRate, &filterSetup);
    LeaveDSPStateLock();
    auto& io = const_cast<DSP::IIOConfiguration&>(mFilter->GetIOConfiguration());
    mConnectedInputs = setup.numInputs == -1 ? io.GetInputs().GetCount() : setup.numInputs;
    mConnectedOutputs = setup.numOutputs == -1 ? io.GetOutputs().GetCount() : setup.numOutputs;
  }
  mBypass.Prepare(mFilter, sampleRate, setup.maxBlockSize);
  mBypass.SetFadeTime(10.0);
  mInputsApplied = false;
  mHostParamsSettled = false;
  mRampsEnabled = false;
  PrepareCustomPropertyValues();
  ApplyInputChanges();
  if (mFilter != nullptr) {
    EnterDSPStateLock();
    mFilter->RefreshOutputs();
    LeaveDSPStateLock();
  }
  PublishOutputs(true);
  std::fill(mLastOutputCCValues.begin(), mLastOutputCCValues.end(), -1);
  mPrepared.store(true);
  mProcessingLock.Unlock();
  mProcessed.store(true);
}

void CAudioPluginInternals::BeginProcessing() {
  mProcessed.store(true);
  mProcessingLock.Lock();
  mProcessingLock.SetValue(true);
  mProcessingHint.store(true);
}

bool CAudioPluginInternals::TimersHaveWork() const {
  const CPluginParameters* params = mHostParams.load();
  return mProgramChangePending.load() != 0 ||
         (params != nullptr && params->GetChangeCount() != mDeliveredChanges.load());
}

void CAudioPluginInternals::WakeTimersForWork() {
  if (TimersHaveWork())
    mMessageLoop.TryResumeTimers();
}

// The audio thread's marks: a flag already set is left alone, so a block
// whose marks stand (every block but the first after an idle tick) pays a
// load instead of a full-barrier store. Skipping the store equals a store
// made just before the flag was last seen set.
void CAudioPluginInternals::MarkProcessed() {
  if (!mProcessed.load(std::memory_order_relaxed))
    mProcessed.store(true);
}

void CAudioPluginInternals::MarkProcessingHint() {
  if (!mProcessingHint.load(std::memory_order_relaxed))
    mProcessingHint.store(true);
}

bool CAudioPluginInternals::TryBeginProcessing() {
  // Marked first either way: the idle tick sees the host is back and stops
  // its refreshes after the one it runs.
  MarkProcessed();
  MarkProcessingHint();
  if (!mProcessingLock.TryLock())
    return false;
  mProcessingLock.SetValue(true);
  // The idle tick clears the hint only under the lock: seen from inside it,
  // a clear made before it was taken shows, and the hint is set again.
  MarkProcessingHint();
  return true;
}

void CAudioPluginInternals::EndProcessing() {
  mProcessingLock.Unlock();
  MarkProcessed();
  // Sleeping timers wake for what the block left them (a MIDI program
  // change, host notifications): a few loads when there is nothing.
  WakeTimersForWork();
}

void CAudioPluginInternals::Suspend() {
  mProcessed.store(true);
  mProcessingLock.Lock();
  mProcessingLock.SetValue(true);
  mProcessingHint.store(true);
  if (mFilter != nullptr) {
    EnterDSPStateLock();
    mFilter->Suspend();
    LeaveDSPStateLock();
  }
  mProcessingLock.Unlock();
  mProcessed.store(true);
}

DSP::CFilterProperties* CAudioPluginInternals::CollectInputChanges(bool mayWait) {
  DSP::CFilterProperties& next = mVariations.GetNextPropertiesForWriting();
  bool changed = false;
  CPluginParameters* host = HostParams();
  // The pass is skipped while the host's values are those the last pass
  // found equal to the current ones and nothing changed either side since.
  const std::uint64_t hostChanges = host != nullptr ? host->GetChangeCount() : 0;
  if (host != nullptr && !(mHostParamsSettled && host == mSettledHost && hostChanges == mSettledHostChanges)) {
    const auto& values = next.GetParamsValues();
    // Fetched once: the loop runs every block.
    const auto& start = mVariations.GetStartProperties().GetParamsValues();
    const int count = std::min({FilterParamCount(), host->GetCount() - 1, values.GetCount()});
    for (int i = 0; i < count; ++i) {
      // Index 0 is Bypass, which never reaches the filter.
      const double v = host->GetItem(i + 1).GetValue();
      const double current = start.GetValue(i);
      if (IsNan(v) || IsNan(current) || v == current)
        continue;
      next.SetParamValue(i, v);
      changed = true;
    }
    mSettledHost = host;
    mSettledHostChanges = hostChanges;
    mHostParamsSettled = !changed;
  }
  if (CollectObjectChanges(next, mayWait))
    changed = true;
  if (!mInputsApplied) {
    // After a preparation everything is handed over.
    for (int kind = 0; kind < DSP::kKindCount; ++kind) {
      auto& flags = next.GetChangesForWriting(kind);
      for (int i = 0; i < flags.GetCount(); ++i)
        flags.GetItem(i).SetDirty();
    }
    mHostParamsSettled = false;
    return &next;
  }
  // What is handed over becomes the current values: the next pass runs.
  if (changed)
    mHostParamsSettled = false;
  return changed ? &next : nullptr;
}

const DSP::IConstFilterPropertiesVariations* CAudioPluginInternals::GetPropertiesVariations(int frames) {
  DSP::CFilterProperties* s = CollectInputChanges(false);
  if (s != nullptr) {
    if (!mRampsEnabled) {
      mVariations.CommitBlock(false); // at once: the current snapshot shows what changed
    } else {
      mVariations.GetStartPropertiesForWriting().ClearChanges();
      mVariations.ComputeVariations(frames);
    }
  }
  mRampsEnabled = mRampsEnabled || frames > 0;
  return s != nullptr ? &mVariations : nullptr;
}

void CAudioPluginInternals::ApplyInputChanges() {
  DSP::CFilterProperties* s = CollectInputChanges(true);
  if (s != nullptr && mFilter != nullptr) {
    mInputsApplied = true;
    EnterDSPStateLock();
    mFilter->SetInputValues(*s);
    LeaveDSPStateLock();
  }
  mVariations.CommitBlock(true);
  mHostParamsSettled = false;
}

void CAudioPluginInternals::EndBlock(int frames) {
  if (mFilter == nullptr || mFilter->GetOutputDataSync() == nullptr)
    mOutputDataSync.AddSamples(frames);
  AdvanceCaptureCountdowns(frames);
}

bool CAudioPluginInternals::PublishOutputs(bool wait) {
  if (mFilter == nullptr)
    return true;
  if (wait)
    mOutputLock.Lock();
  else if (!mOutputLock.TryLock())
    return false; // the editor reads the outputs: they come one refresh later
  EnterDSPStateLock();
  mFilter->SyncOutputs();
  LeaveDSPStateLock();
  const auto& outputs = mFilter->GetOutputParamsValues();
  const auto& privates = mFilter->GetPrivateOutputParamsValues();
  std::size_t k = 0;
  for (int i = 0; i < outputs.GetCount() && k < mPublished.size(); ++i)
    mPublished[k++] = outputs.GetValue(i);
  for (int i = 0; i < privates.GetCount() && k < mPublished.size(); ++i)
    mPublished[k++] = privates.GetValue(i);
  PublishOutputObjects();
  mOutputLock.Unlock();
  if (wait)
    DeliverOutputNotifications(); // not the audio thread: announce at once
  return true;
}

DSP::IOutputDataSync& CAudioPluginInternals::GetOutputDataSync() {
  // Asked once: the adapters call this every block.
  if (DSP::IOutputDataSync* own = mFilter != nullptr ? mFilter->GetOutputDataSync() : nullptr; own != nullptr)
    return *own;
  return mOutputDataSync;
}

void CAudioPluginInternals::RefreshOutputs() {
  DSP::IOutputDataSync& sync = GetOutputDataSync();
  if (sync.IsSyncDue()) {
    sync.RestartSync();
    ApplyInputChanges();
    if (mFilter != nullptr) {
      EnterDSPStateLock();
      mFilter->RefreshOutputs();
      LeaveDSPStateLock();
    }
    if (mHostNotifier.load() != nullptr)
      mHostNotifier.load()->Execute();
    mOutputRetryPending = !PublishOutputs(false);
  }
  if (mOutputRetryPending)
    mOutputRetryPending = !PublishOutputs(false);
}

void CAudioPluginInternals::ProcessBlock(const CAudioProcessContext& context) {
  BeginProcessing();
  // The block's frames count towards MIDI captures once, in EndBlock (which
  // the idle tick also runs while the host is away).
  const bool bypass = HostParams() != nullptr && HostParams()->GetCount() > 0 && HostParams()->GetItem(0).GetValue() >= 0.5;
  mBypass.SetBypass(bypass);
  bool silent = context.inputs == nullptr || DSP::IsBelowThreshold(*context.inputs, 1e-10f);
  CAudioProcessContext block = context;
  block.variations = GetPropertiesVariations(context.count);
  EnterDSPStateLock();
  if (silent)
    mBypass.ProcessSilent(block);
  else
    mBypass.Process(block);
  LeaveDSPStateLock();
  mVariations.CommitBlock(true);
  EndBlock(context.count);
  DSP::IOutputDataSync& sync = GetOutputDataSync();
  if (sync.IsSyncDue() || mOutputRetryPending) {
    if (sync.IsSyncDue())
      sync.RestartSync();
    mOutputRetryPending = !PublishOutputs(false);
  }
  EndProcessing();
}

void CAudioPluginInternals::SetEditorOpen(bool open) {
  mEditorOpen.store(open);
  if (open)
    mMessageLoop.ResumeTimers();
}

void CAudioPluginInternals::IdleTick() {
  // Without an editor the timers have work only when a block left some
  // (TimersHaveWork): otherwise they sleep until a block with work or an
  // editor wakes them. The condition is read again after the sleep is set
  // (a block leaves its work before it tries to resume), so one of the two
  // always sees the other.
  if (mOptions.runTimers && !mEditorOpen.load() && !TimersHaveWork()) {
    mMessageLoop.SleepTimers();
    if (mEditorOpen.load() || TimersHaveWork())
      mMessageLoop.ResumeTimers();
    return;
  }
  if (mHostNotifier.load() == nullptr || !mPrepared.load() || mLoading.load())
    return;
  if (mProcessed.exchange(false)) {
    mIdleTicks = 0;
  } else if (mProcessingHint.load()) {
    ++mIdleTicks;
    // 30 ticks of 50 ms without a host call: the host has stopped.
    if (mIdleTicks * 50 >= 1500 && mProcessingLock.TryLock()) {
      mIdleTicks = 0;
      mProcessingLock.SetValue(false);
      mProcessingHint.store(false);
      mProcessingLock.Unlock();
    }
  } else {
    mIdleTicks = 0;
  }
  if (mProcessingHint.load())
    return;
  if (!mProcessingLock.TryLock())
    return;
  if (mProcessingLock.GetValue()) {
    mProcessingLock.Unlock();
    return;
  }
  // The core keeps outputs, captures and the editor's refresh running.
  const int frames = static_cast<int>(mSampleRate * 0.05);
  EndBlock(frames);
  mIdleSamples += frames;
  RefreshOutputs();
  if (HostParams() != nullptr)
    HostParams()->DeliverPendingNotifications();
  mProcessingLock.Unlock();
}

void CAudioPluginInternals::ProgramChangeTick() {
  if (HostParams() != nullptr) {
    // Counted before the delivery: a change during it is seen next time.
    const std::uint64_t changes = HostParams()->GetChangeCount();
    HostParams()->DeliverPendingNotifications();
    mDeliveredChanges.store(changes);
  }
  DeliverOutputNotifications();
  int expected = 1;
  if (mProgramChangePending.compare_exchange_strong(expected, 0))
    SelectPresetByBankAndProgram(mPendingBank.load(), mPendingProgram.load());
}

void CAudioPluginInternals::RunHousekeeping() {
  if (mOptions.customPropertiesOnHostThread)
    for (int i = 0; i < mInputCustomProperties->GetCount(); ++i) {
      auto& f = mInputCustomProperties->GetAt(i);
      f.BindToThread(std::this_thread::get_id());
      f.Purge();
    }
  DeliverOutputNotifications();
  if (mOptions.programChangeOnHostThread)
    ProgramChangeTick();
}

} // namespace Wicker::Audio::Plugin
