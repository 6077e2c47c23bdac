#include <platform/os/Semaphore.h>

#include <cerrno>
#include <ctime>
#include <semaphore.h>

namespace platform::os {

static_assert(sizeof(sem_t) <= Semaphore::kStorageSize && alignof(sem_t) <= 8, "the storage holds a sem_t");

namespace {
sem_t* asSem(unsigned char* storage) noexcept
{
    return reinterpret_cast<sem_t*>(storage);
}
} // namespace

Semaphore::Semaphore(unsigned initialCount) noexcept
{
    sem_init(asSem(mStorage), 0, initialCount);
}

Semaphore::~Semaphore()
{
    sem_destroy(asSem(mStorage));
}

void Semaphore::post() noexcept
{
    // sem_post is async-signal-safe: an atomic add and a futex wake when a
    // thread sleeps on it, never a lock.
    sem_post(asSem(mStorage));
}

void Semaphore::wait() noexcept
{
    while (sem_wait(asSem(mStorage)) != 0 && errno == EINTR) {
    }
}

bool Semaphore::waitFor(std::chrono::milliseconds timeout) noexcept
{
    if (timeout.count() <= 0) {
        while (sem_trywait(asSem(mStorage)) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }
    // sem_clockwait measures on the monotonic clock, so a change of the
    // wall clock neither shortens nor stretches the wait.
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const auto total = std::chrono::nanoseconds(timeout).count() + until.tv_nsec;
    until.tv_sec += static_cast<time_t>(total / 1000000000);
    until.tv_nsec = static_cast<long>(total % 1000000000);
    while (sem_clockwait(asSem(mStorage), CLOCK_MONOTONIC, &until) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace platform::os
