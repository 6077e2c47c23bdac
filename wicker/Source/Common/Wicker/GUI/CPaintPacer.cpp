#include "Wicker/GUI/CPaintPacer.h"

#include <algorithm>

namespace Wicker::GUI {

namespace {

Core::C2DRectangle Bounding(const Core::C2DRectangle& a, const Core::C2DRectangle& b) {
  const int left = std::min(a.GetX(), b.GetX()), top = std::min(a.GetY(), b.GetY());
  const int right = std::max(a.GetX() + a.GetWidth(), b.GetX() + b.GetWidth());
  const int bottom = std::max(a.GetY() + a.GetHeight(), b.GetY() + b.GetHeight());
  return {left, top, right - left, bottom - top};
}

} // namespace

CPaintPacer::CPaintPacer(System::ITimerProvider* timers, Forward forward, std::function<Clock::time_point()> now)
    : mTimers(timers), mForward(std::move(forward)), mNow(std::move(now)), mTimerCommand(this, &CPaintPacer::OnTimer) {
  if (!mNow)
    mNow = [] { return Clock::now(); };
}

CPaintPacer::~CPaintPacer() {
  if (mTimerRunning && mTimers != nullptr)
    mTimers->StopTimer(&mTimerCommand, false);
}

void CPaintPacer::Invalidate(const Core::C2DRectangle& rect) {
  if (rect.IsEmpty())
    return;
  const Clock::time_point now = mNow();
  const int ms = IntervalMs();
  const auto interval = std::chrono::milliseconds(ms);
  if (mHasPending) {
    // A hand-on is already due at the end of the interval: ride along.
    mPending = Bounding(mPending, rect);
    // Without a timer the hand-on waits for a change after the interval.
    if (!mTimerRunning && now - mLastSent >= interval)
      Flush();
    return;
  }
  if (ms == 0 || !mEverSent || now - mLastSent >= interval) {
    Send(rect);
    return;
  }
  mPending = rect;
  mHasPending = true;
  if (mTimers == nullptr)
    return;
  // Round up, so the tick never comes before the interval is over.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(mLastSent + interval - now);
  mTimerRunning = mTimers->StartTimer(static_cast<int>(std::max<std::int64_t>(1, left.count())), &mTimerCommand);
}

void CPaintPacer::Flush() {
  if (mTimerRunning) {
    mTimers->StopTimer(&mTimerCommand, false);
    mTimerRunning = false;
  }
  if (!mHasPending)
    return;
  mHasPending = false;
  Send(mPending);
}

void CPaintPacer::SetRefreshTime(int milliseconds) {
  mRefreshMs = std::max(0, milliseconds);
  if (mRefreshMs == 0)
    Flush();
}

int CPaintPacer::IntervalMs() const {
  if (mRefreshMs > kGestureMs && mInGesture && mInGesture())
    return kGestureMs;
  return mRefreshMs;
}

void CPaintPacer::OnTimer() {
  // A tick is a one-shot: the next merge arms a new one.
  Flush();
}

void CPaintPacer::Send(const Core::C2DRectangle& rect) {
  mEverSent = true;
  mLastSent = mNow();
  mForward(rect);
}

} // namespace Wicker::GUI
