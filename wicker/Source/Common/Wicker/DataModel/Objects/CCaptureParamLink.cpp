/*
 * Carries the source's value through the mapping law and writes the result to the target. MapValue
 * does the arithmetic and Update the writing; the option setters and target range changes lead
 * back to it unless trigger on modify is set. The shared state is mLastSourceValue: diff mode
 * measures movement from it and trigger on modify drops repeats by it, so it has to follow the
 * source even when nothing is written.
 */
#include "Wicker/DataModel/Objects/CCaptureParamLink.h"

#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::DataModel::Objects {

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* target)
    : TCaptureObjectLink(source, target),
      mFunction(&Math::SharedFunction<Math::FunctionsLibrary::Identity>(), false),
      mTargetInfoListener(this, &CCaptureParamLink::OnTargetInfoChanged) {}

CCaptureParamLink::~CCaptureParamLink() {
  // The base destructor no longer sees this class's hooks.
  BeforeTargetChange();
}

void CCaptureParamLink::SetFunction(const Math::IFunction* function, bool owned) {
  // A null law is ignored, so the identity set by the constructor or a later law stays in place
  // and MapValue needs no check.
  if (function == nullptr)
    return;
  mFunction.Set(function, owned);
  PushUnlessTriggerOnModify();
}

void CCaptureParamLink::SetResponseCurve(int code) { SetFunction(GetResponseCurveFunctions(code).curve, false); }

void CCaptureParamLink::SetNormalized(bool on) {
  if (on == mNormalized)
    return;
  mNormalized = on;
  PushUnlessTriggerOnModify();
}

void CCaptureParamLink::SetDiffMode(bool on) {
  if (on == mDiffMode)
    return;
  mDiffMode = on;
  // Switching diff mode on leaves the target where it is, since later moves start from there.
  // Switching it off brings the target back to the absolute mapping.
  if (!on)
    PushUnlessTriggerOnModify();
}

void CCaptureParamLink::SetReverse(bool reversed) {
  if (reversed == mReversed)
    return;
  mReversed = reversed;
  PushUnlessTriggerOnModify();
  mReverseChanged.Notify();
}

// Needs a target, and in normalised mode a source too; Update checks both before calling.
double CCaptureParamLink::MapValue(double x) const {
  const IConstParamInfo* to = GetTarget()->GetInfo();
  if (mNormalized) {
    const IConstParamInfo* from = GetSource()->GetInfo();
    double y = mFunction->Evaluate(Math::Normalize(x, from->GetMin(), from->GetMax()));
    if (mReversed)
      y = 1.0 - y;
    return Math::Denormalize(y, to->GetMin(), to->GetMax());
  }
  // The raw mirror is about the middle of the target's range: with limits 20 and 100, y = 30
  // becomes 100 - 30 + 20 = 90.
  double y = mFunction->Evaluate(x);
  if (mReversed)
    y = to->GetMax() - y + to->GetMin();
  return y;
}

void CCaptureParamLink::Update() {
  if (GetSource() == nullptr)
    return;
  const double v = GetSource()->GetValue();
  const bool repeated = IsTriggerOnModify() && v == mLastSourceValue;
  if (!repeated && GetTarget() != nullptr) {
    ICaptureParam* target = GetTarget();
    if (mDiffMode) {
      // Both ends go through the present law, so a change of law alone moves nothing. With the raw
      // identity, last 2, now 5 and the target at 40, the target goes to 40 + 5 - 2 = 43.
      const double a = MapValue(mLastSourceValue);
      const double b = MapValue(v);
      const IConstParamInfo* to = target->GetInfo();
      double moved = target->GetValue() + b - a;
      if (moved > to->GetMax())
        moved = to->GetMax();
      if (moved < to->GetMin())
        moved = to->GetMin();
      // The last value must be current before the write echoes back.
      mLastSourceValue = v;
      target->SetValue(moved);
    } else {
      mLastSourceValue = v;
      target->SetValue(MapValue(v));
    }
  }
  // Recorded without a target as well, so that diff mode does not jump when one is set later.
  mLastSourceValue = v;
}

void CCaptureParamLink::OnEnabled() {
  if (GetSource() != nullptr)
    mLastSourceValue = GetSource()->GetValue();
}

// Runs while GetTarget still answers the old target, whose description holds the listener.
void CCaptureParamLink::BeforeTargetChange() {
  if (GetTarget() != nullptr)
    GetTarget()->GetInfo()->GetEventProvider()->RemoveListener(&mTargetInfoListener);
}

void CCaptureParamLink::AfterTargetChange() {
  if (GetTarget() != nullptr)
    GetTarget()->GetInfo()->GetEventProvider()->AddListener(&mTargetInfoListener);
}

void CCaptureParamLink::OnTargetInfoChanged() {
  if (!IsTriggerOnModify())
    OnSourceValueChanged();
}

void CCaptureParamLink::PushUnlessTriggerOnModify() {
  if (!IsTriggerOnModify())
    Update();
}

} // namespace Wicker::DataModel::Objects
