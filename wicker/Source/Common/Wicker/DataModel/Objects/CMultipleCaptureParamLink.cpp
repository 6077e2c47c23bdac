/*
 * The setters here store an option and then may start an update. Update tests the changed source
 * against the trigger range, has ComputeValue reduce the sources to one number, and writes that
 * number to the targets. ComputeValue normalises, muxes, applies the function, clamps and
 * reverses, in that order.
 */
#include "Wicker/DataModel/Objects/CMultipleCaptureParamLink.h"

#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::DataModel::Objects {

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : mFunction(&Math::SharedFunction<Math::FunctionsLibrary::Identity>(), false) {}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

void CMultipleCaptureParamLink::SetFunction(const Math::IFunction* function, bool owned) {
  if (function == nullptr)
    return;
  mFunction.Set(function, owned);
  if (!IsTriggerOnModify())
    Update(nullptr);
}

void CMultipleCaptureParamLink::SetResponseCurve(int code) {
  mFunction.Set(GetResponseCurveFunctions(code).curve, false);
  UpdateOnOptionChange();
}

void CMultipleCaptureParamLink::SetMuxFunction(TMuxFunction mux) {
  mMux = mux;
  UpdateOnOptionChange();
}

void CMultipleCaptureParamLink::SetNormalized(bool on) {
  if (on == mNormalized)
    return;
  mNormalized = on;
  UpdateOnOptionChange();
}

void CMultipleCaptureParamLink::SetReverse(bool reversed) {
  if (reversed == mReversed)
    return;
  mReversed = reversed;
  UpdateOnOptionChange();
  // Reached only on a real change, because an equal value returned above.
  mReverseChanged.Notify();
}

bool CMultipleCaptureParamLink::IsInTriggerRange(IConstCaptureParam* param) const {
  if (param == nullptr)
    return true;
  double v = param->GetValue();
  if (mNormalized)
    v = Math::Normalize(v, param->GetInfo()->GetMin(), param->GetInfo()->GetMax());
  if (mTriggerMinEnabled && v < mTriggerMin)
    return false;
  if (mTriggerMaxEnabled && v > mTriggerMax)
    return false;
  return true;
}

double CMultipleCaptureParamLink::ComputeValue() {
  const int count = GetSourceCount();
  mValues.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    IConstCaptureParam* source = GetSource(i);
    const double v = source->GetValue();
    mValues[static_cast<std::size_t>(i)] =
        mNormalized ? Math::Normalize(v, source->GetInfo()->GetMin(), source->GetInfo()->GetMax()) : v;
  }
  double y = mFunction->Evaluate(mMux(mValues.data(), count));
  // Clamping comes before reversing, so a normalised result stays on 0..1: a function value of 1.2
  // becomes 1.0 and, reversed, 0.0.
  if (mNormalized)
    y = y < 0.0 ? 0.0 : (y > 1.0 ? 1.0 : y);
  if (mReversed)
    y = 1.0 - y;
  return y;
}

void CMultipleCaptureParamLink::Update(IConstCaptureParam* changedSource) {
  if (!IsInTriggerRange(changedSource))
    return;
  // Without sources or a mux routine the targets keep their values, but the updating state is
  // still cleared below.
  if (GetSourceCount() > 0 && mMux != nullptr) {
    const double r = ComputeValue();
    const bool bounded = mTriggerMinEnabled || mTriggerMaxEnabled;
    for (ICaptureParam* target : GetTargets()) {
      if (IsSameObject(changedSource, target))
        continue;
      // With no changed source, as when SetFunction calls, and a bound enabled, a target already
      // inside the trigger range keeps its value and only those outside it are written.
      if (changedSource == nullptr && bounded && IsInTriggerRange(target))
        continue;
      const IConstParamInfo* info = target->GetInfo();
      target->SetValue(mNormalized ? Math::Denormalize(r, info->GetMin(), info->GetMax()) : r);
    }
  }
  ClearUpdating();
}

} // namespace Wicker::DataModel::Objects
