#pragma once
// Bounded waits: every wait in the audio tests ends by a deadline, so a dead
// server or a stuck stream fails the test instead of hanging CTest.
#include <chrono>
#include <thread>

namespace lmx::peer {

/// Polls `done` every `step` until it returns true or `timeout` passes.
/// Returns the last result of `done`.
template <class Pred>
bool waitUntil(Pred&& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return done();
        std::this_thread::sleep_for(step);
    }
}

/// Seconds of CLOCK_MONOTONIC since an arbitrary origin.
inline double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace lmx::peer
