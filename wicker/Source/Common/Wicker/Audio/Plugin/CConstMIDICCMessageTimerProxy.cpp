/*
 * Turns changes in the source's two counters into events, polled from a timer. Construction
 * records the counters and starts the tick, each tick compares them and notifies, and destruction
 * stops it.
 */
#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"

#include "Wicker/Core/TCommand.h"

namespace Wicker::Audio::Plugin {

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage* source,
                                                             System::ITimerProvider* timer)
    : mSeenReceived(source->GetReceivedCount()), mSeenChanged(source->GetChangedCount()), mSource(source),
      mTimer(timer) {
  StartTick();
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy() { StopTick(); }

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds) {
  mRefreshTime = milliseconds < 1 ? 1 : milliseconds;
  // The seen counters survive the restart, so a message that arrives between stop and start is
  // still reported by the next tick.
  StopTick();
  StartTick();
}

void CConstMIDICCMessageTimerProxy::OnTimer() {
  // The counters are read once each: a message that lands after the read
  // is seen by the next tick, never lost.
  const std::uint32_t received = mSource->GetReceivedCount();
  const std::uint32_t changed = mSource->GetChangedCount();
  const bool anyReceived = received != mSeenReceived;
  const bool anyChanged = changed != mSeenChanged;
  // Stored before the events go out, so a handler that runs the tick again finds nothing new.
  // Comparing with != also holds when a counter wraps to 0.
  mSeenReceived = received;
  mSeenChanged = changed;
  if (anyReceived)
    mReceived.Notify();
  if (anyChanged)
    mChanged.Notify();
}

void CConstMIDICCMessageTimerProxy::StartTick() {
  mTick = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
  mTimer->StartTimer(mRefreshTime, mTick);
}

void CConstMIDICCMessageTimerProxy::StopTick() {
  if (mTick != nullptr)
    mTimer->StopTimer(mTick, true);
  mTick = nullptr;
}

} // namespace Wicker::Audio::Plugin
