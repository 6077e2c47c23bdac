#pragma once

namespace platform::os {

/// A per-thread value with a function run when its thread ends: each thread
/// that set a non-null value has the function called with it as the thread
/// exits. A module that makes one must destroy() it before it is unmapped,
/// or an ending thread would call into code that is gone.
class ThreadExitKey {
public:
    using ExitFunction = void (*)(void* value);

    constexpr ThreadExitKey() noexcept = default;
    ThreadExitKey(const ThreadExitKey&) = delete;
    ThreadExitKey& operator=(const ThreadExitKey&) = delete;
    /// Does not destroy the key: its owner decides when (see above).
    ~ThreadExitKey() = default;

    /// Makes the key; false when the system has no key left. Once only
    /// (until destroy()); the caller orders it against the other calls.
    bool create(ExitFunction atExit) noexcept;
    /// Stops calling the function for every thread; values are forgotten.
    void destroy() noexcept;
    bool isCreated() const noexcept { return mCreated; }

    /// The calling thread's value (null when never set). False when the
    /// system refused (no memory for the thread's slot).
    bool set(void* value) noexcept;
    void* get() const noexcept;

private:
    unsigned mKey = 0;
    bool mCreated = false;
};

} // namespace platform::os
