#pragma once

#include "Wicker/Containers/IConstVector.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"
#include "Wicker/System/CMTEventProvider.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wicker::Audio::Plugin {

/// One host-automatable parameter: a plain value (not normalised) that any
/// thread reads without a lock. Writers on the host's or the editor's thread
/// use SetValue and the capture operations, which notify their listeners at
/// once; the audio thread (MIDI control) uses the AudioThread forms, which
/// only store and flag, and the core delivers their notifications later on
/// its own thread, so the audio thread never takes an event lock.
class CPluginParameter : public virtual DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> {
public:
  /// changes, when given, is counted up after every change of the value
  /// (CPluginParameters::GetChangeCount); it must outlive the parameter.
  explicit CPluginParameter(const DataModel::Objects::IConstParamInfo& info,
                            std::atomic<std::uint64_t>* changes = nullptr);

  double GetValue() const override { return mValue.load(std::memory_order_acquire); }
  /// NaN is ignored; an unchanged value notifies nothing.
  void SetValue(double value) override;
  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing.load(std::memory_order_acquire); }
  void BeginCapture() override;
  void EndCapture() override;
  const DataModel::Objects::IConstParamInfo* GetInfo() const override { return &mInfo; }

  /// Audio thread: no lock, no allocation.
  void SetValueFromAudioThread(double value);
  void BeginCaptureFromAudioThread();
  void EndCaptureFromAudioThread();
  /// Runs the notifications the audio thread left (any other thread).
  void DeliverPendingNotifications();

private:
  void CountChange();

  DataModel::Objects::CParamInfo mInfo;
  std::atomic<double> mValue;
  std::atomic<std::uint64_t>* mChanges;
  std::atomic<bool> mCapturing{false};
  std::atomic<int> mPending{0}; // bit 0 changed, bit 1 begin, bit 2 end
  System::CMTEventProvider mChanged, mBegin, mEnd;
};

/// The host parameters: one per input description (index 0 "Bypass").
class CPluginParameters : public virtual Containers::IConstVector<CPluginParameter> {
public:
  explicit CPluginParameters(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos);
  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const CPluginParameter& GetItem(int index) const override { return *mParams[static_cast<std::size_t>(index)]; }
  CPluginParameter& At(int index) { return *mParams[static_cast<std::size_t>(index)]; }
  void DeliverPendingNotifications();
  /// How many value changes the parameters have had, counted after each
  /// new value is stored: a reader that finds the count it saw last knows
  /// that no value changed since it read them (any thread, no lock).
  std::uint64_t GetChangeCount() const { return mChanges.load(std::memory_order_acquire); }

private:
  std::atomic<std::uint64_t> mChanges;
  std::vector<std::unique_ptr<CPluginParameter>> mParams;
};

} // namespace Wicker::Audio::Plugin
