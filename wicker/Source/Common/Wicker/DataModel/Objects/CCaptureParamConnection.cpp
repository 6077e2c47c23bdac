#include "Wicker/DataModel/Objects/CCaptureParamConnection.h"

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::DataModel::Objects {

using TListener = Core::TCommand<CCaptureParamConnection>;

namespace {
constexpr int kMaxDepth = 16;
} // namespace

CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* second, ICaptureParam* first)
    : mFirst(first), mSecond(second) {
  const SResponseCurveFunctions laws = GetResponseCurveFunctions(kResponseCurveLinear);
  mCurve = laws.curve;
  mInverse = laws.inverse;
}

CCaptureParamConnection::~CCaptureParamConnection() { SetEnabled(false); }

void CCaptureParamConnection::SetFirstParam(ICaptureParam* param) {
  const bool enabled = mEnabled;
  SetEnabled(false);
  mFirst = param;
  SetEnabled(enabled);
}

void CCaptureParamConnection::SetSecondParam(ICaptureParam* param) {
  const bool enabled = mEnabled;
  SetEnabled(false);
  mSecond = param;
  SetEnabled(enabled);
}

void CCaptureParamConnection::SetResponseCurve(int code) {
  const SResponseCurveFunctions laws = GetResponseCurveFunctions(code);
  mCurve = laws.curve;
  mInverse = laws.inverse;
  if (mEnabled)
    OnFirstValueChanged();
}

void CCaptureParamConnection::SetNormalized(bool on) {
  if (on == mNormalized)
    return;
  mNormalized = on;
  if (mEnabled)
    OnFirstValueChanged();
}

void CCaptureParamConnection::SetDiffMode(bool on) {
  if (on == mDiffMode)
    return;
  mDiffMode = on;
  if (mEnabled && !on)
    OnFirstValueChanged();
}

void CCaptureParamConnection::SetReverse(bool reversed) {
  if (reversed == mReversed)
    return;
  mReversed = reversed;
  if (mEnabled)
    OnFirstValueChanged();
  mReverseChanged.Notify();
}

void CCaptureParamConnection::Disconnect() {
  SetFirstParam(nullptr);
  SetSecondParam(nullptr);
}

