#pragma once
// The framework allocator: 255 size classes of 16 bytes (16 … 4080 bytes),
// served from per-thread caches (CMemThreadCache.h) over each class's
// lock-free lists of single blocks and of batches, refilled in growing chunks
// (from huge-page regions, see CMemChunkRegions.h); larger blocks straight
// from the C heap. Every block is 16-byte aligned and carries
// its class index in the byte before it (255 for a heap block).
//
// Block layout (p = the pointer handed out):
//   small block: p[-1] = class index; usable size 16·(index + 1).
//   chunk:       raw block of count·stride + 24 bytes; raw[0..8) links it
//                into the class's chunk list; p0 = raw − ((raw + 9) mod 16) + 25.
//   large block: raw heap block of n + 25 bytes; raw[0..16) = 0, 1, … 15;
//                p = raw − ((raw + 9) mod 16) + 25; n as u64 at p − 9;
//                p[-1] = 255; raw = p − 10 − p[-10].
// Memory of the size classes goes back to the heap only through memReleaseAll.
#include "Core/CCheckedObject.h"
#include "Core/CCriticalSection.h"

#include <platform/os/LockFreeStack.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace nrv {

constexpr int kMemClassCount = 255;
constexpr std::size_t kMemLargestClassSize = 4080;
constexpr std::uint8_t kMemLargeBlockClass = 255;

namespace detail {
// The classes' "single blocks waiting" hints, packed (64 classes a cache
// line) rather than one in each class's record: every cached allocation reads
// its class's hint, and a thread spread over many classes then keeps 4 lines
// in its core's cache for them instead of one line a class. Written only when
// a hint changes. A plain global of each module's copy, as the table is.
extern std::atomic<bool> gMemSinglesWaiting[256];
} // namespace detail

/// One size class: its shared lists (single blocks, batches of batchSize
/// blocks), its refill lock and its chunks.
// Aligned to a cache line each, so threads working on neighbouring classes
// do not contend for one line; the batch list, swapped by threads whose
// caches spill and refill, has a line of its own (with the ended threads'
// caches, see CMemThreadCache.h). The hint that the single
// list holds blocks (read on every cached allocation) lies apart, in
// detail::gMemSinglesWaiting, so checking it stays a local read.
class alignas(64) CMemSizeClass : public CCheckedObject {
public:
    /// Sets stride, class byte and chunk counts for a block size (16 … 4080).
    void setup(std::uint32_t blockSize, std::uint8_t classIndex);
    /// Gives every chunk back (memChunkFree) and empties the lists. No block of the
    /// class may be in use or on its way back.
    void releaseChunks();

    std::uint32_t stride() const { return mStride; }
    std::uint32_t blockSize() const { return mStride - 16; }
    std::uint8_t classIndex() const { return mClassIndex; }
    std::uint32_t nextChunkCount() const { return mNextChunkCount; }
    std::uint32_t largestChunkCount() const { return mLargestChunkCount; }
    /// Blocks a thread cache moves to or from the shared lists at once:
    /// about 8 KiB of blocks, 2 … 32.
    std::uint32_t batchSize() const { return mBatchSize; }
    /// The most blocks of this class one thread's cache keeps: about 64 KiB
    /// of blocks, at least two batches, at most 1024.
    std::uint32_t cacheLimit() const { return mCacheLimit; }
    /// Chunks taken from the heap so far (diagnostics and tests).
    std::uint32_t chunkCount() const { return __atomic_load_n(&mChunkTotal, __ATOMIC_RELAXED); }
    /// Blocks on the free list; only while no other thread uses the class.
    std::uint32_t freeCountUnsafe() const { return mFreeList.size(); }
    /// False once a block was pushed on the single list, true again after a
    /// pop found it empty: a hint only (a push racing such a pop may leave it
    /// false); the caches also pop the single list before they refill.
    bool singlesLookEmpty() const { return singlesLookEmpty(mClassIndex); }
    /// singlesLookEmpty of the class of an index, without reading its record.
    static bool singlesLookEmpty(int classIndex)
    {
        return !detail::gMemSinglesWaiting[classIndex].load(std::memory_order_relaxed);
    }

