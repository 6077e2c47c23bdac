/*
 * Times a lock and unlock pair on CriticalSection in three situations: free, already held by the
 * calling thread, and shared by up to four threads. The two standard mutexes run the same
 * uncontended loop, so their figures compare directly with the first. ClobberMemory inside each
 * locked region keeps the compiler from carrying memory accesses across it.
 */
#include <platform/os/CriticalSection.h>

#include <benchmark/benchmark.h>
#include <mutex>

namespace {

// Uncontended lock and unlock: the cost every engine lock pays per block.
void BM_CriticalSection_Uncontended(benchmark::State& state)
{
    platform::os::CriticalSection cs(4000);
    for (auto _ : state) {
        cs.lock();
        benchmark::ClobberMemory();
        cs.unlock();
    }
}
BENCHMARK(BM_CriticalSection_Uncontended);

void BM_CriticalSection_Reentry(benchmark::State& state)
{
    platform::os::CriticalSection cs(4000);
    // This outer hold lasts for the whole loop, so the timed lock is always a nested one and its
    // unlock never frees the section.
    cs.lock();
    for (auto _ : state) {
        cs.lock();
        benchmark::ClobberMemory();
        cs.unlock();
    }
    cs.unlock();
}
BENCHMARK(BM_CriticalSection_Reentry);

// References: the bare mutexes underneath.
void BM_StdRecursiveMutex_Uncontended(benchmark::State& state)
{
    std::recursive_mutex m;
    for (auto _ : state) {
        m.lock();
        benchmark::ClobberMemory();
        m.unlock();
    }
}
BENCHMARK(BM_StdRecursiveMutex_Uncontended);

void BM_StdMutex_Uncontended(benchmark::State& state)
{
    std::mutex m;
    for (auto _ : state) {
        m.lock();
        benchmark::ClobberMemory();
        m.unlock();
    }
}
BENCHMARK(BM_StdMutex_Uncontended);

// Contended: threads share one lock for a tiny region.
void BM_CriticalSection_Contended(benchmark::State& state)
{
    static platform::os::CriticalSection cs(4000);
    for (auto _ : state) {
        platform::os::ScopedLock lock(cs);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CriticalSection_Contended)->Threads(1)->Threads(2)->Threads(4);

} // namespace
