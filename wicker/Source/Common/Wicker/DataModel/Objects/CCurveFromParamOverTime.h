#pragma once

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/Math/CSweptValues.h"

namespace Wicker::DataModel::Objects {

/// The history of a parameter as a curve: sampled every refresh period (50 ms
/// by default) into a ring that covers the duration (10 s by default), read
/// at x seconds relative to now (x axis "time", -duration..0 s; y axis a copy
/// of the parameter's description). Never captures. Runs on the timer
/// provider's thread (the model's); the provider is not owned and must
/// outlive the history.
class CCurveFromParamOverTime : public virtual IConstCaptureCurve,
                                public virtual Core::IDisconnect,
                                public virtual Core::IRefreshTime {
public:
  CCurveFromParamOverTime(IConstCaptureParam* param, ITimerProvider* timers, const IClock* clock = nullptr);
  CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
  CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;
  ~CCurveFromParamOverTime() override;

  /// Attaches the sampled parameter (the record is kept); null detaches.
  void SetParam(IConstCaptureParam* param);
  void Disconnect() override;
  /// Milliseconds of record; empties it.
  void SetDuration(int milliseconds);
  /// Sampling period in ms (stored as at least 1; the timer gets the value
  /// as asked); empties the record.
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return static_cast<int>(mRefreshTime); }
  void SetPaused(bool paused) { mRunning = !paused; }
  bool IsPaused() const { return !mRunning; }

  const Math::IFunction& GetValue() const override { return mHistory; }
  const IConstCurveInfo* GetInfo() const override { return &mInfo; }
  /// The description, through which the creator sets name and comment.
  CCurveInfo& GetEditableInfo() { return mInfo; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return false; }

  const Math::CSweptValues& GetHistory() const { return mHistory; }
  /// One sampling step (what the timer runs).
  void OnTimer();

private:
  void UpdateAxes();
  void Resize();

  IConstCaptureParam* mParam = nullptr;
  ITimerProvider* mTimers;
  Core::ICommand* mTimerCommand = nullptr;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  Math::CSweptValues mHistory;
  CCurveInfo mInfo;
  double mRefreshTime = 50.0;
  bool mRunning = true;
  CStopwatch mStopwatch;
  Core::TCommand<CCurveFromParamOverTime> mAxesRefresh;
};

/// The time axis of a history of ms milliseconds: "time", -ms/1000..0 s.
CParamInfo MakeTimeAxis(int milliseconds);
/// The ring size of a history: duration × 1000 / refresh, within the ring's
/// limits.
int HistoryCapacity(double durationSeconds, double refreshMs);

} // namespace Wicker::DataModel::Objects
