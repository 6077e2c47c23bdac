#include "Core/CPersistentThread.h"

namespace nrv {

CPersistentThread::CPersistentThread() : CThread(CTextString("worker-thread")) {}

CPersistentThread::~CPersistentThread()
{
    // The body must be gone before its job is.
    stopThread();
    delete mJob;
}

CError* CPersistentThread::run()
{
    for (;;) {
        wakeEvent().wait();
        if (stopRequested())
            return nullptr;
        CWorkerThread* job = mJob;
        if (job) {
            CError* error = job->doJob();
            discardError(job->result);
            job->result = error;
        }
        CCriticalSectionLock hold(mLock);
        mBusy = false;
    }
}

void CPersistentThread::startJob()
{
    CCriticalSectionLock hold(mLock);
    mBusy = true;
    wake();
}

bool CPersistentThread::isBusy()
{
    CCriticalSectionLock hold(mLock);
    return mBusy;
}

void CPersistentThread::attach(CWorkerThread* job)
{
    if (mJob && mJob != job)
        delete mJob;
    mJob = job;
    if (job)
        job->thread = this;
}

} // namespace nrv
