/*
 * Keeps at most one timer command registered for a colour map widget, replacing it when the period
 * changes and stopping it on destruction.
 */
#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"

namespace Wicker::DataModel::GUIWidgets {

CGUICurveOverTimeColorMap::CGUICurveOverTimeColorMap(ITimerProvider* timers, const IClock* clock)
    : TGraphWidget(controller, clock), mTimers(timers) {
  SetRefreshPeriod(50);
}

CGUICurveOverTimeColorMap::~CGUICurveOverTimeColorMap() {
  if (mTimers != nullptr && mTimerCommand != nullptr)
    mTimers->StopTimer(mTimerCommand, true);
}

void CGUICurveOverTimeColorMap::SetRefreshPeriod(int ms) {
  if (ms == mPeriodMs)
    return;
  mPeriodMs = ms;
  if (mTimers == nullptr)
    return;
  // The old command must be stopped before its pointer is overwritten, or the destructor could no
  // longer reach it.
  if (mTimerCommand != nullptr)
    mTimers->StopTimer(mTimerCommand, true);
  mTimerCommand = new Core::TCommand<CGUICurveOverTimeColorMap>(this, &CGUICurveOverTimeColorMap::OnTimer);
  mTimers->StartTimer(ms, mTimerCommand);
}

} // namespace Wicker::DataModel::GUIWidgets
