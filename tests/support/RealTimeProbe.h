#pragma once
// What a real-time test counts on one thread: heap calls (the global
// allocation functions) and lock calls (blocking and trying mutex locks; a
// condition wait takes its mutex first) between start and stop. A test
// program that links the object library lmx_realtime_probe gets the counting
// replacements of those functions; other threads and calls outside a probe
// are only passed on.
namespace lmx::test {

struct RealTimeCounts {
    long allocations = 0;
    long frees = 0;
    long locks = 0;    ///< pthread_mutex_lock: may wait
    long tryLocks = 0; ///< pthread_mutex_trylock: never waits, but contends
};

/// Counts the calling thread's calls from start() to stop().
class RealTimeProbe {
public:
    void start();
    RealTimeCounts stop();
};

} // namespace lmx::test
