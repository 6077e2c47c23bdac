// The framework allocator against glibc malloc/free: batches of blocks of
// 16 … 4080 bytes (sizes from a fixed pseudo-random sequence), allocated and
// released on the same thread, on 1 and 4 threads at once (each thread its
// own size sequence). The 64 … 64 row keeps every thread on one class.
#include "Core/CMemSizeClass.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kBatch = 256;

std::vector<std::size_t> sizes(std::size_t minSize, std::size_t maxSize, int thread)
{
    std::vector<std::size_t> out(kBatch);
    // Each thread its own sequence, so threads do not move through the
    // classes in lockstep.
    unsigned x = 2463534242u + 7919u * unsigned(thread);
    for (auto& s : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = minSize + x % (maxSize - minSize + 1);
    }
    return out;
}

template <typename Alloc, typename Free>
void run(benchmark::State& state, Alloc alloc, Free release)
{
    const auto list = sizes(std::size_t(state.range(0)), std::size_t(state.range(1)), state.thread_index());
    void* blocks[kBatch];
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            blocks[i] = alloc(list[std::size_t(i)]);
            *static_cast<char*>(blocks[i]) = char(i);
        }
        benchmark::ClobberMemory();
        for (int i = 0; i < kBatch; ++i)
            release(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_NrvAllocator(benchmark::State& state)
{
    run(state, [](std::size_t n) { return nrv::memAlloc(n); }, [](void* p) { nrv::memFree(p); });
}

void BM_GlibcMalloc(benchmark::State& state)
{
    run(state, [](std::size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

void ranges(benchmark::internal::Benchmark* b)
{
    b->Args({64, 64})->Args({16, 64})->Args({16, 4080})->Args({1024, 4080})->Threads(1)->Threads(4)->UseRealTime();
}

} // namespace

BENCHMARK(BM_NrvAllocator)->Apply(ranges);
BENCHMARK(BM_GlibcMalloc)->Apply(ranges);
