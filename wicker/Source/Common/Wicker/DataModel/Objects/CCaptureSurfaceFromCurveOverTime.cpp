/*
 * Samples a curve on a timer and offers the collected samples as a surface over time. SetCurve and
 * UpdateAxes tie the surface's axes and default height to the curve's description, while OnTimer
 * stamps the curve with the stopwatch time and adds it to the history. The history's capacity
 * depends on duration and refresh time together, so both setters work it out again.
 */
#include "Wicker/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"

#include "Wicker/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* curve, ITimerProvider* timers,
                                                                   const IClock* clock)
    : mTimers(timers), mStopwatch(clock), mAxesRefresh(this, &CCaptureSurfaceFromCurveOverTime::UpdateAxes) {
  if (curve != nullptr)
    SetCurve(curve);
  // Set before the duration, so that SetDuration computes the final capacity from both values.
  SetRefreshTime(100);
  SetDuration(10000);
  mStopwatch.Restart();
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime() {
  Disconnect();
  mTimers->StopTimer(mTimerCommand, true);
}

void CCaptureSurfaceFromCurveOverTime::SetCurve(IConstCaptureCurve* curve) {
  // Detaches the old curve first, so setting the same curve again does not register the listener
  // twice.
  Disconnect();
  mCurve = curve;
  if (mCurve == nullptr)
    return;
  UpdateAxes();
  mCurve->GetInfo()->GetEventProvider()->AddListener(&mAxesRefresh);
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() {
  if (mCurve != nullptr)
    mCurve->GetInfo()->GetEventProvider()->RemoveListener(&mAxesRefresh);
  mCurve = nullptr;
  const Math::CConstantFunction zero(0.0);
  mHistory.SetDefault(&zero);
  mValueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::UpdateAxes() {
  if (mCurve == nullptr)
    return;
  const IConstCurveInfo* info = mCurve->GetInfo();
  // The curve's default value becomes the height used where the history has no sample.
  const Math::CConstantFunction fallback(info->GetYInfo()->GetDefault());
  mHistory.SetDefault(&fallback);
  mInfo.SetYInfo(info->GetXInfo());
  mInfo.SetZInfo(info->GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int milliseconds) {
  const double seconds = static_cast<double>(static_cast<float>(milliseconds) * 0.001f);
  mHistory.SetDuration(seconds);
  mHistory.SetCapacity(HistoryCapacity(seconds, mRefreshTime));
  const CParamInfo axis = MakeTimeAxis(milliseconds);
  mInfo.SetXInfo(&axis);
  mValueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int milliseconds) {
  // The stored period stays at 1 ms or more, so the capacity is not worked out from zero or a
  // negative number.
  mRefreshTime = milliseconds > 1 ? milliseconds : 1;
  mTimers->StopTimer(mTimerCommand, true);
  mTimerCommand =
      new Core::TCommand<CCaptureSurfaceFromCurveOverTime>(this, &CCaptureSurfaceFromCurveOverTime::OnTimer);
  mTimers->StartTimer(milliseconds, mTimerCommand);
  mHistory.SetCapacity(HistoryCapacity(mHistory.GetDuration(), mRefreshTime));
}

void CCaptureSurfaceFromCurveOverTime::OnTimer() {
  // A paused tick adds nothing, but the stopwatch runs on, so a pause stays visible as a gap in
  // time.
  if (!mRunning || mCurve == nullptr)
    return;
  // Ticks become milliseconds, then seconds: 2500000 ticks at a frequency of 10000000 give 250 ms,
  // then 0.25 s.
  const double seconds = static_cast<double>(mStopwatch.GetElapsedTicks()) * 1000.0 /
                         static_cast<double>(mStopwatch.GetFrequency()) * 0.001;
  mHistory.Add(static_cast<double>(static_cast<float>(seconds)), mCurve->GetValue());
  mValueChanged.Notify();
}

} // namespace Wicker::DataModel::Objects
