/*
 * Declares a read-only surface object that records a curve over time. The timer command calls
 * OnTimer, which appends to mHistory and raises the value event, and readers see that same history
 * through GetValue. The curve supplies two of the axes and the duration the third. The curve and
 * the timer provider are borrowed, and the destructor still uses both.
 */
#pragma once

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/CSweptCurvesFunction.h"

namespace Wicker::DataModel::Objects {

/// The history of a curve as a surface: x is time (seconds relative to now),
/// y the curve's x axis, z its value axis. Sampled every 100 ms by default
/// over 10 s; otherwise as CCurveFromParamOverTime.
class CCaptureSurfaceFromCurveOverTime : public virtual IConstCaptureSurface,
                                         public virtual Core::IDisconnect,
                                         public virtual Core::IRefreshTime {
public:
  // The curve may be null and set later. The timer provider is used at once and again on
  // destruction, so it must be valid throughout.
  CCaptureSurfaceFromCurveOverTime(IConstCaptureCurve* curve, ITimerProvider* timers, const IClock* clock = nullptr);
  CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
  CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;
  ~CCaptureSurfaceFromCurveOverTime() override;

  void SetCurve(IConstCaptureCurve* curve);
  // Raises the value event even when no curve was set.
  void Disconnect() override;
  void SetDuration(int milliseconds);
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return static_cast<int>(mRefreshTime); }
  void SetPaused(bool paused) { mRunning = !paused; }
  bool IsPaused() const { return !mRunning; }

  // Answers the live history, not a snapshot: a later tick changes what the reference shows.
  const Math::IBinaryFunction& GetValue() const override { return mHistory; }
  const IConstSurfaceInfo* GetInfo() const override { return &mInfo; }
  CSurfaceInfo& GetEditableInfo() { return mInfo; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  // The surface is not edited by a user gesture, so the begin and end events exist for the
  // interface and are not raised here.
  bool IsCapturing() const override { return false; }

  const Math::CSweptCurvesFunction& GetHistory() const { return mHistory; }
  void OnTimer();

private:
  void UpdateAxes();

  // Null while disconnected; ticks then add no sample.
  IConstCaptureCurve* mCurve = nullptr;
  ITimerProvider* mTimers;
  Core::ICommand* mTimerCommand = nullptr;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  Math::CSweptCurvesFunction mHistory;
  CSurfaceInfo mInfo;
  // In milliseconds, kept as a double for the capacity calculation; GetRefreshTime casts it back.
  double mRefreshTime = 100.0;
  bool mRunning = true;
  CStopwatch mStopwatch;
  // Registered by address with the curve's description while a curve is set, so Disconnect has to
  // run before this member goes.
  Core::TCommand<CCaptureSurfaceFromCurveOverTime> mAxesRefresh;
};

} // namespace Wicker::DataModel::Objects
