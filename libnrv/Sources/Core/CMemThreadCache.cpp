#include "Core/CMemThreadCache.h"

#include <platform/os/CpuRelax.h>
#include <platform/os/ThreadExitKey.h>

#include <cstdlib>

namespace nrv {

namespace detail {
__thread CMemThreadSlot tMemThreadSlot = {nullptr, 0, false};
// A cache line of its own: read on every call, written only by the unload
// step, it must not share a line with data that other code writes.
alignas(64) std::atomic<std::uint32_t> gMemGeneration{1};
} // namespace detail

namespace {
std::atomic<CMemThreadCache*> gRecords{nullptr};
} // namespace

// The records ever made, pushed once and never unlinked while the allocator
// is in use, so a walk needs no lock.
struct CMemThreadCacheRegistry {
    static std::atomic<CMemThreadCache*>& head() { return gRecords; }

    static CMemThreadCache* acquire()
    {
        for (CMemThreadCache* r = head().load(std::memory_order_acquire); r; r = r->mNextRecord) {
            bool expected = false;
            if (!r->mInUse.load(std::memory_order_relaxed) &&
                r->mInUse.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
                r->reset();
                return r;
            }
        }
        void* raw = std::aligned_alloc(alignof(CMemThreadCache), sizeof(CMemThreadCache));
        if (!raw)
            return nullptr;
        auto* r = new (raw) CMemThreadCache;
        r->mInUse.store(true, std::memory_order_relaxed);
        r->reset();
        CMemThreadCache* top = head().load(std::memory_order_relaxed);
        do
            r->mNextRecord = top;
        while (!head().compare_exchange_weak(top, r, std::memory_order_release, std::memory_order_relaxed));
        return r;
    }

    static void release(CMemThreadCache* r) { r->mInUse.store(false, std::memory_order_release); }

