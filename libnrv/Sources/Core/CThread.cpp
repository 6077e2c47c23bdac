/*
 * Starts and stops one worker thread per object and keeps a process-wide table from thread id to
 * name. runThread launches body, which calls run and reports its error; stopThread requests the
 * stop, wakes the thread and joins it. The table's lock guards each lookup and change.
 */
#include "Core/CThread.h"
#include "Core/CModuleUnload.h"

#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CSortedMap.h"
#include "Core/CSystem.h"
#include "Core/NumberText.h"

#include <platform/os/Thread.h>

#include <cerrno>
#include <system_error>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CThread";

struct NameTable {
    CCriticalSection lock;
    CSortedMap<std::int32_t, CTextString> names;
};

NameTable& nameTable()
{
    static NameTable* table = [] {
        NameTable* created = new NameTable();
        atModuleUnload(&deleteObject<NameTable>, created);
        return created;
    }();
    return *table;
}
} // namespace

CThread::CThread(const CTextString& name) : mName(name) {}

// Members of a derived class are already gone here, so a body that uses them must be stopped
// earlier.
CThread::~CThread()
{
    stopThread();
}

CTextString CThread::threadName(std::int32_t threadId)
{
    NameTable& table = nameTable();
    CCriticalSectionLock hold(table.lock);
    auto* entry = table.names.find(threadId);
    // Returned as a copy, because stopThread may erase the entry once the lock is released.
    return entry ? entry->value : CTextString();
}

void CThread::body()
{
    if (mTimeCritical.load())
        platform::os::setCurrentThreadPriority(platform::os::ThreadPriority::TimeCritical);
    if (CError* error = run())
        CSystem::reportThreadError(error, mName);
}

CError* CThread::runThread(bool timeCritical)
{
    if (mRunning)
        return NRV_NEW_ERROR("@nrvstr_CThread_runThread_AlreadyRunning Thread is already running.");
    // Assigning to a std::thread that is still joinable would terminate the process.
    if (mThread.joinable())
        mThread.join();
    mTimeCritical = timeCritical;
    std::int32_t id = 0;
    platform::os::Event started{platform::os::ResetMode::Manual, false};
    try {
        mThread = std::thread([this, &id, &started] {
            id = currentThreadId();
            started.set();
            body();
        });
    } catch (const std::system_error& e) {
        return NRV_NEW_ERROR("@nrvstr_CThread_runThread_createThreadError Thread creation error %1.",
                             formatInt(e.code().value()));
    }
    // The new thread writes id in this stack frame, so the frame must wait for it. body may run
    // before its name is in the table.
    started.wait();
    mThreadId = id;
    if (!mName.empty()) {
        NameTable& table = nameTable();
        CCriticalSectionLock hold(table.lock);
        table.names.obtain(mThreadId)->value.assign(mName);
    }
    mRunning = true;
    return nullptr;
}

// run has to end once woken with the stop flag set, or join blocks. The name is erased after the
// join, so it can be looked up until the body ends.
void CThread::stopThread()
{
    if (!mRunning)
        return;
    mRunning = false;
    // Written before the wake, read by the body after it wakes.
    mStopRequested.store(true, std::memory_order_release);
    mWake.set();
    if (mThread.joinable())
        mThread.join();
    if (!mName.empty()) {
        NameTable& table = nameTable();
        CCriticalSectionLock hold(table.lock);
        table.names.erase(mThreadId);
    }
}

} // namespace nrv
