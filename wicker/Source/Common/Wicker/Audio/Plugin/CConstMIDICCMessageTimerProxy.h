#pragma once

#include "Wicker/Audio/Plugin/CMIDICCMessage.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::Audio::Plugin {

/// Shows a control-change message written on another thread (the core's,
/// on the audio thread) on the thread of a timer provider (the skin
/// model's). The values are read from the source at each call; only the
/// events are deferred: every tick (50 ms at first) compares the source's
/// counters with those seen at the previous tick and raises the received
/// event, then the changed event, once each at most, however many messages
/// came in between. Messages before construction raise nothing. The events
/// are plain ones of the timer's thread. The source and the timer provider
/// outlive the proxy.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime {
public:
  CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage* source, System::ITimerProvider* timer);
  ~CConstMIDICCMessageTimerProxy() override;
  CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
  CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;

  int GetChannel() const override { return mSource->GetChannel(); }
  int GetNumber() const override { return mSource->GetNumber(); }
  int GetValue() const override { return mSource->GetValue(); }
  Core::IEventProvider* GetChangedEvent() override { return &mChanged; }
  Core::IEventProvider* GetReceivedEvent() override { return &mReceived; }
  std::uint32_t GetReceivedCount() const override { return mSource->GetReceivedCount(); }
  std::uint32_t GetChangedCount() const override { return mSource->GetChangedCount(); }

  /// Restarts the timer with the new period (below 1 ms taken as 1).
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshTime; }

  /// The tick, run by the timer.
  void OnTimer();

private:
  void StartTick();
  void StopTick();

  Core::CEventProvider mChanged;
  Core::CEventProvider mReceived;
  std::uint32_t mSeenReceived;
  std::uint32_t mSeenChanged;
  const IConstMIDICCMessage* mSource;
  System::ITimerProvider* mTimer;
  Core::ICommand* mTick = nullptr;
  int mRefreshTime = 50;
};

} // namespace Wicker::Audio::Plugin
