#include "Wicker/DataModel/Objects/CCaptureCurveValueParam.h"

namespace Wicker::DataModel::Objects {

using TListener = Core::TCommand<CCaptureCurveValueParam>;

CCaptureCurveValueParam::CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* xParam)
    : mRelay(this, &CCaptureCurveValueParam::Relay), mRefresh(this, &CCaptureCurveValueParam::RefreshInfo) {
  SetCurve(curve);
  SetXParam(xParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam() { Disconnect(); }

void CCaptureCurveValueParam::Disconnect() {
  SetCurve(nullptr);
  SetXParam(nullptr);
}

void CCaptureCurveValueParam::SetCurve(IConstCaptureCurve* curve) {
  if (mCurve != nullptr) {
    mCurve->GetValueChangedEvent()->RemoveListener(&mRelay);
    mCurve->GetBeginCaptureEvent()->RemoveListenerSafe(mListeners[2], true);
    mCurve->GetEndCaptureEvent()->RemoveListenerSafe(mListeners[3], true);
    mCurve->GetInfo()->GetEventProvider()->RemoveListener(&mRefresh);
  }
  mCurve = curve;
  if (mCurve == nullptr)
    return;
  RefreshInfo();
  mCurve->GetValueChangedEvent()->AddListener(&mRelay);
  mListeners[2] = new TListener(this, &CCaptureCurveValueParam::CurveBegin);
  mListeners[3] = new TListener(this, &CCaptureCurveValueParam::CurveEnd);
  mCurve->GetBeginCaptureEvent()->AddListener(mListeners[2]);
  mCurve->GetEndCaptureEvent()->AddListener(mListeners[3]);
  mCurve->GetInfo()->GetEventProvider()->AddListener(&mRefresh);
}

void CCaptureCurveValueParam::SetXParam(IConstCaptureParam* param) {
  if (mXParam != nullptr) {
    mXParam->GetValueChangedEvent()->RemoveListener(&mRelay);
    mXParam->GetBeginCaptureEvent()->RemoveListenerSafe(mListeners[0], true);
    mXParam->GetEndCaptureEvent()->RemoveListenerSafe(mListeners[1], true);
  }
  mXParam = param;
  if (mXParam == nullptr)
    return;
  mXParam->GetValueChangedEvent()->AddListener(&mRelay);
  mListeners[0] = new TListener(this, &CCaptureCurveValueParam::XBegin);
  mListeners[1] = new TListener(this, &CCaptureCurveValueParam::XEnd);
  mXParam->GetBeginCaptureEvent()->AddListener(mListeners[0]);
  mXParam->GetEndCaptureEvent()->AddListener(mListeners[1]);
}

double CCaptureCurveValueParam::GetValue() const {
  // Both sources are needed; a missing one reads the default.
  if (mCurve == nullptr || mXParam == nullptr)
    return mInfo.GetDefault();
  return mCurve->GetValue().Evaluate(mXParam->GetValue());
}

void CCaptureCurveValueParam::RefreshInfo() {
  if (mCurve != nullptr)
    mInfo.CopyFrom(mCurve->GetInfo()->GetYInfo());
}

void CCaptureCurveValueParam::OnBegin(bool& flag) {
  const bool was = IsCapturing();
  flag = true;
  if (!was)
    mBeginCapture.Notify();
}

void CCaptureCurveValueParam::OnEnd(bool& flag) {
  const bool was = IsCapturing();
  flag = false;
  if (was && !IsCapturing())
    mEndCapture.Notify();
}

} // namespace Wicker::DataModel::Objects
