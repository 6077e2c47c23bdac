#pragma once

#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"

namespace Wicker::DataModel {

/// A link that glides its target to each new source value along a straight
/// line over a duration (250 ms by default), stepped by a periodic timer of
/// the model (50 ms by default) that runs for the link's whole life. A new
/// value during a glide restarts it from where the target is; a duration of 0
/// applies at once. A capture the source ends during a glide stays open on
/// the target until the glide has finished. The timer provider (not owned)
/// must outlive the link; ticks come on the model's thread.
template <class TSource, class TTarget>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<TSource, TTarget>, public virtual Core::IRefreshTime {
  using TBase = TBaseCaptureObjectLink<TSource, TTarget>;

public:
  TCaptureObjectTimeLink(ITimerProvider* timers, TSource* source = nullptr, TTarget* target = nullptr,
                         const IClock* clock = nullptr)
      : TBase(source, target), mStopwatch(clock), mTimers(timers), mTimerCommand(this, &TCaptureObjectTimeLink::OnTimer) {
    SetRefreshTime(50);
  }
  ~TCaptureObjectTimeLink() override { mTimers->StopTimer(&mTimerCommand, false); }

  /// Milliseconds; 0 or less applies new values at once (and ends a running
  /// glide now when the link is not paused).
  void SetDuration(int milliseconds) {
    const double duration = milliseconds;
    if (duration == mDuration)
      return;
    const double old = mDuration;
    mDuration = duration;
    if (duration <= 0.0 && old > 0.0 && !this->IsPaused())
      OnTimer();
  }
  double GetDuration() const { return mDuration; }
  bool IsAnimating() const { return mAnimating; }

  /// Restarts the timer with the new period unless it is the present one.
  void SetRefreshTime(int milliseconds) override {
    if (milliseconds == mRefreshTime)
      return;
    mRefreshTime = milliseconds;
    mTimers->StopTimer(&mTimerCommand, false);
    mTimers->StartTimer(milliseconds, &mTimerCommand);
  }
  int GetRefreshTime() const override { return mRefreshTime; }

  /// One timer step (what the timer command runs).
  void OnTimer() {
    if (!mAnimating)
      return;
    double progress = 1.0;
    if (mDuration > 0.0) {
      const double elapsedMs = static_cast<double>(mStopwatch.GetElapsedTicks() * 1000);
      progress = elapsedMs / static_cast<double>(mStopwatch.GetFrequency()) / mDuration;
      progress = progress > 1.0 ? 1.0 : (progress < 0.0 ? 0.0 : progress);
    }
    if (progress == 1.0)
      mAnimating = false;
    mStepping = true;
    const bool moving = ApplyProgress(progress);
    mStepping = false;
    if (moving)
      return;
    if (progress == 1.0 && mAnimating)
      return;
    mAnimating = false;
    DeliverPendingEnd();
  }

protected:
  /// Reads the start and end of a glide; true when they differ.
  virtual bool StartTransition() = 0;
  /// Writes the point at progress (0..1); true while the target is not yet
  /// at the end.
  virtual bool ApplyProgress(double progress) = 0;

  bool IsStepping() const { return mStepping; }

  void Update() override {
    mStopwatch.Restart();
    mAnimating = StartTransition();
    if (!mAnimating && mEndCapturePending)
      DeliverPendingEnd();
    if (mDuration <= 0.0)
      OnTimer();
  }

  void OnSourceBeginCapture() override {
    if (this->IsCaptureForwarded())
      return;
    if (this->IsLinkActive() && this->GetTarget() != nullptr) {
      this->SetCaptureForwarded(true);
      this->GetTarget()->BeginCapture();
    }
    mEndCapturePending = false;
  }

  void OnSourceEndCapture() override {
    if (!this->IsCaptureForwarded())
      return;
    if (mAnimating) {
      mEndCapturePending = true;
      return;
    }
    if (this->IsLinkActive() && this->GetTarget() != nullptr) {
      this->SetCaptureForwarded(false);
      this->GetTarget()->EndCapture();
    }
  }

private:
  void DeliverPendingEnd() {
    if (!mEndCapturePending)
      return;
    if (this->GetTarget() != nullptr) {
      this->SetCaptureForwarded(false);
      this->GetTarget()->EndCapture();
    }
    mEndCapturePending = false;
  }

  CStopwatch mStopwatch;
  bool mAnimating = false;
  bool mStepping = false;
  bool mEndCapturePending = false;
  ITimerProvider* mTimers;
  double mDuration = 250.0;
  int mRefreshTime = 0;
  Core::TCommand<TCaptureObjectTimeLink> mTimerCommand;
};

} // namespace Wicker::DataModel
