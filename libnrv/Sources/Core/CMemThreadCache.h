#pragma once
// Per-thread caches of the framework allocator. A thread that allocates gets
// a cache record holding, per size class, a list of free blocks it takes and
// gives back without any shared write; the class's shared lists see one
// operation per batch of blocks (CMemSizeClass::batchSize), so threads
// working on one class do not contend for its list head.
//
// A free block in a cache links to the next through its second 8 bytes (the
// first 8 hold the shared lists' link, which another thread's failing pop may
// still read); a batch on the shared batch list is such a chain of exactly
// batchSize blocks. A cache keeps at most cacheLimit blocks of a class (about
// 64 KiB, at least two batches), handing the newest batch of the class on
// beyond that: a thread that frees what it allocated keeps reusing its own
// blocks, still warm in its core's cache, instead of passing them through the
// shared lists to another core. In all it keeps about kMemThreadCacheBytes;
// past that it trims the other classes first (trim), so blocks of classes the
// thread has moved on from go back to the shared lists and the class it frees
// now stays its own, rather than passing a batch through the shared lists
// (and often to another core) every batchSize frees.
//
// Lifetime: records come from the C heap on a thread's first allocation and
// are never freed while the allocator is in use; when a thread ends its blocks
// go back to the classes' shared lists, each class's as one set (a thread
// whose cache of the class runs empty takes such a set whole, after the
// batches and before the heap), and the record is free for the next new
// thread. memReleaseAll frees every record and starts a new generation, after
// which every thread takes a fresh record (a module reloaded without being
// unmapped finds no stale blocks).
#include "Core/CMemSizeClass.h"

#include <atomic>
#include <cstdint>

namespace nrv {

/// The bytes of blocks one thread's cache keeps: freeing past this trims
/// the cache to three quarters of it (CMemThreadCache::trim). 2 MiB: a thread
/// holding a few hundred blocks of 1-4 KiB keeps them and up to a batch more
/// in each of the 192 classes they fall in, about 1.2 MiB, and a smaller
/// budget passes blocks through the shared lists on every such round.
constexpr std::size_t kMemThreadCacheBytes = 2 << 20;

// A cache line of its own at each end, so no other thread's data shares the
// lines its owner writes on every call.
class alignas(64) CMemThreadCache {
public:
    /// One class's free blocks on this thread.
    struct Bin {
        void* head;
        std::uint32_t count;
        std::uint16_t limit; ///< CMemSizeClass::cacheLimit
        std::uint16_t batch; ///< CMemSizeClass::batchSize
    };

    /// A block of class index. Single blocks on the class's shared list come
    /// first (those of ending threads and of threads without a cache are
    /// reused before this thread's own), then the cache, then a batch of the
    /// shared list, an ended thread's blocks of the class or the heap. Only
    /// the owning thread.
    void* take(int classIndex)
    {
        CMemSizeClass& c = mClasses[classIndex];
        if (!CMemSizeClass::singlesLookEmpty(classIndex))
            if (void* block = c.pop())
                return block;
        Bin& bin = mBins[classIndex];
        if (void* block = bin.head) {
            bin.head = linkOf(block);
            --bin.count;
            mBytes -= strideOf(classIndex);
            return block;
        }
        return refill(bin, c);
    }
    /// Keeps a free block of class index; beyond the limit a batch goes to
    /// the shared list. Only the owning thread.
    void give(int classIndex, void* block)
    {
        Bin& bin = mBins[classIndex];
        linkOf(block) = bin.head;
        bin.head = block;
        mBytes += strideOf(classIndex);
        if (++bin.count > bin.limit)
            spill(bin, classIndex);
        else if (mBytes > kMemThreadCacheBytes)
            trim(classIndex);
    }
    /// Hands blocks back to the shared lists until the cache holds at most
    /// three quarters of kMemThreadCacheBytes: whole batches of the other
    /// classes in turn, then their remaining single blocks; blocks of class
    /// keep go last (only past the whole budget, which its limit never
    /// reaches alone). Only the owning thread.
    void trim(int keep);
    /// Hands every block back to the shared lists, each class's blocks as
    /// one set (thread exit).
    void returnAll();
    /// Blocks this cache holds of a class (tests and diagnostics).
    std::uint32_t countOf(int classIndex) const { return mBins[classIndex].count; }
    /// Strides of the blocks this cache holds (tests and diagnostics).
    std::size_t bytes() const { return mBytes; }

    static void*& linkOf(void* block) { return static_cast<void**>(block)[1]; }
    static std::size_t strideOf(int classIndex) { return (std::size_t(classIndex) + 2) * 16; }

private:
    friend struct CMemThreadCacheRegistry;

    void* refill(Bin& bin, CMemSizeClass& sizeClass);
    void spill(Bin& bin, int classIndex);
    void reset();

    std::atomic<bool> mInUse{false};
    CMemThreadCache* mNextRecord = nullptr;
    CMemSizeClass* mClasses = nullptr; ///< the process-wide table
    std::size_t mBytes = 0;            ///< strides of the blocks held
    int mTrimNext = 0;                 ///< the class trim starts at
    Bin mBins[kMemClassCount];
};

namespace detail {
// Trivially destructible, so a thread's slot stays readable during any
// thread-exit destructor and its module's unloading does not wait for the
// thread's end. Plain globals (defined in CMemThreadCache.cpp), not inline
// variables: those would be process-wide unique symbols that two modules
// could end up sharing. __thread rather than thread_local: no
// initialisation wrapper on the hot path.
struct CMemThreadSlot {
    CMemThreadCache* cache;
    std::uint32_t generation;
    bool exited;
};
extern __thread CMemThreadSlot tMemThreadSlot;
extern std::atomic<std::uint32_t> gMemGeneration;
CMemThreadCache* memThreadCacheSlow();
} // namespace detail

/// This thread's cache, made on first use; null once the thread is ending
/// (or when no record can be had), then the caller uses the shared lists.
inline CMemThreadCache* memThreadCache()
{
    const detail::CMemThreadSlot& slot = detail::tMemThreadSlot;
    if (slot.generation == detail::gMemGeneration.load(std::memory_order_relaxed))
        return slot.cache;
    return detail::memThreadCacheSlow();
}
/// This thread's cache if it has a current one, else null; never makes one
/// (a thread that only frees stays allocation-free).
inline CMemThreadCache* memThreadCacheIfAny()
{
    const detail::CMemThreadSlot& slot = detail::tMemThreadSlot;
    return slot.generation == detail::gMemGeneration.load(std::memory_order_relaxed) ? slot.cache : nullptr;
}
/// Unload step of memReleaseAll: frees every record and starts a new
/// generation. Only when no thread uses the allocator.
void memReleaseThreadCaches();

} // namespace nrv
