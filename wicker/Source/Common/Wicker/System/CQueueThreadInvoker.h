#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <platform/os/MessageQueue.h>

#include "Wicker/Core/TOwnership.h"
#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::System {

/// Moves commands onto the thread of a message queue (a window's thread):
/// each command travels as a record in flight, sent (synchronous) or posted
/// (asynchronous) as the private message 0x8001 with the record's key as
/// wParam and the marker 1234567 as lParam, and runs when that thread pumps
/// its queue. The handler looks a key up in the set of records in flight
/// before it trusts the marker, so a foreign or stale message does nothing.
///
/// Teardown: Attach(nullptr) or the destructor removes the handler (queued
/// messages are withdrawn) and deletes every record still in flight without
/// running it (owned commands deleted). A synchronous caller then gets
/// false, and the destructor waits until such callers have left. Attach on
/// the queue's thread; the other operations from any thread.
class CQueueThreadInvoker : public virtual IThreadInvoker {
public:
  static constexpr std::uint32_t kInvokeMessage = 0x8001;
  static constexpr std::int64_t kMarker = 1234567;

  /// Attaches to queue (made on the calling thread), or to the calling
  /// thread's queue when null and there is one.
  explicit CQueueThreadInvoker(platform::os::MessageQueue* queue = nullptr);
  CQueueThreadInvoker(const CQueueThreadInvoker&) = delete;
  CQueueThreadInvoker& operator=(const CQueueThreadInvoker&) = delete;
  ~CQueueThreadInvoker() override;

  /// Null detaches; a queue while attached changes nothing.
  void Attach(platform::os::MessageQueue* queue);
  bool IsAttached() const;
  /// Where the invoker's messages go (for tests and pumps).
  platform::os::MessageTarget GetTarget() const;
  std::size_t GetRecordsInFlight() const;

  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool IsInvokerThread() const override;

private:
  using CRecord = Core::TOwnership<Core::ICommand>;
  std::uint64_t AddRecord(Core::ICommand* command, bool deleteAfter);
  std::unique_ptr<CRecord> TakeRecord(std::uint64_t key);
  std::int64_t Handle(const platform::os::Message& message);
  void DeleteRecords();
  void EnterCall();
  void LeaveCall();

  mutable CCriticalSection mLock;
  std::unordered_map<std::uint64_t, std::unique_ptr<CRecord>> mRecords;
  std::uint64_t mNextKey = 1;
  platform::os::MessageQueue* mQueue = nullptr;
  platform::os::MessageTarget mTarget;
  std::thread::id mThread;
  std::mutex mCallsMutex;
  std::condition_variable mCallsDone;
  int mCalls = 0;
};

} // namespace Wicker::System
