#include "Core/CWorkerThreadPool.h"

#include <atomic>
#include <thread>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CWorkerThreadPool";

struct IdleList {
    CCriticalSection lock{4000};
    CPersistentThread* head = nullptr;
    ~IdleList()
    {
        while (head) {
            CPersistentThread* next = head->next;
            delete head;
            head = next;
        }
    }
};

IdleList& idleList()
{
    static IdleList list;
    return list;
}

std::atomic<CWorkerThreadPool::ThreadStarter> gStarter{nullptr};
} // namespace

void CWorkerThreadPool::setThreadStarterForTesting(ThreadStarter starter)
{
    gStarter.store(starter);
}

CError* CWorkerThreadPool::acquire(CWorkerThreadArray& threads, CWorkerThread* job)
{
    IdleList& list = idleList();
    CPersistentThread* thread = nullptr;
    {
        CCriticalSectionLock hold(list.lock);
        if (list.head) {
            thread = list.head;
            list.head = thread->next;
            thread->next = nullptr;
        } else {
            thread = new CPersistentThread();
            ThreadStarter starter = gStarter.load();
            if (CError* error = starter ? starter(*thread) : thread->runThread(false)) {
                delete thread;
                return NRV_PASS_ERROR(error);
            }
        }
    }
    thread->attach(job);
    threads.add(thread);
    return nullptr;
}

void CWorkerThreadPool::startJobs(CWorkerThreadArray& threads)
{
    for (CPersistentThread* thread : threads)
        thread->startJob();
}

CError* CWorkerThreadPool::waitJobs(CWorkerThreadArray& threads)
{
    for (;;) {
        std::uint32_t running = threads.size();
        for (CPersistentThread* thread : threads) {
            if (thread->isBusy())
                continue;
            CWorkerThread* job = thread->job();
            if (job && job->result) {
                CError* error = job->result;
                job->result = nullptr;
                return NRV_PASS_ERROR(error);
            }
            --running;
        }
        if (running == 0)
            return nullptr;
        // Jobs are short; give the processor away between rounds.
        std::this_thread::yield();
    }
}

void CWorkerThreadPool::releaseAll(CWorkerThreadArray& threads)
{
    IdleList& list = idleList();
    for (CPersistentThread* thread : threads) {
        // A job that reported an error may still run on other threads; this
        // thread's own job is done (its busy flag was seen clear) or still
        // running, in which case the release waits for it first.
        while (thread->isBusy())
            std::this_thread::yield();
        thread->attach(nullptr);
        CCriticalSectionLock hold(list.lock);
        thread->next = list.head;
        list.head = thread;
    }
    threads.setSize(0);
}

void CWorkerThreadPool::clear()
{
    IdleList& list = idleList();
    CCriticalSectionLock hold(list.lock);
    while (list.head) {
        CPersistentThread* next = list.head->next;
        delete list.head;
        list.head = next;
    }
}

std::int32_t CWorkerThreadPool::idleCount()
{
    IdleList& list = idleList();
    CCriticalSectionLock hold(list.lock);
    std::int32_t count = 0;
    for (CPersistentThread* t = list.head; t; t = t->next)
        ++count;
    return count;
}

} // namespace nrv
