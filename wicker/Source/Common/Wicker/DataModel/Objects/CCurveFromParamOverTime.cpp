/*
 * Samples a parameter on a timer into a ring of timed values and presents that ring as a curve.
 * Duration and refresh period together fix the ring's capacity, so the setter of either recomputes
 * it. The parameter's description feeds the y axis through a listener that SetParam adds and
 * Disconnect removes. OnTimer stores one value per tick and then notifies the value event.
 */
#include "Wicker/DataModel/Objects/CCurveFromParamOverTime.h"

#include <cmath>

namespace Wicker::DataModel::Objects {

CParamInfo MakeTimeAxis(int milliseconds) {
  CParamInfo axis(kParamTypeReal);
  axis.SetMax(0.0);
  // Negated as a double: the int negation of the smallest duration overflows.
  axis.SetMin(-static_cast<double>(milliseconds) * 0.001);
  axis.SetName("time");
  axis.SetDefault(0.0);
  axis.SetUnit("s");
  return axis;
}

// The default 10 s at 50 ms gives 10000 / 50 = 200 entries; a fraction of an entry is dropped. The
// negated test also sends NaN to 0.
int HistoryCapacity(double durationSeconds, double refreshMs) {
  const double entries = std::trunc(durationSeconds * 1000.0) / refreshMs;
  // A duration from a skin may be negative or absurdly long; the ring caps
  // itself, but the conversion to int must stay defined.
  if (!(entries > 0.0))
    return 0;
  if (entries >= Math::CSweptValues::kMaxCapacity)
    return Math::CSweptValues::kMaxCapacity;
  return static_cast<int>(entries);
}

CCurveFromParamOverTime::CCurveFromParamOverTime(IConstCaptureParam* param, ITimerProvider* timers,
                                                 const IClock* clock)
    : mTimers(timers), mStopwatch(clock), mAxesRefresh(this, &CCurveFromParamOverTime::UpdateAxes) {
  if (param != nullptr)
    SetParam(param);
  // The capacity set here rests on the ring's initial duration; SetDuration then replaces it with
  // the final one.
  SetRefreshTime(50);
  SetDuration(10000);
  mStopwatch.Restart();
}

CCurveFromParamOverTime::~CCurveFromParamOverTime() {
  Disconnect();
  // The command calls back into this object, so the timer must stop before the object goes.
  mTimers->StopTimer(mTimerCommand, true);
}

void CCurveFromParamOverTime::SetParam(IConstCaptureParam* param) {
  Disconnect();
  mParam = param;
  if (mParam == nullptr)
    return;
  // The listener hears later changes only, so the present description is taken over directly.
  UpdateAxes();
  mParam->GetInfo()->GetEventProvider()->AddListener(&mAxesRefresh);
}

void CCurveFromParamOverTime::Disconnect() {
  if (mParam != nullptr)
    mParam->GetInfo()->GetEventProvider()->RemoveListener(&mAxesRefresh);
  mParam = nullptr;
  mHistory.SetDefault(0.0);
}

void CCurveFromParamOverTime::UpdateAxes() {
  if (mParam == nullptr)
    return;
  mInfo.SetYInfo(mParam->GetInfo());
  mHistory.SetDefault(mParam->GetInfo()->GetDefault());
}

void CCurveFromParamOverTime::SetDuration(int milliseconds) {
  const double seconds = static_cast<double>(static_cast<float>(milliseconds) * 0.001f);
  mHistory.SetDuration(seconds);
  mHistory.SetCapacity(HistoryCapacity(seconds, mRefreshTime));
  const CParamInfo axis = MakeTimeAxis(milliseconds);
  mInfo.SetXInfo(&axis);
}

void CCurveFromParamOverTime::SetRefreshTime(int milliseconds) {
  mRefreshTime = milliseconds > 1 ? milliseconds : 1;
  mTimers->StopTimer(mTimerCommand, true);
  mTimerCommand = new Core::TCommand<CCurveFromParamOverTime>(this, &CCurveFromParamOverTime::OnTimer);
  mTimers->StartTimer(milliseconds, mTimerCommand);
  mHistory.SetCapacity(HistoryCapacity(mHistory.GetDuration(), mRefreshTime));
}

void CCurveFromParamOverTime::OnTimer() {
  // A pause skips samples but leaves the stopwatch running, so the paused time shows as a gap.
  if (!mRunning || mParam == nullptr)
    return;
  const double seconds = static_cast<double>(mStopwatch.GetElapsedTicks()) * 1000.0 /
                         static_cast<double>(mStopwatch.GetFrequency()) * 0.001;
  mHistory.Add(static_cast<double>(static_cast<float>(seconds)), mParam->GetValue());
  mValueChanged.Notify();
}

} // namespace Wicker::DataModel::Objects
