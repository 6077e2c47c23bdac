/*
 * Translates between the plain values the framework keeps and the normalised 0..1 values the host
 * sees, and decides which changes the host hears about. Host writes pass through PlainParamValue
 * into the parameter, and reads come back through NormalizeParamValue. Changes made elsewhere
 * arrive as events and go on to the host, while two marks, one per thread and one per adapter,
 * hold back the echo of the host's own writes. The output adapters keep their value themselves and
 * open a gesture only when automation is recorded.
 */
#include "CVSTParamAdapter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace WickerExt::VSTPlugin {

using Wicker::Audio::Plugin::CMIDICCSetting;
using Wicker::DataModel::Objects::IConstParamInfo;

namespace {
// The adapter whose host write runs on this thread: its own change
// notification is no news for the host.
thread_local const CVSTParamAdapter* tSettingFromHost = nullptr;
} // namespace

// Without a setting the position is linear: in a range of -12..12 the value 6 gives 18 / 24 =
// 0.75. An empty range gives 0 instead of dividing by zero.
float NormalizeParamValue(const IConstParamInfo& info, const CMIDICCSetting* setting, double value) {
  if (std::isnan(value))
    return 0.0f;
  double n;
  if (setting != nullptr) {
    n = Wicker::Audio::Plugin::ParamValueToNormalized(info, *setting, value);
  } else {
    const double span = info.GetMax() - info.GetMin();
    n = span != 0.0 ? (value - info.GetMin()) / span : 0.0;
  }
  // Written as a negation so that a NaN from the conversion ends up at 0 together with the
  // negative results.
  if (!(n >= 0.0))
    return 0.0f;
  return static_cast<float>(std::min(n, 1.0));
}

// Inverse of NormalizeParamValue: 0.25 in a linear range of -12..12 gives -12 + 0.25 * 24 = -6.
// The bounds are sorted first, because std::clamp needs lo <= hi and a description may run from
// high to low.
double PlainParamValue(const IConstParamInfo& info, const CMIDICCSetting* setting, double normalised) {
  const double x = std::clamp(normalised, 0.0, 1.0);
  double v = setting != nullptr ? Wicker::Audio::Plugin::NormalizedToParamValue(info, *setting, x)
                                : info.GetMin() + x * (info.GetMax() - info.GetMin());
  // A setting's own range may reach beyond the parameter's: the DSP only
  // ever sees values of the description's range.
  const double lo = std::min(info.GetMin(), info.GetMax()), hi = std::max(info.GetMin(), info.GetMax());
  if (std::isnan(v))
    return info.GetDefault();
  return std::clamp(v, lo, hi);
}

CVSTParamAdapter::CVSTParamAdapter(IVSTParamHost* host, Wicker::Audio::Plugin::CPluginParameter& param,
                                   const CMIDICCSetting* setting, int index)
    : mHost(host), mParam(param), mSetting(setting), mIndex(index),
      mAudioThreadWrite(std::numeric_limits<double>::quiet_NaN()), mChangedCommand(this, &CVSTParamAdapter::OnChanged),
      mBeginCommand(this, &CVSTParamAdapter::OnBegin), mEndCommand(this, &CVSTParamAdapter::OnEnd) {
  // The commands are fields registered by address, so the destructor has to take all three out
  // again while the parameter still exists.
  mParam.GetValueChangedEvent()->AddListener(&mChangedCommand);
  mParam.GetBeginCaptureEvent()->AddListener(&mBeginCommand);
  mParam.GetEndCaptureEvent()->AddListener(&mEndCommand);
}

CVSTParamAdapter::~CVSTParamAdapter() {
  mParam.GetValueChangedEvent()->RemoveListener(&mChangedCommand);
  mParam.GetBeginCaptureEvent()->RemoveListener(&mBeginCommand);
  mParam.GetEndCaptureEvent()->RemoveListener(&mEndCommand);
}

float CVSTParamAdapter::GetNormalized() const { return NormalizeParamValue(*mParam.GetInfo(), mSetting, mParam.GetValue()); }

void CVSTParamAdapter::SetFromHost(float normalised) {
  // The comparison is made in the host's single precision. A host that writes back what it has
  // just read therefore cannot round the stored double.
  if (std::isnan(normalised) || normalised == GetNormalized())
    return;
  const double v = PlainParamValue(*mParam.GetInfo(), mSetting, normalised);
  if (v == mParam.GetValue())
    return;
  // The previous mark is put back rather than cleared, so a host write to another adapter made
  // from inside a listener leaves the outer write still marked.
  const CVSTParamAdapter* outer = tSettingFromHost;
  tSettingFromHost = this;
  mParam.SetValue(v);
  tSettingFromHost = outer;
}

