/*
 * Contended locking tries the mutex a bounded number of times, pausing before each try, then
 * blocks on it.
 */
#include <platform/os/CriticalSection.h>

#include <platform/os/Clock.h>
#include <platform/os/CpuRelax.h>

namespace platform::os {

namespace {

// Spinning only pays when the holder can run on another core meanwhile.
bool spinningHelps() noexcept
{
    // Evaluated once, on the first call; later changes in the processor count go unnoticed.
    static const bool helps = processorCount() > 1;
    return helps;
}

} // namespace

CriticalSection::CriticalSection(std::uint32_t spinCount) noexcept : mSpinCount(spinCount) {}

std::uint32_t CriticalSection::setSpinCount(std::uint32_t spinCount) noexcept
{
    // Relaxed suffices because the count publishes no other data; a thread already spinning keeps
    // the count it loaded.
    return mSpinCount.exchange(spinCount, std::memory_order_relaxed);
}

void CriticalSection::lockSlow() noexcept
{
    if (spinningHelps()) {
        const std::uint32_t spins = mSpinCount.load(std::memory_order_relaxed);
        for (std::uint32_t i = 0; i < spins; ++i) {
            cpuRelax();
            if (mMutex.try_lock()) {
                noteAcquired();
                return;
            }
        }
    }
    // Reached at once when the spin count is 0 or there is one processor.
    mMutex.lock();
    noteAcquired();
}

} // namespace platform::os
