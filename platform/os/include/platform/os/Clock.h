#pragma once

#include <cstdint>

namespace platform::os {

/// Milliseconds of the monotonic clock (CLOCK_MONOTONIC) since an arbitrary
/// start; never goes back, does not wrap. Any thread, no allocation, no lock:
/// usable on an audio thread.
std::uint64_t tickCount() noexcept;

/// Counts of performanceFrequency() per second on the same monotonic clock,
/// so tickCount() == performanceCounter() / 1'000'000 at any instant.
std::int64_t performanceCounter() noexcept;

/// Performance counter units per second: nanoseconds.
constexpr std::int64_t performanceFrequency() noexcept { return 1'000'000'000; }

/// Number of processors online (at least 1).
unsigned processorCount() noexcept;

} // namespace platform::os
