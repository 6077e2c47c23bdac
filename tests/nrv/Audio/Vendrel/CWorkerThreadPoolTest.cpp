/*
 * Exercises the shared pool of worker threads through its full cycle: acquire() binds a job to a
 * thread and appends it to the caller's array, startJobs() and waitJobs() run it, and releaseAll()
 * empties the array and returns the threads to the idle list. The pool is static, so its idle
 * threads outlive a test; tests that count them clear it first. Errors come back as pointers, null
 * meaning success, and carry a trail of source locations.
 */
#include "Core/CWorkerThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {
using nrv::CWorkerThreadArray;
using nrv::CWorkerThreadPool;

// Counts its runs in a counter owned by the test, which must outlive the job. The counter is
// atomic because doJob() runs on a pool thread.
struct CountJob : nrv::CWorkerThread {
    explicit CountJob(std::atomic<int>& c, bool fail = false) : counter(c), failing(fail) {}
    nrv::CError* doJob() override
    {
        ++counter;
        if (failing) {
            // NRV_NEW_ERROR picks this constant up by name from the enclosing scope; it becomes
            // the location entry that starts with "tests/job( ".
            const char* kSourcePath = "tests/job";
            return NRV_NEW_ERROR(nrv::CTextString("The job failed."));
        }
        return nullptr;
    }
    std::atomic<int>& counter;
    bool failing;
};

std::string allText(nrv::CError* error)
{
    nrv::CTextString text;
    nrv::errorToText(error, text, true);
    return text.toUtf8();
}

TEST(CWorkerThreadPool, ThreadsAreReusedAfterRelease)
{
    CWorkerThreadPool::clear();
    std::atomic<int> counter{0};
    CWorkerThreadArray threads;
    ASSERT_EQ(CWorkerThreadPool::acquire(threads, new CountJob(counter)), nullptr);
    // Kept past the release to compare identity: the second acquire must hand out this same
    // thread, not a new one.
    nrv::CPersistentThread* first = threads[0];
    CWorkerThreadPool::startJobs(threads);
    EXPECT_EQ(CWorkerThreadPool::waitJobs(threads), nullptr);
    EXPECT_EQ(counter.load(), 1);
    CWorkerThreadPool::releaseAll(threads);
    EXPECT_EQ(threads.size(), 0u);
    EXPECT_EQ(CWorkerThreadPool::idleCount(), 1);
    // The idle thread, blocked on its start event, takes the next job.
    ASSERT_EQ(CWorkerThreadPool::acquire(threads, new CountJob(counter)), nullptr);
    EXPECT_EQ(threads[0], first);
    EXPECT_EQ(CWorkerThreadPool::idleCount(), 0);
    CWorkerThreadPool::startJobs(threads);
    EXPECT_EQ(CWorkerThreadPool::waitJobs(threads), nullptr);
    EXPECT_EQ(counter.load(), 2);
    CWorkerThreadPool::releaseAll(threads);
    CWorkerThreadPool::clear();
    EXPECT_EQ(CWorkerThreadPool::idleCount(), 0);
}

TEST(CWorkerThreadPool, ConcurrentUsersGetDifferentThreads)
{
    CWorkerThreadPool::clear();
    std::atomic<int> counter{0};
    CWorkerThreadArray a, b;
    std::thread other([&] { ASSERT_EQ(CWorkerThreadPool::acquire(b, new CountJob(counter)), nullptr); });
    ASSERT_EQ(CWorkerThreadPool::acquire(a, new CountJob(counter)), nullptr);
    // Joined before b is read, since the other thread fills it. A failed assertion there leaves
    // just the lambda, so the sizes are checked again below.
    other.join();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0], b[0]);
    CWorkerThreadPool::startJobs(a);
    CWorkerThreadPool::startJobs(b);
    EXPECT_EQ(CWorkerThreadPool::waitJobs(a), nullptr);
    EXPECT_EQ(CWorkerThreadPool::waitJobs(b), nullptr);
    // Clearing while both are held deletes nothing held; they come back at release.
    CWorkerThreadPool::clear();
    CWorkerThreadPool::releaseAll(a);
    CWorkerThreadPool::releaseAll(b);
    EXPECT_EQ(CWorkerThreadPool::idleCount(), 2);
    EXPECT_EQ(counter.load(), 2);
    CWorkerThreadPool::clear();
}

TEST(CWorkerThreadPool, JobErrorComesBackWithThePoolLocation)
{
    std::atomic<int> counter{0};
    CWorkerThreadArray threads;
    ASSERT_EQ(CWorkerThreadPool::acquire(threads, new CountJob(counter, true)), nullptr);
    CWorkerThreadPool::startJobs(threads);
    nrv::CError* error = CWorkerThreadPool::waitJobs(threads);
    ASSERT_NE(error, nullptr);
    // Three entries in order: the message, the place where the job raised it, and the place where
    // the pool passed it on.
    ASSERT_EQ(error->count(), 3u);
    EXPECT_EQ(error->entry(0).toUtf8(), "The job failed.");
    // rfind with position 0 is a prefix test, so the text after "( " is left open.
    EXPECT_EQ(error->entry(1).toUtf8().rfind("tests/job( ", 0), 0u);
    EXPECT_EQ(error->entry(2).toUtf8().rfind("libnrv/Sources/Core/CWorkerThreadPool( ", 0), 0u);
    nrv::discardError(error);
    CWorkerThreadPool::releaseAll(threads);
    CWorkerThreadPool::clear();
}

// Stands in for the real thread start. In the resulting message %1 is replaced by 11 and the
// leading @ key does not appear.
nrv::CError* failingStart(nrv::CPersistentThread&)
{
    const char* kSourcePath = "libnrv/Sources/Core/CThread";
    return NRV_NEW_ERROR(nrv::CTextString("@nrvstr_CThread_runThread_createThreadError Thread creation error %1."),
                         nrv::CTextString("11"));
}

TEST(CWorkerThreadPool, AThreadThatCannotStartIsAnErrorAndTheJobStaysWithTheCaller)
{
    // An idle thread left from before could be reused without any start, and the failing starter
    // would then never be called.
    CWorkerThreadPool::clear();
    CWorkerThreadPool::setThreadStarterForTesting(failingStart);
    std::atomic<int> counter{0};
    CWorkerThreadArray threads;
    auto* job = new CountJob(counter);
    nrv::CError* error = CWorkerThreadPool::acquire(threads, job);
    // Restored before the assertions, so an early return cannot leave the failing starter in place
    // for other tests.
    CWorkerThreadPool::setThreadStarterForTesting(nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(threads.size(), 0u);
    EXPECT_EQ(job->thread, nullptr);
    ASSERT_EQ(error->count(), 3u);
    EXPECT_EQ(error->entry(0).toUtf8(), "Thread creation error 11.");
    EXPECT_EQ(error->entry(2).toUtf8().rfind("libnrv/Sources/Core/CWorkerThreadPool( ", 0), 0u);
    const std::string text = allText(error);
    EXPECT_NE(text.find("Thread creation error 11.\r\n"), std::string::npos);
    // After a failed acquire the job still belongs to the caller, unlike after a successful one,
    // where these tests do not delete it.
    delete job;
    EXPECT_EQ(CWorkerThreadPool::idleCount(), 0);
}
} // namespace
