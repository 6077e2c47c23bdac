// The counting replacements behind RealTimeProbe. The mutex functions pass
// on to the next definition (glibc's); nothing here allocates or locks. A condition wait takes its mutex first, so it counts as a lock.
#include "RealTimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local lmx::test::RealTimeCounts tCounts;

void* allocate(std::size_t size)
{
    if (tCounting)
        ++tCounts.allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept
{
    if (tCounting && p)
        ++tCounts.frees;
    std::free(p);
}

using MutexCall = int (*)(pthread_mutex_t*);

/// The next definition of a mutex function, looked up once (the loader's own
/// locking does not come back here: it calls glibc inside glibc).
MutexCall next(std::atomic<MutexCall>& slot, const char* name)
{
    MutexCall f = slot.load(std::memory_order_acquire);
    if (!f) {
        f = reinterpret_cast<MutexCall>(dlsym(RTLD_NEXT, name));
        if (!f)
            std::abort();
        slot.store(f, std::memory_order_release);
    }
    return f;
}
std::atomic<MutexCall> gLock{nullptr};
std::atomic<MutexCall> gTryLock{nullptr};
} // namespace

extern "C" {
int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (tCounting)
        ++tCounts.locks;
    return next(gLock, "pthread_mutex_lock")(mutex);
}

int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    if (tCounting)
        ++tCounts.tryLocks;
    return next(gTryLock, "pthread_mutex_trylock")(mutex);
}
} // extern "C"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (tCounting)
        ++tCounts.allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
#pragma GCC diagnostic pop

namespace lmx::test {

void RealTimeProbe::start()
{
    tCounts = RealTimeCounts{};
    tCounting = true;
}

RealTimeCounts RealTimeProbe::stop()
{
    tCounting = false;
    return tCounts;
}

} // namespace lmx::test
