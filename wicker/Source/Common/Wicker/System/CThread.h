#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "Wicker/System/CEvent.h"

namespace Wicker::System {

/// The index 0..6 (idle .. time-critical) of a priority level: the level is
/// clamped to 0..1, times 6, truncated (0.5 gives 3, normal; 0.99 gives 5).
int PriorityIndexForLevel(float level);
/// Applies a level to the calling thread; false when the system refused it
/// (raised priorities need the privilege).
bool SetCurrentThreadPriorityLevel(float level);

/// A thread running a function with user data. One run at a time: Start
/// while a run has not ended is refused. The destructor waits for a run in
/// progress (owners stop their bodies first); from the thread itself it lets
/// the run finish on its own.
class CThread {
public:
  using CFunction = std::uint8_t (*)(void* userData);

  CThread(CFunction function, void* userData, bool startNow);
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;
  virtual ~CThread();

  /// Starts a run; level 0..1 sets its priority (negative: unchanged). True
  /// when the thread runs (and, with a level, took it). False while a run is
  /// going on or when no thread could be made. Allocates.
  virtual bool Start(float priorityLevel);
  /// There is no safe way to kill a thread here: always false, nothing done.
  virtual bool Terminate();
  /// Waits up to milliseconds (negative: no limit) for the run to end; true
  /// when it ended (or none was started).
  virtual bool Wait(int milliseconds);
  /// Waits as Wait does, then for the thread itself to exit, so that none of
  /// its code runs any more; true when it exited (or none was started).
  /// False from the thread itself and when the run did not end in time.
  bool Join(int milliseconds);
  virtual std::thread::id GetThreadId() const { return mId; }
  virtual bool IsCurrentThread() const;
  /// The exit code of the last finished run (0 before).
  std::uint8_t GetExitCode() const { return mExitCode; }

private:
  void Run(float priorityLevel, CEvent* started, bool* priorityOk);
  void JoinIfEnded();

  CFunction mFunction;
  void* mUserData;
  std::thread mThread;
  std::thread::id mId;
  std::unique_ptr<CEvent> mEnded;
  std::uint8_t mExitCode = 0;
};

} // namespace Wicker::System