void CVSTParamAdapter::SetFromAudioThread(float normalised) {
  if (std::isnan(normalised) || normalised == GetNormalized())
    return;
  const double v = PlainParamValue(*mParam.GetInfo(), mSetting, normalised);
  if (v == mParam.GetValue())
    return;
  // Marked before the store: the delivery that follows sees the mark.
  mAudioThreadWrite.store(v, std::memory_order_release);
  mParam.SetValueFromAudioThread(v);
}

void CVSTParamAdapter::OnChanged() {
  // A delivered host write is no news for the host; a value that moved on
  // since (the skin, a preset) is.
  const double written = mAudioThreadWrite.exchange(std::numeric_limits<double>::quiet_NaN(), std::memory_order_acq_rel);
  if (mHost == nullptr || tSettingFromHost == this || written == mParam.GetValue())
    return;
  mHost->OnParamChanged(mIndex, GetNormalized(), mReportToHost.load() && mParam.IsCapturing());
}

void CVSTParamAdapter::OnBegin() {
  // A capture while the state is read (the host's chunk, the default
  // preset an instance starts with) is no edit of the user's: the host
  // hears no gesture of it.
  if (mHost == nullptr || !mReportToHost.load())
    return;
  mGestureOpen.store(true);
  mHost->OnParamBeginEdit(mIndex);
}

void CVSTParamAdapter::OnEnd() {
  // Only a gesture the host heard begin is ended, whatever the reading
  // state is now.
  if (mHost != nullptr && mGestureOpen.exchange(false))
    mHost->OnParamEndEdit(mIndex);
}

CVSTOutputParamAdapter::CVSTOutputParamAdapter(IVSTParamHost* host, const IConstParamInfo& info,
                                               const CMIDICCSetting* setting, int index)
    : mHost(host), mInfo(&info), mSetting(setting), mIndex(index), mValue(info.GetDefault()) {}

float CVSTOutputParamAdapter::GetNormalized() const { return NormalizeParamValue(mInfo, mSetting, mValue.load()); }

void CVSTOutputParamAdapter::SetFromHost(float normalised) {
  if (std::isnan(normalised) || normalised == GetNormalized())
    return;
  mValue.store(PlainParamValue(mInfo, mSetting, normalised));
}

void CVSTOutputParamAdapter::SetDirect(double value) {
  if (std::isnan(value))
    return;
  mValue.store(value);
}

// The gesture is opened before the first change is reported and stays open until EndCapture. A
// repeated value opens the gesture if needed but sends no further change.
void CVSTOutputParamAdapter::SetAutomated(double value) {
  if (std::isnan(value))
    return;
  if (!mCapturing.exchange(true) && mHost != nullptr)
    mHost->OnParamBeginEdit(mIndex);
  if (mValue.exchange(value) != value && mHost != nullptr)
    mHost->OnParamChanged(mIndex, GetNormalized(), true);
}

void CVSTOutputParamAdapter::EndCapture() {
  if (mCapturing.exchange(false) && mHost != nullptr)
    mHost->OnParamEndEdit(mIndex);
}

CVSTParamsAdapter::CVSTParamsAdapter(IVSTParamHost* host, Wicker::Audio::Plugin::CPluginParameters& params,
                                     const std::vector<Wicker::Audio::Plugin::CInputMIDICCSetting>& settings,
                                     int first) {
  for (int i = 0; i < params.GetCount(); ++i) {
    // The adapter keeps this pointer into the vector, so the settings must outlive the adapters
    // and must not be reallocated. A parameter beyond the end of the list gets no setting and
    // converts linearly.
    const CMIDICCSetting* s = i < static_cast<int>(settings.size()) ? &settings[static_cast<std::size_t>(i)] : nullptr;
    mItems.push_back(std::make_unique<CVSTParamAdapter>(host, params.At(i), s, first + i));
  }
}

void CVSTParamsAdapter::SetReportToHost(bool report) {
  for (auto& p : mItems)
    p->SetReportToHost(report);
}

CConstVSTParamsAdapter::CConstVSTParamsAdapter(IVSTParamHost* host,
                                               const Wicker::Containers::IConstVector<IConstParamInfo>& infos,
                                               const std::vector<CMIDICCSetting>& settings, int first) {
  for (int i = 0; i < infos.GetCount(); ++i) {
    const CMIDICCSetting* s = i < static_cast<int>(settings.size()) ? &settings[static_cast<std::size_t>(i)] : nullptr;
    mItems.push_back(std::make_unique<CVSTOutputParamAdapter>(host, infos.GetItem(i), s, first + i));
  }
}

} // namespace WickerExt::VSTPlugin
