/*
 * Carries commands to a queue's thread by key: the command waits in mRecords while a message with
 * its key travels, and Handle takes the record out and runs it there. Whoever takes a record owns
 * it, so a command is run by the handler or dropped by a failed sender or a detach, not both.
 * mLock guards the records and the attachment; mCallsMutex separately guards the count of
 * synchronous calls that the destructor waits for.
 */
#include "Wicker/System/CQueueThreadInvoker.h"

namespace Wicker::System {

CQueueThreadInvoker::CQueueThreadInvoker(platform::os::MessageQueue* queue) {
  Attach(queue != nullptr ? queue : platform::os::MessageQueue::current());
}

CQueueThreadInvoker::~CQueueThreadInvoker() {
  // Detaching comes before the wait: blocking here first could stall the very thread that has to
  // answer the pending synchronous calls.
  Attach(nullptr);
  // A synchronous caller released by the removal still finishes its call on
  // this object; wait for it.
  std::unique_lock<std::mutex> hold(mCallsMutex);
  mCallsDone.wait(hold, [this] { return mCalls == 0; });
}

void CQueueThreadInvoker::EnterCall() {
  std::lock_guard<std::mutex> hold(mCallsMutex);
  ++mCalls;
}

void CQueueThreadInvoker::LeaveCall() {
  std::lock_guard<std::mutex> hold(mCallsMutex);
  // Notifying under the mutex keeps the destructor from returning, and the condition variable from
  // going, while notify_all is still running.
  if (--mCalls == 0)
    mCallsDone.notify_all();
}

void CQueueThreadInvoker::Attach(platform::os::MessageQueue* queue) {
  if (queue == nullptr) {
    platform::os::MessageQueue* old = nullptr;
    platform::os::MessageTarget target;
    {
      // Only the members are swapped out under mLock; removeHandler is called after its release
      // because a handler in progress needs that lock in TakeRecord.
      Core::CScopedLock hold(&mLock);
      old = mQueue;
      target = mTarget;
      mQueue = nullptr;
      mTarget = platform::os::MessageTarget();
    }
    // After removeHandler returns the handler never runs again, so the
    // records can go.
    if (old != nullptr)
      old->removeHandler(target);
    DeleteRecords();
    return;
  }
  Core::CScopedLock hold(&mLock);
  if (mQueue != nullptr)
    return;
  mQueue = queue;
  // The calling thread is taken to be the queue's thread, and IsInvokerThread later compares
  // against it.
  mThread = std::this_thread::get_id();
  mTarget = queue->addHandler([this](const platform::os::Message& message) { return Handle(message); });
}

bool CQueueThreadInvoker::IsAttached() const {
  Core::CScopedLock hold(&mLock);
  return mTarget.isAlive();
}

platform::os::MessageTarget CQueueThreadInvoker::GetTarget() const {
  Core::CScopedLock hold(&mLock);
  return mTarget;
}

std::size_t CQueueThreadInvoker::GetRecordsInFlight() const {
  Core::CScopedLock hold(&mLock);
  return mRecords.size();
}

bool CQueueThreadInvoker::IsInvokerThread() const {
  Core::CScopedLock hold(&mLock);
  // Detaching leaves mThread as it was, so the queue pointer has to be tested as well.
  return mQueue != nullptr && mThread == std::this_thread::get_id();
}

std::uint64_t CQueueThreadInvoker::AddRecord(Core::ICommand* command, bool deleteAfter) {
  Core::CScopedLock hold(&mLock);
  // Keys count up from 1 and are not handed out again after a record is taken, so a late message
  // cannot reach a newer command.
  const std::uint64_t key = mNextKey++;
  mRecords.emplace(key, std::make_unique<CRecord>(command, deleteAfter));
  return key;
}

std::unique_ptr<CQueueThreadInvoker::CRecord> CQueueThreadInvoker::TakeRecord(std::uint64_t key) {
  Core::CScopedLock hold(&mLock);
  auto found = mRecords.find(key);
  if (found == mRecords.end())
    return nullptr;
  std::unique_ptr<CRecord> record = std::move(found->second);
  mRecords.erase(found);
  return record;
}

std::int64_t CQueueThreadInvoker::Handle(const platform::os::Message& message) {
  if (message.message != kInvokeMessage || message.lParam != kMarker)
    return 0;
  // The lock is released again before Execute, so a long command does not hold up other threads
  // that add records.
  std::unique_ptr<CRecord> record = TakeRecord(message.wParam);
  if (!record)
    return 0;
  if (record->Get() != nullptr)
    record->Get()->Execute();
  return 1; // the record and an owned command go here
}

void CQueueThreadInvoker::DeleteRecords() {
  std::unordered_map<std::uint64_t, std::unique_ptr<CRecord>> records;
  {
    Core::CScopedLock hold(&mLock);
    // Swapped out so that the commands' destructors run without mLock and cannot alter the map
    // while it is being emptied.
    records.swap(mRecords);
  }
}

bool CQueueThreadInvoker::SyncExecute(Core::ICommand* command, bool deleteAfter) {
  if (command == nullptr)
    return false;
  const platform::os::MessageTarget target = GetTarget();
  if (!target.isAlive()) {
    if (deleteAfter)
      delete command;
    return false;
  }
  EnterCall();
  const std::uint64_t key = AddRecord(command, deleteAfter);
  const auto result = target.send(kInvokeMessage, key, kMarker);
  // Handle answers 1 only after taking a record; a 0 or an empty result counts as not run.
  const bool ran = result && *result == 1;
  // Not run (target gone meanwhile): the record may still be ours to drop.
  if (!ran)
    TakeRecord(key);
  LeaveCall();
  return ran;
}

bool CQueueThreadInvoker::AsyncExecute(Core::ICommand* command, bool deleteAfter) {
  if (command == nullptr)
    return false;
  const platform::os::MessageTarget target = GetTarget();
  const std::uint64_t key = AddRecord(command, deleteAfter);
  if (target.post(kInvokeMessage, key, kMarker))
    return true;
  // The dropped record deletes the command if it was owned, so after false the caller must not
  // delete it again.
  TakeRecord(key);
  return false;
}

} // namespace Wicker::System