    static void freeAll()
    {
        CMemThreadCache* r = head().exchange(nullptr);
        while (r) {
            CMemThreadCache* next = r->mNextRecord;
            r->~CMemThreadCache();
            std::free(r);
            r = next;
        }
    }
};

namespace {

// The thread-exit key, made on the first record and deleted by the unload
// step, so no thread calls into an unmapped module when it ends.
enum : int { kKeyNone, kKeyMaking, kKeyReady, kKeyFailed };
std::atomic<int> gKeyState{kKeyNone};
platform::os::ThreadExitKey gKey;

void threadEnds(void* value)
{
    auto* cache = static_cast<CMemThreadCache*>(value);
    // Frees made by later exit destructors go straight to the shared lists.
    detail::tMemThreadSlot = {nullptr, detail::gMemGeneration.load(std::memory_order_relaxed), true};
    cache->returnAll();
    CMemThreadCacheRegistry::release(cache);
}

bool keyReady()
{
    int state = gKeyState.load(std::memory_order_acquire);
    if (state == kKeyNone) {
        int expected = kKeyNone;
        if (gKeyState.compare_exchange_strong(expected, kKeyMaking, std::memory_order_acquire)) {
            state = gKey.create(&threadEnds) ? kKeyReady : kKeyFailed;
            gKeyState.store(state, std::memory_order_release);
            return state == kKeyReady;
        }
    }
    // Another thread is making the key; that takes a moment only.
    while ((state = gKeyState.load(std::memory_order_acquire)) == kKeyMaking)
        platform::os::cpuRelax();
    return state == kKeyReady;
}

} // namespace

void CMemThreadCache::reset()
{
    mClasses = &memSizeClass(0);
    mBytes = 0;
    mTrimNext = 0;
    for (int i = 0; i < kMemClassCount; ++i) {
        const CMemSizeClass& c = memSizeClass(i);
        mBins[i] = Bin{nullptr, 0, std::uint16_t(c.cacheLimit()), std::uint16_t(c.batchSize())};
    }
}

void* CMemThreadCache::refill(Bin& bin, CMemSizeClass& c)
{
    if (void* block = c.pop())
        return block;
    if (void* batch = c.popBatch()) {
        bin.head = linkOf(batch);
        bin.count = bin.batch - 1u;
        mBytes += (bin.batch - 1u) * strideOf(c.classIndex());
        return batch;
    }
    if (void* parked = c.popParked()) {
        // An ended thread's blocks, taken whole: counted once, as this
        // thread starts on the class.
        std::uint32_t n = 0;
        for (void* block = linkOf(parked); block; block = linkOf(block))
            ++n;
        bin.head = linkOf(parked);
        bin.count = n;
        mBytes += n * strideOf(c.classIndex());
        return parked;
    }
    void* rest;
    std::uint32_t n;
    void* first = memRefillChain(c, rest, n);
    // Keep up to the limit; the rest of a large chunk goes on as batches and
    // the last few as single blocks.
    const std::size_t stride = strideOf(c.classIndex());
    while (rest && bin.count < bin.limit) {
        void* block = rest;
        rest = linkOf(block);
        linkOf(block) = bin.head;
        bin.head = block;
        ++bin.count;
        mBytes += stride;
        --n;
    }
    while (n >= bin.batch) {
        void* batch = rest;
        void* last = batch;
        for (std::uint32_t i = 1; i < bin.batch; ++i)
            last = linkOf(last);
        rest = linkOf(last);
        linkOf(last) = nullptr;
        n -= bin.batch;
        c.pushBatch(batch);
    }
    while (rest) {
        void* block = rest;
        rest = linkOf(block);
        c.push(block);
    }
    return first;
}

void CMemThreadCache::spill(Bin& bin, int classIndex)
{
    // The newest blocks go: walking them is cheap, they were just touched.
    void* first = bin.head;
    void* last = first;
    for (std::uint32_t i = 1; i < bin.batch; ++i)
        last = linkOf(last);
    bin.head = linkOf(last);
    linkOf(last) = nullptr;
    bin.count -= bin.batch;
    mBytes -= bin.batch * strideOf(classIndex);
    memSizeClass(classIndex).pushBatch(first);
}

void CMemThreadCache::trim(int keep)
{
    // Down to three quarters, so a thread freeing on past the budget trims
    // once per quarter of it, not on every block. The classes are taken in
    // turn from where the last trim stopped, so no class is always first.
    constexpr std::size_t target = kMemThreadCacheBytes - kMemThreadCacheBytes / 4;
    for (int pass = 0; pass < 2 && mBytes > target; ++pass) {
        for (int n = 0; n < kMemClassCount && mBytes > target; ++n) {
            const int i = mTrimNext;
            mTrimNext = i + 1 == kMemClassCount ? 0 : i + 1;
            if (i == keep)
                continue;
            Bin& bin = mBins[i];
            while (bin.count >= bin.batch && mBytes > target)
                spill(bin, i);
            // Single blocks only once whole batches were not enough.
            if (pass == 1) {
                CMemSizeClass& c = memSizeClass(i);
                while (bin.head && mBytes > target) {
                    void* block = bin.head;
                    bin.head = linkOf(block);
                    --bin.count;
                    mBytes -= strideOf(i);
                    c.push(block);
                }
            }
        }
    }
    Bin& own = mBins[keep];
    while (mBytes > kMemThreadCacheBytes && own.count >= own.batch)
        spill(own, keep);
}

void CMemThreadCache::returnAll()
{
    // Each class's blocks go back as one set, for one thread to take whole:
    // split into batches, the ended thread's blocks would be dealt to the
    // threads taking batches in turn, and each page of them would hold
    // blocks of several threads. Threads writing blocks a few lines apart in
    // one page lose their lines to each other's prefetches (4 threads on one
    // class ran 2-3 times slower per thread after threads had come and gone,
    // with not one line shared).
    for (int i = 0; i < kMemClassCount; ++i) {
        Bin& bin = mBins[i];
        if (void* first = bin.head)
            memSizeClass(i).pushParked(first);
        bin.head = nullptr;
        bin.count = 0;
    }
    mBytes = 0;
}

namespace detail {

CMemThreadCache* memThreadCacheSlow()
{
    CMemThreadSlot& slot = tMemThreadSlot;
    const std::uint32_t generation = gMemGeneration.load(std::memory_order_relaxed);
    if (slot.exited)
        return nullptr;
    CMemThreadCache* cache = keyReady() ? CMemThreadCacheRegistry::acquire() : nullptr;
    if (cache && !gKey.set(cache)) {
        CMemThreadCacheRegistry::release(cache);
        cache = nullptr;
    }
    // Without a record this thread stays on the shared lists for the generation.
    slot = {cache, generation, false};
    return cache;
}

} // namespace detail

void memReleaseThreadCaches()
{
    if (gKeyState.load(std::memory_order_acquire) == kKeyReady)
        gKey.destroy();
    gKeyState.store(kKeyNone, std::memory_order_release);
    CMemThreadCacheRegistry::freeAll();
    detail::gMemGeneration.fetch_add(1, std::memory_order_relaxed);
}

} // namespace nrv
