#pragma once

#include <chrono>
#include <cstddef>

namespace platform::os {

/// A counting semaphore whose post() an audio thread may call: it never
/// blocks, never takes a lock and never allocates (a kernel wake at most),
/// where Event::set() takes the event's mutex. One or more threads wait.
class Semaphore {
public:
    explicit Semaphore(unsigned initialCount = 0) noexcept;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    /// No thread may be waiting on it.
    ~Semaphore();

    /// Adds one to the count, waking one waiter. Any thread, real-time too.
    void post() noexcept;
    /// Waits until the count is above 0, then takes one (signals do not end it).
    void wait() noexcept;
    /// As wait(), at most the timeout (0 tries without waiting); false when
    /// the time ran out with nothing taken.
    bool waitFor(std::chrono::milliseconds timeout) noexcept;

    /// The system's semaphore object lives in this storage (32 bytes on
    /// x86-64 Linux), so the header names no system type.
    static constexpr std::size_t kStorageSize = 32;

private:
    alignas(8) unsigned char mStorage[kStorageSize];
};

} // namespace platform::os
