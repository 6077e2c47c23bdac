#pragma once
// The framework allocator: 255 size classes of 16 bytes (16 … 4080 bytes) on
// lock-free free lists, refilled in growing chunks from the C heap; larger
// blocks straight from the C heap. Every block is 16-byte aligned and carries
// its class index in the byte before it (255 for a heap block).
//
// Block layout (p = the pointer handed out):
//   small block: p[-1] = class index; usable size 16·(index + 1).
//   chunk:       raw heap block of count·stride + 24 bytes; raw[0..8) links it
//                into the class's chunk list; p0 = raw − ((raw + 9) mod 16) + 25.
//   large block: raw heap block of n + 25 bytes; raw[0..16) = 0, 1, … 15;
//                p = raw − ((raw + 9) mod 16) + 25; n as u64 at p − 9;
//                p[-1] = 255; raw = p − 10 − p[-10].
// Memory of the size classes goes back to the heap only through memReleaseAll.
#include "Core/CCheckedObject.h"
#include "Core/CCriticalSection.h"

#include <platform/os/LockFreeStack.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace nrv {

constexpr int kMemClassCount = 255;
constexpr std::size_t kMemLargestClassSize = 4080;
constexpr std::uint8_t kMemLargeBlockClass = 255;

/// One size class: its free list, its refill lock and its chunks.
// Aligned to a cache line each, so threads working on neighbouring classes
// do not contend for one line.
class alignas(64) CMemSizeClass : public CCheckedObject {
public:
    /// Sets stride, class byte and chunk counts for a block size (16 … 4080).
    void setup(std::uint32_t blockSize, std::uint8_t classIndex);
    /// Frees every chunk to the heap and empties the lists. No block of the
    /// class may be in use or on its way back.
    void releaseChunks();

    std::uint32_t stride() const { return mStride; }
    std::uint32_t blockSize() const { return mStride - 16; }
    std::uint8_t classIndex() const { return mClassIndex; }
    std::uint32_t nextChunkCount() const { return mNextChunkCount; }
    std::uint32_t largestChunkCount() const { return mLargestChunkCount; }
    /// Chunks taken from the heap so far (diagnostics and tests).
    std::uint32_t chunkCount() const { return __atomic_load_n(&mChunkTotal, __ATOMIC_RELAXED); }
    /// Blocks on the free list; only while no other thread uses the class.
    std::uint32_t freeCountUnsafe() const { return mFreeList.size(); }

    /// Pops a free block, null when the list is empty. Any thread, lock-free.
    void* pop() { return mFreeList.pop(); }
    /// Pushes a block of this class back. Any thread, lock-free. A free block
    /// holds the list's link in its first 8 bytes.
    void push(void* block) { mFreeList.push(new (block) platform::os::StackNode); }

private:
    friend void* memRefill(CMemSizeClass& sizeClass);

    CCriticalSection mLock;
    // The blocks stay mapped while the class is in use (chunks go back to the
    // heap only in releaseChunks), as the stack's memory rule asks.
    platform::os::LockFreeStack mFreeList;
    std::uint32_t mStride = 32;
    std::uint8_t mClassIndex = 0;
    std::uint32_t mNextChunkCount = 1;
    std::uint32_t mLargestChunkCount = 128;
    void* mChunks = nullptr;
    std::uint32_t mChunkTotal = 0;
};

/// A 16-byte aligned block of at least size bytes. Any thread; lock-free
/// unless the class must be refilled (then it may take the heap). Aborts the
/// process with a message when the heap refuses memory.
void* memAlloc(std::size_t size);
/// Releases a block of memAlloc (not null), on any thread.
void memFree(void* block);
/// A new block of size bytes holding the old contents up to the smaller size;
/// the block always moves. Null block: memAlloc(size).
void* memRealloc(void* block, std::size_t size);
/// The usable size of a block: its class size, or the size asked for a heap block.
std::size_t memBlockSize(const void* block);
/// Takes one block of a class, refilling it from the heap (internal to memAlloc).
void* memRefill(CMemSizeClass& sizeClass);
/// The class record of an index 0 … 254 in the process-wide table.
CMemSizeClass& memSizeClass(int classIndex);
/// The class index that serves a request (255 for heap blocks).
constexpr int memClassOf(std::size_t size) { return size == 0 ? 0 : (size > kMemLargestClassSize ? 255 : int((size + 15) / 16) - 1); }
/// Unload: releases classes 254 down to 0. Only when no framework block lives.
void memReleaseAll();

} // namespace nrv
