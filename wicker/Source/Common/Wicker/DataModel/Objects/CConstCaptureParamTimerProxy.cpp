/*
 * Turns flags set by the source's events into notifications on the timer's ticks. Update compares
 * the flags with the state last shown to listeners and fires what differs. The writable proxy does
 * not wait for a tick: it changes the cached state, forwards to the source and notifies at once.
 * Since it shares the cache and the flags with Update, the next tick does not report the same
 * change again.
 */
#include "Wicker/DataModel/Objects/CConstCaptureParamTimerProxy.h"

#include "Wicker/Core/TCommand.h"

namespace Wicker::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(IConstCaptureParam* source, ITimerProvider* timer)
    : mCached(source->GetValue()), mSource(source), mTimer(timer) {
  using TCommand = Core::TCommand<CConstCaptureParamTimerProxy>;
  mBeginListener = new TCommand(this, &CConstCaptureParamTimerProxy::OnSourceBeginCapture);
  mSource->GetBeginCaptureEvent()->AddListener(mBeginListener);
  mEndListener = new TCommand(this, &CConstCaptureParamTimerProxy::OnSourceEndCapture);
  mSource->GetEndCaptureEvent()->AddListener(mEndListener);
  mValueListener = new TCommand(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged);
  mSource->GetValueChangedEvent()->AddListener(mValueListener);
  StartTick(50);
  // A capture already running is taken over silently: both flags agree, so the first tick raises
  // no begin event.
  mCapturing = mSource->IsCapturing();
  mSourceCapturing.store(mCapturing);
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() {
  mSource->GetBeginCaptureEvent()->RemoveListenerSafe(mBeginListener, true);
  mSource->GetEndCaptureEvent()->RemoveListenerSafe(mEndListener, true);
  mSource->GetValueChangedEvent()->RemoveListenerSafe(mValueListener, true);
  StopTick();
}

void CConstCaptureParamTimerProxy::StartTick(int milliseconds) {
  mTick = new CTick(this);
  mTimer->StartTimer(milliseconds, mTick);
  mRefreshTime = milliseconds;
}

// The tick may be running when a listener re-times the proxy, so it is let go with Release rather
// than deleted. Clearing the pointer makes a second call harmless.
void CConstCaptureParamTimerProxy::StopTick() {
  if (mTick == nullptr)
    return;
  mTimer->StopTimer(mTick, false);
  mTick->Release();
  mTick = nullptr;
}

void CConstCaptureParamTimerProxy::OnTimer() {
  if (mRefreshEnabled)
    Update();
}

void CConstCaptureParamTimerProxy::Update() {
  Core::CScopedLock hold(&mLock);
  if (!mUpdatesEnabled)
    return;
  const bool old = mCapturing;
  // Only the state at the tick counts: a capture that begins and ends between two ticks raises
  // neither event.
  const bool now = mSourceCapturing.load(std::memory_order_acquire);
  mCapturing = now;
  if (now != old && now)
    FireBegin();
  if (mStale.load(std::memory_order_acquire) || mPollEveryTick) {
    // Cleared before the source is read, so a change arriving during the read sets it again and is
    // delivered on the next tick. Clearing afterwards could lose that change.
    mStale.store(false);
    const double v = mSource->GetValue();
    const bool changed = Differs(v, mCached);
    mCached = v;
    // If the source went from 0.5 to 0.8 and back between ticks, listeners are still told, except
    // when polling, where an unchanged value stays silent.
    if (changed || !mPollEveryTick)
      FireChanged();
  }
  if (now != old && !mCapturing)
    FireEnd();
}

// Blocks direct calls of Update too, while SetPaused stops just the ticks. Flags raised meanwhile
// are kept and delivered once updates are on again.
void CConstCaptureParamTimerProxy::EnableUpdates(bool on) {
  Core::CScopedLock hold(&mLock);
  mUpdatesEnabled = on;
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int milliseconds) {
  StopTick();
  StartTick(milliseconds);
}

bool CConstCaptureParamTimerProxy::SetPaused(bool paused) {
  mRefreshEnabled = !paused;
  return mRefreshEnabled;
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(ICaptureParam* source, ITimerProvider* timer)
    : CConstCaptureParamTimerProxy(source, timer), mWritable(source) {}

void CCaptureParamTimerProxy::SetValue(double x) {
  const bool changed = Differs(x, mCached);
  // Read before the write, because the write itself may raise the flag. A pending source change is
  // thus still reported when x equals the cached value.
  const bool wasStale = mStale.load();
  mCached = x;
  mWritable->SetValue(x);
  mStale.store(false);
  if (changed || wasStale)
    FireChanged();
}

void CCaptureParamTimerProxy::BeginCapture() {
  const bool was = mCapturing;
  // Set before the source is told, so a listener of the source that asks this proxy already gets
  // the new state.
  mCapturing = true;
  mWritable->BeginCapture();
  if (!was)
    FireBegin();
}

void CCaptureParamTimerProxy::EndCapture() {
  const bool was = mCapturing;
  mCapturing = false;
  mWritable->EndCapture();
  if (was)
    FireEnd();
}

} // namespace Wicker::DataModel::Objects
