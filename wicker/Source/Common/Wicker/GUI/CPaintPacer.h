#pragma once
// Caps how often a window's invalidations reach its paint pass.
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/System/ITimerProvider.h"

#include <chrono>
#include <functional>

namespace Wicker::GUI {

/// Lets at most one invalidation through per refresh time: the first one
/// after a quiet interval goes on at once, later ones within the interval
/// are merged into one rectangle that goes on when the interval ends (a
/// one-shot on the timer provider), so the last change is always painted
/// and an idle change waits for nothing. A refresh time of 0 lets every
/// invalidation through. While the gesture test says a gesture runs (a
/// control held by the pointer), the interval is at most kGestureMs: what
/// the hand moves follows it at the display's pace, whatever the values'
/// refresh time. The window's thread only.
class CPaintPacer : public Core::IRefreshTime {
public:
  using Clock = std::chrono::steady_clock;
  using Forward = std::function<void(const Core::C2DRectangle&)>;
  /// The longest interval while a gesture runs: a 60 Hz display's frame.
  static constexpr int kGestureMs = 16;

  /// forward receives what goes on; timers come from the provider (not
  /// owned, may be null: then merged invalidations wait for the next one
  /// after the interval); now is the clock (the steady clock when empty).
  CPaintPacer(System::ITimerProvider* timers, Forward forward, std::function<Clock::time_point()> now = {});
  ~CPaintPacer() override;
  CPaintPacer(const CPaintPacer&) = delete;
  CPaintPacer& operator=(const CPaintPacer&) = delete;

  /// Hands the rectangle on now or merges it into the pending one.
  void Invalidate(const Core::C2DRectangle& rect);
  /// Hands on what is pending at once (nothing when nothing is).
  void Flush();
  bool HasPending() const { return mHasPending; }

  /// Milliseconds between two hand-ons; negative counts as 0. A shorter
  /// time takes effect from the pending hand-on on.
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshMs; }
  /// Asked at each invalidation: whether a gesture runs now (empty: never).
  void SetGestureTest(std::function<bool()> inGesture) { mInGesture = std::move(inGesture); }

private:
  void OnTimer();
  void Send(const Core::C2DRectangle& rect);
  /// The interval that holds now, in milliseconds.
  int IntervalMs() const;

  System::ITimerProvider* mTimers;
  Forward mForward;
  std::function<Clock::time_point()> mNow;
  std::function<bool()> mInGesture;
  int mRefreshMs = 0;
  bool mEverSent = false;
  Clock::time_point mLastSent{};
  bool mHasPending = false;
  bool mTimerRunning = false;
  Core::C2DRectangle mPending;
  Core::TCommand<CPaintPacer> mTimerCommand;
};

} // namespace Wicker::GUI
