#include "Core/CMemSizeClass.h"

#include "Core/CMemChunkRegions.h"
#include "Core/CMemThreadCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define NRV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NRV_ASAN 1
#endif
#endif

#ifdef NRV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace nrv {

namespace detail {
alignas(64) std::atomic<bool> gMemSinglesWaiting[256];
} // namespace detail

namespace {

// The table is built on first use so that allocations made by static
// initialisers of any translation unit find it ready.
struct CMemTable : CCheckedObject {
    CMemSizeClass classes[kMemClassCount];
    CMemTable()
    {
        for (int i = 0; i < kMemClassCount; ++i)
            classes[i].setup(std::uint32_t(16 * (i + 1)), std::uint8_t(i));
    }
};

CMemTable& table()
{
    // Never destroyed: blocks may still be released by static destructors
    // that run after ours; memReleaseAll is the explicit unload step.
    alignas(CMemTable) static unsigned char storage[sizeof(CMemTable)];
    static CMemTable* instance = new (storage) CMemTable();
    return *instance;
}

[[noreturn]] void outOfMemory(std::size_t bytes)
{
    // A null block would crash later at an unrelated place; stop here, loudly.
    std::fprintf(stderr, "nrv allocator: out of memory (%zu bytes requested)\n", bytes);
    std::fflush(stderr);
    std::abort();
}

unsigned char* alignedUserPointer(unsigned char* raw)
{
    const std::uintptr_t r = reinterpret_cast<std::uintptr_t>(raw);
    return raw - ((r + 9) % 16) + 25;
}

// Under AddressSanitizer the unused tail of a block and the body of a free
// block are poisoned, so overflows inside a class's slack and use after
// release still report. The first 16 bytes of a free block hold the list
// link that other threads may read; they stay accessible.
inline void markAllocated(void* p, std::size_t asked, std::size_t usable)
{
#ifdef NRV_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, usable);
    // The first 16 bytes stay accessible even past a tiny request: another
    // thread may still read the old list link there in a pop that then fails.
    if (asked < 16)
        asked = 16;
    if (asked < usable)
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + asked, usable - asked);
#else
    (void)p, (void)asked, (void)usable;
#endif
}

inline void markFree(void* p, std::size_t usable)
{
#ifdef NRV_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, 16);
    if (usable > 16)
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + 16, usable - 16);
#else
    (void)p, (void)usable;
#endif
}

inline void markUsable(const void* p, std::size_t usable)
{
#ifdef NRV_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, usable);
#else
    (void)p, (void)usable;
#endif
}

} // namespace

void CMemSizeClass::setup(std::uint32_t blockSize, std::uint8_t classIndex)
{
    mFreeList.popAll();
    mBatches.popAll();
    mParked.popAll();
    mChunks = nullptr;
    mChunkTotal = 0;
    mClassIndex = classIndex;
    setSinglesWaiting(false);
    mStride = ((blockSize < 16 ? 16 : blockSize) + 16) & ~std::uint32_t(15);
    mNextChunkCount = 1;
    mLargestChunkCount = mStride < 2048 ? 128 : 64;
    // Large enough that the shared lists see one operation per many blocks,
    // small enough that a thread's cache holds little memory per class.
    const std::uint32_t batch = 8192 / mStride;
    mBatchSize = batch < 2 ? 2 : (batch > 32 ? 32 : batch);
    // Enough for a thread's working set of the class to stay its own.
    const std::uint32_t limit = 65536 / mStride;
    mCacheLimit = limit < 2 * mBatchSize ? 2 * mBatchSize : (limit > 1024 ? 1024 : limit);
}

void CMemSizeClass::releaseChunks()
{
    void* chunk = mChunks;
    while (chunk) {
        void* next = *static_cast<void**>(chunk);
        memChunkFree(chunk);
        chunk = next;
    }
    mChunks = nullptr;
    mChunkTotal = 0;
    mFreeList.popAll();
    mBatches.popAll();
    mParked.popAll();
    setSinglesWaiting(false);
    mNextChunkCount = 1;
}

void* memRefill(CMemSizeClass& c)
{
    // Never wait for another refilling thread: it pushes blocks as it goes,
    // so keep trying the list until either the list or the lock gives way.
    while (!c.mLock.tryEnter()) {
        if (void* block = c.pop())
            return block;
        std::this_thread::yield();
    }
    const std::uint32_t count = c.mNextChunkCount;
    const std::size_t bytes = std::size_t(count) * c.mStride + 24;
    auto* raw = static_cast<unsigned char*>(memChunkAlloc(bytes));
    if (!raw) {
        c.mLock.leave();
        outOfMemory(bytes);
    }
    *reinterpret_cast<void**>(raw) = c.mChunks;
    c.mChunks = raw;
    __atomic_add_fetch(&c.mChunkTotal, 1, __ATOMIC_RELAXED);
    unsigned char* p0 = alignedUserPointer(raw);
    p0[-1] = c.mClassIndex;
    for (std::uint32_t i = 1; i < count; ++i) {
        unsigned char* block = p0 + std::size_t(i) * c.mStride;
        block[-1] = c.mClassIndex;
        markFree(block, c.blockSize());
        c.push(block);
    }
    if (c.mNextChunkCount < c.mLargestChunkCount)
        c.mNextChunkCount *= 2;
    c.mLock.leave();
    return p0;
}

