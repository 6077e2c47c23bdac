#include "Wicker/Hosting/CParameterListener.h"

namespace Wicker::Audio::PluginHost {

CParameterListener::CParameterListener(System::IThreadInvoker* invoker, DataModel::IConstCaptureParam* source)
    : mInvoker(invoker), mSource(source) {
  if (mSource == nullptr)
    return;
  mSourceCapturing.store(mSource->IsCapturing(), std::memory_order_relaxed);
  mDeliveredCapturing = mSourceCapturing.load(std::memory_order_relaxed);
  mSource->GetBeginCaptureEvent()->AddListener(&mBegin);
  mSource->GetValueChangedEvent()->AddListener(&mValue);
  mSource->GetEndCaptureEvent()->AddListener(&mEnd);
}

void CParameterListener::Detach() {
  if (mSource == nullptr)
    return;
  mSource->GetBeginCaptureEvent()->RemoveListener(&mBegin);
  mSource->GetValueChangedEvent()->RemoveListener(&mValue);
  mSource->GetEndCaptureEvent()->RemoveListener(&mEnd);
  mSource = nullptr;
}

void CParameterListener::Note(std::uint32_t bit) {
  if (bit == kBegin)
    mSourceCapturing.store(true, std::memory_order_release);
  else if (bit == kEnd)
    mSourceCapturing.store(false, std::memory_order_release);
  mEvents.fetch_or(bit, std::memory_order_acq_rel);
  if (mInvoker == nullptr || mPending.exchange(true, std::memory_order_acq_rel))
    return;
  // Refused: let the next notification try again.
  if (!mInvoker->AsyncExecute(&mDelivery, false))
    mPending.store(false, std::memory_order_release);
}

void CParameterListener::Deliver() {
  // Cleared before the bits are taken: a notification from now on posts a
  // new delivery, so none is left unhandled.
  mPending.store(false, std::memory_order_release);
  const std::uint32_t events = mEvents.exchange(0, std::memory_order_acq_rel);
  bool value = (events & kValue) != 0;
  if ((events & kEnd) != 0 && mDeliveredCapturing) {
    if (value)
      OnValueChanged();
    value = false;
    mDeliveredCapturing = false;
    OnEndCapture();
  }
  if ((events & kBegin) != 0 && !mDeliveredCapturing) {
    mDeliveredCapturing = true;
    OnBeginCapture();
  }
  if (value)
    OnValueChanged();
  if ((events & kEnd) != 0 && mDeliveredCapturing && !mSourceCapturing.load(std::memory_order_acquire)) {
    mDeliveredCapturing = false;
    OnEndCapture();
  }
}

} // namespace Wicker::Audio::PluginHost
