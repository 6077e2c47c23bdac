#include "Wicker/GUI/SkinWidgets/CCurveFeed.h"

#include "Wicker/Core/TCommand.h"

#include <algorithm>
#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

namespace {
/// The curve's own function, kept for the object's life (the feed's
/// function holds the feed, not a copy).
const Math::IFunction* FunctionOf(CCurveFeed& feed) {
  return new CCurveFeedFunction(feed);
}
} // namespace

CCurveFeed::CCurveFeed(int points)
    : mPoints(std::max(points, 2)), mTables(new float[std::size_t(3) * std::size_t(std::max(points, 2))]()) {}

void CCurveFeed::Publish() {
  // The filled table becomes the middle one, fresh; the old middle one is
  // the writer's next (the reader never holds it).
  const unsigned old = mMiddle.exchange(mWrite | kFresh, std::memory_order_acq_rel);
  mWrite = old & ~kFresh;
}

bool CCurveFeed::Fetch() {
  if ((mMiddle.load(std::memory_order_acquire) & kFresh) == 0)
    return false;
  const unsigned old = mMiddle.exchange(mRead, std::memory_order_acq_rel);
  mRead = old & ~kFresh;
  return true;
}

double CCurveFeed::Evaluate(double x) const {
  const float* t = GetReadTable();
  if (!(x > 0))
    return t[0];
  if (x >= 1)
    return t[mPoints - 1];
  const double at = x * (mPoints - 1);
  const int i = std::min(int(at), mPoints - 2);
  const double f = at - i;
  return t[i] + (t[i + 1] - t[i]) * f;
}

CFedCurve::CFedCurve(CCurveFeed& feed, ITimerProvider* timers, int periodMs)
    : CCaptureCurve(FunctionOf(feed), true), mFeed(feed), mTimers(timers) {
  if (mTimers != nullptr) {
    mTimerCommand = new Core::TCommand<CFedCurve>(this, &CFedCurve::OnTimer);
    mTimers->StartTimer(periodMs, mTimerCommand);
  }
}

CFedCurve::~CFedCurve() {
  if (mTimers != nullptr && mTimerCommand != nullptr)
    mTimers->StopTimer(mTimerCommand, true);
}

bool CFedCurve::Refresh() {
  if (!mFeed.Fetch())
    return false;
  ++mRefreshes;
  NotifyValueChanged();
  return true;
}

} // namespace Wicker::DataModel::GUIWidgets
