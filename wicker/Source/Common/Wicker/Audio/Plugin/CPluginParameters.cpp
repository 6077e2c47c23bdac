#include "Wicker/Audio/Plugin/CPluginParameters.h"

#include <cmath>

namespace Wicker::Audio::Plugin {

CPluginParameter::CPluginParameter(const DataModel::Objects::IConstParamInfo& info)
    : mInfo(&info), mValue(info.GetDefault()) {}

void CPluginParameter::SetValue(double value) {
  if (std::isnan(value))
    return;
  if (mValue.exchange(value, std::memory_order_acq_rel) != value)
    mChanged.Notify();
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
  if (mValue.exchange(value, std::memory_order_acq_rel) != value)
    mPending.fetch_or(1, std::memory_order_release);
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

CPluginParameters::CPluginParameters(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos) {
  for (int i = 0; i < infos.GetCount(); ++i)
    mParams.push_back(std::make_unique<CPluginParameter>(infos.GetItem(i)));
}

void CPluginParameters::DeliverPendingNotifications() {
  for (auto& p : mParams)
    p->DeliverPendingNotifications();
}

} // namespace Wicker::Audio::Plugin
