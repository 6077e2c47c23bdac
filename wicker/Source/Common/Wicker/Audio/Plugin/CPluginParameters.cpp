#include "Wicker/Audio/Plugin/CPluginParameters.h"

#include <atomic>
#include <cmath>

namespace Wicker::Audio::Plugin {

CPluginParameter::CPluginParameter(const DataModel::Objects::IConstParamInfo& info, std::atomic<std::uint64_t>* changes)
    : mInfo(&info), mValue(info.GetDefault()), mChanges(changes) {}

// After the store: a reader that sees the new count sees the new value.
void CPluginParameter::CountChange() {
  if (mChanges != nullptr)
    mChanges->fetch_add(1, std::memory_order_release);
}

void CPluginParameter::SetValue(double value) {
  if (std::isnan(value))
    return;
  if (mValue.exchange(value, std::memory_order_acq_rel) != value) {
    CountChange();
    mChanged.Notify();
  }
}

void CPluginParameter::BeginCapture() {
  if (!mCapturing.exchange(true))
    mBegin.Notify();
}

void CPluginParameter::EndCapture() {
  if (mCapturing.exchange(false))
    mEnd.Notify();
}

void CPluginParameter::SetValueFromAudioThread(double value) {
  if (std::isnan(value))
    return;
  if (mValue.exchange(value, std::memory_order_acq_rel) != value) {
    CountChange();
    mPending.fetch_or(1, std::memory_order_release);
  }
}

void CPluginParameter::BeginCaptureFromAudioThread() {
  if (!mCapturing.exchange(true))
    mPending.fetch_or(2, std::memory_order_release);
}

void CPluginParameter::EndCaptureFromAudioThread() {
  if (mCapturing.exchange(false))
    mPending.fetch_or(4, std::memory_order_release);
}

void CPluginParameter::DeliverPendingNotifications() {
  const int pending = mPending.exchange(0, std::memory_order_acq_rel);
  // Begin before the change before the end: the order of a gesture.
  if (pending & 2)
    mBegin.Notify();
  if (pending & 1)
    mChanged.Notify();
  if (pending & 4)
    mEnd.Notify();
}

namespace {
// Each collection's count starts far from every other's, so that a reader
// holding a count of one never matches a later collection at its address.
std::uint64_t FreshChangeCountBase() {
  static std::atomic<std::uint64_t> next{0};
  return next.fetch_add(std::uint64_t{1} << 40, std::memory_order_relaxed);
}
} // namespace

CPluginParameters::CPluginParameters(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos)
    : mChanges(FreshChangeCountBase()) {
  for (int i = 0; i < infos.GetCount(); ++i)
    mParams.push_back(std::make_unique<CPluginParameter>(infos.GetItem(i), &mChanges));
}

void CPluginParameters::DeliverPendingNotifications() {
  for (auto& p : mParams)
    p->DeliverPendingNotifications();
}

} // namespace Wicker::Audio::Plugin