void* memRefillChain(CMemSizeClass& c, void*& rest, std::uint32_t& restCount)
{
    rest = nullptr;
    restCount = 0;
    // As memRefill: never wait for a refilling thread; what it spills or
    // leaves on the lists meanwhile serves as well.
    while (!c.mLock.tryEnter()) {
        if (void* block = c.pop())
            return block;
        if (void* batch = c.popBatch()) {
            rest = CMemThreadCache::linkOf(batch);
            restCount = c.batchSize() - 1;
            return batch;
        }
        std::this_thread::yield();
    }
    const std::uint32_t count = c.mNextChunkCount;
    const std::size_t bytes = std::size_t(count) * c.mStride + 24;
    auto* raw = static_cast<unsigned char*>(memChunkAlloc(bytes));
    if (!raw) {
        c.mLock.leave();
        outOfMemory(bytes);
    }
    *reinterpret_cast<void**>(raw) = c.mChunks;
    c.mChunks = raw;
    __atomic_add_fetch(&c.mChunkTotal, 1, __ATOMIC_RELAXED);
    unsigned char* p0 = alignedUserPointer(raw);
    p0[-1] = c.mClassIndex;
    // Chained in address order, so the thread walks its chunk forwards.
    void* next = nullptr;
    for (std::uint32_t i = count - 1; i >= 1; --i) {
        unsigned char* block = p0 + std::size_t(i) * c.mStride;
        block[-1] = c.mClassIndex;
        markFree(block, c.blockSize());
        CMemThreadCache::linkOf(block) = next;
        next = block;
    }
    rest = next;
    restCount = count - 1;
    if (c.mNextChunkCount < c.mLargestChunkCount)
        c.mNextChunkCount *= 2;
    c.mLock.leave();
    return p0;
}

CMemSizeClass& memSizeClass(int classIndex)
{
    return table().classes[classIndex];
}

void* memAlloc(std::size_t size)
{
    const int index = memClassOf(size);
    if (index == 255) {
        if (size > SIZE_MAX - 25)
            outOfMemory(size);
        auto* raw = static_cast<unsigned char*>(std::malloc(size + 25));
        if (!raw)
            outOfMemory(size + 25);
        for (int i = 0; i < 16; ++i)
            raw[i] = static_cast<unsigned char>(i);
        unsigned char* p = alignedUserPointer(raw);
        const std::uint64_t stored = size;
        std::memcpy(p - 9, &stored, 8);
        p[-1] = kMemLargeBlockClass;
        return p;
    }
    void* block;
    if (CMemThreadCache* cache = memThreadCache()) {
        block = cache->take(index);
    } else {
        CMemSizeClass& c = table().classes[index];
        block = c.pop();
        if (!block)
            block = memRefill(c);
    }
    markAllocated(block, size, (std::size_t(index) + 1) * 16);
    return block;
}

void memFree(void* block)
{
    auto* p = static_cast<unsigned char*>(block);
    const std::uint8_t index = p[-1];
    if (index == kMemLargeBlockClass) {
        std::free(p - 10 - p[-10]);
        return;
    }
    markFree(block, (std::size_t(index) + 1) * 16);
    if (CMemThreadCache* cache = memThreadCacheIfAny())
        cache->give(index, block);
    else
        table().classes[index].push(block);
}

std::size_t memBlockSize(const void* block)
{
    const auto* p = static_cast<const unsigned char*>(block);
    if (p[-1] == kMemLargeBlockClass) {
        std::uint64_t stored;
        std::memcpy(&stored, p - 9, 8);
        return std::size_t(stored);
    }
    return (std::size_t(p[-1]) + 1) * 16;
}

void* memRealloc(void* block, std::size_t size)
{
    if (!block)
        return memAlloc(size);
    const std::size_t oldSize = memBlockSize(block);
    void* fresh = memAlloc(size);
    markUsable(block, oldSize);
    std::memcpy(fresh, block, oldSize < size ? oldSize : size);
    memFree(block);
    return fresh;
}

void memReleaseAll()
{
    // The caches first: their blocks lie in the chunks about to go.
    memReleaseThreadCaches();
    for (int i = kMemClassCount - 1; i >= 0; --i)
        table().classes[i].releaseChunks();
    memChunkReleaseAll();
}

} // namespace nrv