void CCaptureParamConnection::Pause(bool paused) {
  if (paused == mPaused)
    return;
  mPaused = paused;
  if (!paused && mEnabled) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

void CCaptureParamConnection::RemoveListeners() {
  Core::IEventProvider* events[6] = {mFirst->GetValueChangedEvent(),  mFirst->GetBeginCaptureEvent(),
                                     mFirst->GetEndCaptureEvent(),    mSecond->GetValueChangedEvent(),
                                     mSecond->GetBeginCaptureEvent(), mSecond->GetEndCaptureEvent()};
  for (int i = 0; i < 6; ++i)
    if (mListeners[i] != nullptr)
      events[i]->RemoveListenerSafe(mListeners[i], true);
}

void CCaptureParamConnection::SetEnabled(bool enabled) {
  const bool changed = enabled != mEnabled;
  if (mFirst != nullptr && mSecond != nullptr) {
    if (!enabled) {
      RemoveListeners();
      if (mForwardedToSecond)
        OnFirstEndCapture();
      if (mForwardedToFirst)
        OnSecondEndCapture();
    } else if (!mEnabled) {
      if (mFirst->IsCapturing())
        OnFirstBeginCapture();
      mListeners[0] = new TListener(this, &CCaptureParamConnection::OnFirstValueChanged);
      mListeners[1] = new TListener(this, &CCaptureParamConnection::OnFirstBeginCapture);
      mListeners[2] = new TListener(this, &CCaptureParamConnection::OnFirstEndCapture);
      mFirst->GetValueChangedEvent()->AddListener(mListeners[0]);
      mFirst->GetBeginCaptureEvent()->AddListener(mListeners[1]);
      mFirst->GetEndCaptureEvent()->AddListener(mListeners[2]);
      if (!mFirst->IsCapturing() && mSecond->IsCapturing())
        OnSecondBeginCapture();
      mListeners[3] = new TListener(this, &CCaptureParamConnection::OnSecondValueChanged);
      mListeners[4] = new TListener(this, &CCaptureParamConnection::OnSecondBeginCapture);
      mListeners[5] = new TListener(this, &CCaptureParamConnection::OnSecondEndCapture);
      mSecond->GetValueChangedEvent()->AddListener(mListeners[3]);
      mSecond->GetBeginCaptureEvent()->AddListener(mListeners[4]);
      mSecond->GetEndCaptureEvent()->AddListener(mListeners[5]);
      mEnabled = true;
      mLastFirst = mFirst->GetValue();
      mLastSecond = mSecond->GetValue();
      OnFirstValueChanged();
    }
  }
  mEnabled = enabled;
  if (changed)
    mEnableChanged.Notify();
}

double CCaptureParamConnection::MapValue(ICaptureParam* from, ICaptureParam* to, double x) const {
  const IConstParamInfo* f = from->GetInfo();
  const IConstParamInfo* t = to->GetInfo();
  if (from == mFirst) {
    if (mNormalized) {
      double y = mCurve->Evaluate(Math::Normalize(x, f->GetMin(), f->GetMax()));
      if (mReversed)
        y = 1.0 - y;
      return Math::Denormalize(y, t->GetMin(), t->GetMax());
    }
    const double y = mCurve->Evaluate(x);
    return mReversed ? t->GetMax() - y + t->GetMin() : y;
  }
  // Back from the second to the first: undo the mirror, then the inverse law,
  // so that a round trip gives the value back.
  if (mNormalized) {
    double p = Math::Normalize(x, f->GetMin(), f->GetMax());
    if (mReversed)
      p = 1.0 - p;
    return Math::Denormalize(mInverse->Evaluate(p), t->GetMin(), t->GetMax());
  }
  const double unmirrored = mReversed ? f->GetMax() - x + f->GetMin() : x;
  return mInverse->Evaluate(unmirrored);
}

void CCaptureParamConnection::Propagate(ICaptureParam* from, ICaptureParam* to, double lastFromValue) {
  if (mPaused)
    return;
  ++mDepth;
  const bool unlimited = mConstraint && !mDiffMode;
  // "Unlimited" still has a floor under it: two parameters whose limits keep
  // disagreeing would otherwise recurse until the stack runs out.
  if ((unlimited ? mDepth <= kMaxDepth : mDepth < 2) && mFirst != nullptr && mSecond != nullptr) {
    if (mDiffMode) {
      const double a = MapValue(from, to, lastFromValue);
      const double b = MapValue(from, to, from->GetValue());
      const IConstParamInfo* t = to->GetInfo();
      double moved = to->GetValue() + b - a;
      if (moved > t->GetMax())
        moved = t->GetMax();
      if (moved < t->GetMin())
        moved = t->GetMin();
      to->SetValue(moved);
    } else {
      const double v = MapValue(from, to, from->GetValue());
      to->SetValue(v);
      if (to->GetValue() != v && mConstraint && mDepth < 2)
        Propagate(to, from, 0.0);
    }
    mLastFirst = mFirst->GetValue();
    mLastSecond = mSecond->GetValue();
  }
  --mDepth;
}

void CCaptureParamConnection::OnFirstValueChanged() { Propagate(mFirst, mSecond, mLastFirst); }
void CCaptureParamConnection::OnSecondValueChanged() { Propagate(mSecond, mFirst, mLastSecond); }

void CCaptureParamConnection::OnFirstBeginCapture() {
  mForwardedToSecond = true;
  mSecond->BeginCapture();
}
void CCaptureParamConnection::OnFirstEndCapture() {
  mForwardedToSecond = false;
  mSecond->EndCapture();
}
void CCaptureParamConnection::OnSecondBeginCapture() {
  mForwardedToFirst = true;
  mFirst->BeginCapture();
}
void CCaptureParamConnection::OnSecondEndCapture() {
  mForwardedToFirst = false;
  mFirst->EndCapture();
}

} // namespace Wicker::DataModel::Objects
