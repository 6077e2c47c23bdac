#pragma once
// The process-wide pool of idle persistent threads. A user keeps the threads
// it acquired in its own array; the order of use is acquire (once per job),
// startJobs, the user's own share of the work, waitJobs, releaseAll.
// All operations are thread-safe; acquire may create and start a thread.
// Errors carry the location "libnrv/Sources/Core/CWorkerThreadPool( line )".
#include "Core/CPersistentThread.h"
#include "Core/CSmallArray.h"

namespace nrv {

using CWorkerThreadArray = CSmallArray<CPersistentThread*, 4>;

class CWorkerThreadPool : public CCheckedObject {
public:
    /// Gives one thread (idle or new) the job, which it then owns, and appends
    /// the thread to threads. When no thread can be started: the error with
    /// the pool's location; the job is not attached and stays the caller's.
    static CError* acquire(CWorkerThreadArray& threads, CWorkerThread* job);
    /// Starts every thread's job, in array order.
    static void startJobs(CWorkerThreadArray& threads);
    /// Returns when every thread is idle again (null), or at the first job
    /// error found (with the pool's location; the job's result is taken).
    static CError* waitJobs(CWorkerThreadArray& threads);
    /// Deletes each job and returns each thread to the idle list; empties the array.
    static void releaseAll(CWorkerThreadArray& threads);
    /// Deletes every idle thread (held ones return to the list at release).
    static void clear();

    /// Idle threads now (tests).
    static std::int32_t idleCount();
    /// Test hook: how a new thread is started (null: CThread::runThread).
    using ThreadStarter = CError* (*)(CPersistentThread& thread);
    static void setThreadStarterForTesting(ThreadStarter starter);
};

} // namespace nrv
