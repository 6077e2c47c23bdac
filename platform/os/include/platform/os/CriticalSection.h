#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform::os {

/// A re-entrant lock: the thread holding it may lock it again and must unlock
/// it as often. Before blocking, lock() retries tryLock() up to the spin count
/// so that short critical regions on other cores are waited out without a
/// sleep. Any thread; never allocates. lock() blocks, tryLock() never does.
/// Satisfies BasicLockable, so std::lock_guard and std::unique_lock work.
class CriticalSection {
public:
    /// Spin count used when none is given: none, block at once.
    static constexpr std::uint32_t kDefaultSpinCount = 0;

    explicit CriticalSection(std::uint32_t spinCount = kDefaultSpinCount) noexcept;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    /// Must not be held by any thread.
    ~CriticalSection() = default;

    /// Blocks until this thread holds the lock (at once when it already does).
    void lock() noexcept
    {
        if (mMutex.try_lock()) {
            noteAcquired();
            return;
        }
        lockSlow();
    }

    /// Takes the lock when it is free or already held by this thread; never waits.
    bool tryLock() noexcept
    {
        if (!mMutex.try_lock())
            return false;
        noteAcquired();
        return true;
    }
    bool try_lock() noexcept { return tryLock(); }

    /// The calling thread must hold the lock.
    void unlock() noexcept
    {
        if (--mDepth == 0)
            mOwner.store(std::thread::id(), std::memory_order_relaxed);
        mMutex.unlock();
    }

    /// Sets the number of tryLock() rounds before lock() blocks; returns the previous
    /// count. On a single processor spinning cannot help and the count is ignored.
    std::uint32_t setSpinCount(std::uint32_t spinCount) noexcept;
    std::uint32_t spinCount() const noexcept { return mSpinCount.load(std::memory_order_relaxed); }

    /// True when the calling thread holds the lock (for assertions).
    bool isHeldByCurrentThread() const noexcept
    {
        return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    /// How many times the holder has locked it; only meaningful on the holder.
    std::uint32_t recursionDepth() const noexcept { return isHeldByCurrentThread() ? mDepth : 0; }

private:
    void lockSlow() noexcept;
    void noteAcquired() noexcept
    {
        // Only the holder writes mDepth and mOwner, so plain updates after the
        // acquire of the mutex are ordered for the next holder by its release.
        if (mDepth++ == 0)
            mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    std::recursive_mutex mMutex;
    std::atomic<std::thread::id> mOwner{};
    std::uint32_t mDepth = 0;
    std::atomic<std::uint32_t> mSpinCount;
};

/// Holds a CriticalSection for its scope.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) noexcept : mSection(section) { mSection.lock(); }
    ~ScopedLock() { mSection.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection& mSection;
};

} // namespace platform::os
