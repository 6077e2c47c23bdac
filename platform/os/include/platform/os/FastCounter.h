#pragma once

#include <cstdint>

namespace platform::os {

/// performanceCounter() for a caller that reads it very often (once an audio
/// block): the same nanoseconds, most reads taken from the processor's
/// time-stamp counter (one instruction, no system-call path) scaled onto the
/// monotonic clock.
///
/// The time-stamp counter is used only where the kernel keeps the monotonic
/// clock on it itself (x86-64, an invariant counter that runs at one rate on
/// every core and in every power state, and "tsc" as the clock source), so a
/// thread that moves to another core reads the same time. Elsewhere every
/// read is performanceCounter().
///
/// The scale is measured against the monotonic clock: the reads of the first
/// 50 ms are the clock's own; afterwards the counter is scaled from the last
/// anchor (a paired reading of both) and a new anchor is taken once a second
/// of counts has passed, which also measures the scale again over that
/// second. A read stays as close to performanceCounter() as the scale's
/// error over at most a second (microseconds); an anchor that finds the
/// scaled counter more than a millisecond off the clock (or the counter gone
/// back) gives the counter up for this object, which reads the clock from
/// then on.
///
/// Never goes back: a read is at least the one before. One thread at a time
/// (the caller orders any hand-over); no allocation, no lock, no system call
/// beyond the anchors' clock reads: usable on an audio thread.
class FastCounter {
public:
    /// Uses the time-stamp counter when this machine allows it (see above).
    FastCounter() noexcept;
    /// useProcessorCounter false: every read is performanceCounter().
    explicit FastCounter(bool useProcessorCounter) noexcept;

    /// Nanoseconds of the monotonic clock (performanceCounter's scale).
    std::int64_t now() noexcept
    {
#if defined(__x86_64__)
        if (mScale > 0.0) {
            // Unsigned: a counter that went back gives a huge span and a new
            // anchor, which notices it.
            const std::uint64_t elapsed = __builtin_ia32_rdtsc() - mAnchorTicks;
            if (elapsed < mAnchorSpan)
                return keep(mAnchorNs + static_cast<std::int64_t>(static_cast<double>(elapsed) * mScale));
        }
#endif
        return reanchor();
    }

    /// False when every read is the clock's: the counter is not allowed here,
    /// was not asked for or was given up.
    bool usesProcessorCounter() const noexcept
    {
        return mUsable;
    }

private:
    std::int64_t keep(std::int64_t value) noexcept
    {
        if (value < mLast)
            value = mLast;
        mLast = value;
        return value;
    }
    std::int64_t reanchor() noexcept;

    double mScale = 0.0; // nanoseconds per count; 0 while not calibrated
    std::uint64_t mAnchorTicks = 0;
    std::uint64_t mAnchorSpan = 0; // counts after the anchor it serves
    std::int64_t mAnchorNs = 0;
    std::uint64_t mBaseTicks = 0; // the reading the scale is measured from
    std::int64_t mBaseNs = 0;
    bool mHasBase = false;
    bool mUsable = false;
    std::int64_t mLast = 0;
};

/// True when FastCounter may use the time-stamp counter on this machine
/// (probed once).
bool processorCounterIsClock() noexcept;

} // namespace platform::os
