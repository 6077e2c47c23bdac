#pragma once

#include <list>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::System {

/// Many timer clients on one timer of an underlying provider: periods are
/// rounded up to multiples of 10 ms (at least 10) and the underlying timer
/// runs at their greatest common divisor. Clients may stop themselves or
/// others, or start new ones, while a tick is delivered. No lock: every
/// operation runs on the underlying timer's thread. Client commands are not
/// owned (unless StopTimer is asked to delete them).
class CTimerSerializer : public virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable {
public:
  /// The period a client gets for periodMs.
  static int RoundPeriod(int periodMs);

  CTimerSerializer(ITimerProvider* provider, bool enabled);
  CTimerSerializer(const CTimerSerializer&) = delete;
  CTimerSerializer& operator=(const CTimerSerializer&) = delete;
  /// Does not stop the underlying timer: the owner does that first.
  ~CTimerSerializer() override = default;

  /// Appends a client, also when the command already is one.
  bool StartTimer(int periodMs, Core::ICommand* command) override;
  /// Removes the first client of the command.
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override;
  /// One tick of the underlying timer: every client whose period is reached runs.
  void Execute() override;

  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChanged; }
  void SetTimerProvider(ITimerProvider* provider);
  /// Every client waits a full period from the next tick on.
  void ResetCounters();
  /// The underlying period in ms, -1 without clients.
  int GetBasePeriod() const { return mBase; }
  std::size_t GetClientCount() const { return mClients.size(); }

private:
  struct CClient {
    Core::ICommand* command;
    int elapsed;
    int period;
  };
  void Rebase(int base);

  std::list<CClient> mClients;
  std::list<CClient>::iterator mCursor;
  bool mCursorMoved = false;
  int mBase = -1;
  ITimerProvider* mProvider;
  bool mEnabled;
  Core::CEventProvider mEnabledChanged;
};

} // namespace Wicker::System
