#pragma once
// A thread that stays alive between jobs: it waits on its start event, runs
// the attached job, clears its busy flag and waits again. Owned by the pool's
// idle list or by exactly one user at a time (see CWorkerThreadPool).
#include "Core/CCriticalSection.h"
#include "Core/CThread.h"
#include "Core/CWorkerThread.h"

namespace nrv {

class CPersistentThread : public CThread {
public:
    CPersistentThread();
    /// Stops the system thread, then deletes the job.
    ~CPersistentThread() override;

    /// Thread body; never returns an error.
    CError* run() override;
    /// Sets busy and signals the start event, under the thread's lock.
    void startJob();
    /// Busy flag, read under the thread's lock (orders the job's writes before the caller's reads).
    bool isBusy();
    /// Replaces the attached job (the old one is deleted); null detaches.
    void attach(CWorkerThread* job);
    CWorkerThread* job() const { return mJob; }

    CPersistentThread* next = nullptr;  ///< idle-list link

private:
    CCriticalSection mLock{50};
    bool mBusy = false;
    CWorkerThread* mJob = nullptr;
};

} // namespace nrv
