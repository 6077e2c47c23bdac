#include "Wicker/Hosting/CMappedParameter.h"

namespace Wicker::Audio::PluginHost {

double CarryValue(const DataModel::IConstCaptureParam& source, double value,
                  const DataModel::IConstCaptureParam& target) {
  const auto* from = source.GetInfo() != nullptr ? source.GetInfo()->GetPositionMapper() : nullptr;
  const auto* to = target.GetInfo() != nullptr ? target.GetInfo()->GetPositionMapper() : nullptr;
  const double position = from != nullptr ? from->ValueToPosition(value) : value;
  return to != nullptr ? to->PositionToValue(position) : position;
}

CMappedParameter::CMappedParameter(System::IThreadInvoker* invoker, DataModel::IConstCaptureParam* source,
                                   DataModel::ICaptureParam* target)
    : CParameterListener(invoker, source), mTarget(target) {
  if (source != nullptr && source->IsCapturing()) {
    mCapturing = true;
    if (mTarget != nullptr)
      mTarget->BeginCapture();
  }
}

void CMappedParameter::Detach() {
  CParameterListener::Detach();
  if (mTarget != nullptr && mTarget->IsCapturing())
    OnEndCapture();
  mTarget = nullptr;
}

void CMappedParameter::OnBeginCapture() {
  mCapturing = true;
  if (mTarget != nullptr)
    mTarget->BeginCapture();
}

void CMappedParameter::OnValueChanged() {
  DataModel::IConstCaptureParam* source = GetSource();
  if (source == nullptr || mTarget == nullptr || !mCapturing)
    return;
  mTarget->SetValue(CarryValue(*source, source->GetValue(), *mTarget));
}

void CMappedParameter::OnEndCapture() {
  if (mTarget != nullptr)
    mTarget->EndCapture();
  mCapturing = false;
}

} // namespace Wicker::Audio::PluginHost
