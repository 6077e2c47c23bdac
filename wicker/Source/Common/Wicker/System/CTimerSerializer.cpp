/*
 * Shares one provider timer among many clients: a tick adds the base period to each client's
 * elapsed time and runs those that have reached their own period. StartTimer and StopTimer
 * recompute the base, and Rebase restarts the provider timer when it changes. Execute and
 * StopTimer share mCursor, so that clients can be removed while a tick is delivered.
 */
#include "Wicker/System/CTimerSerializer.h"

namespace Wicker::System {

namespace {
int Gcd(int a, int b) {
  while (b != 0) {
    const int r = a % b;
    a = b;
    b = r;
  }
  return a;
}
} // namespace

// Adding 9 before the division rounds up: 25 gives 34 / 10 * 10 = 30. The cap is the largest
// multiple of 10 that fits a 32-bit int.
int CTimerSerializer::RoundPeriod(int periodMs) {
  if (periodMs < 10)
    return 10;
  // Rounded up in 64 bits so that the largest periods do not wrap.
  return static_cast<int>((static_cast<long long>(periodMs) + 9) / 10 * 10 > 2147483640
                              ? 2147483640
                              : (static_cast<long long>(periodMs) + 9) / 10 * 10);
}

CTimerSerializer::CTimerSerializer(ITimerProvider* provider, bool enabled)
    : mCursor(mClients.end()), mProvider(provider), mEnabled(enabled) {}

void CTimerSerializer::Rebase(int base) {
  if (base == mBase)
    return;
  mBase = base;
  if (mEnabled) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

bool CTimerSerializer::StartTimer(int periodMs, Core::ICommand* command) {
  const int period = RoundPeriod(periodMs);
  mClients.push_back({command, 0, period});
  // Periods 20 and 30 give a base of 10, so they run on every 2nd and 3rd tick.
  int base = mBase == -1 ? period : Gcd(mBase, period);
  if (base <= 0)
    base = 10;
  Rebase(base);
  return true;
}

bool CTimerSerializer::StopTimer(Core::ICommand* command, bool deleteCommand) {
  if (command == nullptr)
    return false;
  bool found = false;
  for (auto it = mClients.begin(); it != mClients.end(); ++it)
    if (it->command == command) {
      // Steps on before the erase invalidates the iterator, and tells Execute not to step again.
      if (mCursor == it) {
        ++mCursor;
        mCursorMoved = true;
      }
      mClients.erase(it);
      found = true;
      break;
    }
  if (deleteCommand)
    delete command;
  if (mClients.empty()) {
    if (mProvider != nullptr)
      mProvider->StopTimer(this, false);
    mBase = -1;
    return found;
  }
  // Computed afresh, since the divisor can grow: with 20 and 30, dropping 30 raises it from 10 to
  // 20.
  int base = 0;
  for (const CClient& client : mClients)
    base = base == 0 ? client.period : Gcd(base, client.period);
  if (base < 10)
    base = 10;
  Rebase(base);
  return found;
}

void CTimerSerializer::Execute() {
  // The cursor lives in the object so that a client may stop itself or any
  // other client from its Execute.
  for (mCursor = mClients.begin(); mCursor != mClients.end();) {
    CClient& client = *mCursor;
    mCursorMoved = false;
    client.elapsed += mBase > 0 ? mBase : 10;
    if (client.elapsed >= client.period) {
      // Reset before the call, since the command may stop itself and so erase this client.
      client.elapsed = 0;
      client.command->Execute();
    }
    if (!mCursorMoved)
      ++mCursor;
  }
}

void CTimerSerializer::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  if (mProvider != nullptr) {
    // Enabled without clients, nothing starts yet; the first StartTimer does that through Rebase.
    if (enabled && mBase != -1)
      mProvider->StartTimer(mBase, this);
    else
      mProvider->StopTimer(this, false);
  }
  mEnabledChanged.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider) {
  const bool enabled = mEnabled;
  SetEnabled(false);
  mProvider = provider;
  SetEnabled(enabled);
}

void CTimerSerializer::ResetCounters() {
  for (CClient& client : mClients)
    client.elapsed = 0;
}

} // namespace Wicker::System