    /// Pops a free block, null when the list is empty. Any thread, lock-free.
    void* pop()
    {
        void* block = mFreeList.pop();
        // Written only when it changes: every cached allocation of the class
        // on every thread reads this line.
        if (!block && !singlesLookEmpty())
            setSinglesWaiting(false);
        return block;
    }
    /// Pushes a block of this class back. Any thread, lock-free. A free block
    /// holds the list's link in its first 8 bytes.
    void push(void* block)
    {
        mFreeList.push(new (block) platform::os::StackNode);
        if (singlesLookEmpty())
            setSinglesWaiting(true);
    }
    /// Pushes a batch: batchSize blocks chained by CMemThreadCache::linkOf,
    /// the last link null. Any thread, lock-free.
    void pushBatch(void* first) { mBatches.push(new (first) platform::os::StackNode); }
    /// Pops a batch (as pushBatch gave it), null when there is none.
    void* popBatch() { return mBatches.pop(); }
    /// Pushes the whole cache of the class of a thread that ends: blocks
    /// chained by CMemThreadCache::linkOf, the last link null, any count.
    /// Any thread, lock-free.
    void pushParked(void* first) { mParked.push(new (first) platform::os::StackNode); }
    /// Pops one ended thread's blocks (as pushParked gave them), null when
    /// there are none.
    void* popParked() { return mParked.pop(); }

private:
    friend void* memRefill(CMemSizeClass& sizeClass);
    friend void* memRefillChain(CMemSizeClass& sizeClass, void*& rest, std::uint32_t& restCount);

    void setSinglesWaiting(bool waiting)
    {
        detail::gMemSinglesWaiting[mClassIndex].store(waiting, std::memory_order_relaxed);
    }

    // The blocks stay mapped while the class is in use (chunks go back to the
    // heap only in releaseChunks), as the stack's memory rule asks.
    platform::os::LockFreeStack mFreeList;
    std::uint32_t mStride = 32;
    std::uint8_t mClassIndex = 0;
    std::uint32_t mNextChunkCount = 1;
    std::uint32_t mLargestChunkCount = 128;
    std::uint32_t mBatchSize = 2;
    std::uint32_t mCacheLimit = 4;
    void* mChunks = nullptr;
    std::uint32_t mChunkTotal = 0;
    alignas(64) platform::os::LockFreeStack mBatches;
    // Popped only by a cache that ran empty and found no batch, so it shares
    // the batches' line.
    platform::os::LockFreeStack mParked;
    alignas(64) CCriticalSection mLock;
};

/// A 16-byte aligned block of at least size bytes. Any thread; lock-free
/// unless the class must be refilled (then it may take the heap); a thread's
/// first call takes its cache record from the heap. Aborts the
/// process with a message when the heap refuses memory.
void* memAlloc(std::size_t size);
/// Releases a block of memAlloc (not null), on any thread. Lock-free and
/// never takes the heap: into the thread's cache if it has one, else onto
/// the class's shared list.
void memFree(void* block);
/// A new block of size bytes holding the old contents up to the smaller size;
/// the block always moves. Null block: memAlloc(size).
void* memRealloc(void* block, std::size_t size);
/// The usable size of a block: its class size, or the size asked for a heap block.
std::size_t memBlockSize(const void* block);
/// Takes one block of a class, refilling it from the heap (internal to memAlloc).
void* memRefill(CMemSizeClass& sizeClass);
/// The thread caches' refill: one block of a new chunk, the chunk's other
/// blocks as a chain (CMemThreadCache::linkOf) in rest, so a thread's blocks
/// lie together and share no cache line with another thread's; while another
/// thread refills, a block or batch of the shared lists instead.
void* memRefillChain(CMemSizeClass& sizeClass, void*& rest, std::uint32_t& restCount);
/// The class record of an index 0 … 254 in the process-wide table.
CMemSizeClass& memSizeClass(int classIndex);
/// The class index that serves a request (255 for heap blocks).
constexpr int memClassOf(std::size_t size) { return size == 0 ? 0 : (size > kMemLargestClassSize ? 255 : int((size + 15) / 16) - 1); }
/// Unload: releases classes 254 down to 0 and the thread caches. Only when no
/// framework block lives and no thread uses the allocator.
void memReleaseAll();

} // namespace nrv
