#pragma once

#include "Wicker/Core/ICommand.h"

namespace Wicker::DataModel {

/// The refresh command of a timer-refreshed proxy: each Execute calls the
/// proxy's OnTimer. Release deletes it, or, when the proxy stops it from
/// inside its own tick (a listener re-times the proxy), orphans it so that
/// it deletes itself once the tick has unwound. Stopped on the timer
/// provider before Release, so the provider no longer runs it.
template <class TProxy> class TProxyTimerTick : public Core::ICommand {
public:
  explicit TProxyTimerTick(TProxy* proxy) : mProxy(proxy) {}
  void Execute() override {
    mRunning = true;
    if (mProxy != nullptr)
      mProxy->OnTimer();
    mRunning = false;
    if (mOrphan)
      delete this;
  }
  void Release() {
    if (mRunning) {
      mProxy = nullptr;
      mOrphan = true;
    } else {
      delete this;
    }
  }

private:
  TProxy* mProxy;
  bool mRunning = false;
  bool mOrphan = false;
};

} // namespace Wicker::DataModel
