// The framework allocator against glibc malloc/free: batches of blocks of
// 16 … 4080 bytes (sizes from a fixed pseudo-random sequence), allocated and
// released on the same thread, on 1 and 4 threads at once (each thread its
// own size sequence). The 64 … 64 row keeps every thread on one class.
//
// The private-lists row is the floor of any allocator with thread caches: a
// free list per class that only its thread ever sees, nothing shared. What
// it loses per thread at 4 threads against 1 is the machine's (cores that
// share a host core or slow down together, the shared last-level cache),
// not an allocator's; compare the CPU time per pair of the other rows with it.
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

// The floor: blocks of the framework's classes kept on per-thread lists, no
// batches, no limits, never handed to another thread.
struct PrivateLists {
  void* heads[nrv::kMemClassCount] = {};
  ~PrivateLists() {
    for (void*& head : heads)
      while (void* block = head) {
        head = *static_cast<void**>(block);
        std::free(static_cast<char*>(block) - 16);
      }
  }
  void* alloc(std::size_t n) {
    const int index = nrv::memClassOf(n);
    if (void* block = heads[index]) {
      heads[index] = *static_cast<void**>(block);
      return block;
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(std::size_t(index + 2) * 16));
    raw[15] = static_cast<unsigned char>(index);
    return raw + 16;
  }
  void release(void* block) {
    const int index = static_cast<unsigned char*>(block)[-1];
    *static_cast<void**>(block) = heads[index];
    heads[index] = block;
  }
};

void BM_PrivateLists(benchmark::State& state) {
  PrivateLists lists;
  run(
      state, [&](std::size_t n) { return lists.alloc(n); }, [&](void* p) { lists.release(p); });
}

void ranges(benchmark::internal::Benchmark* b)
{
    b->Args({64, 64})->Args({16, 64})->Args({16, 4080})->Args({1024, 4080})->Threads(1)->Threads(4)->UseRealTime();
}

} // namespace

BENCHMARK(BM_NrvAllocator)->Apply(ranges);
BENCHMARK(BM_GlibcMalloc)->Apply(ranges);
BENCHMARK(BM_PrivateLists)->Apply(ranges);
