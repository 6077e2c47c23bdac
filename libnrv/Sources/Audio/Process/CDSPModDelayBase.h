#pragma once
// The ring of a block delay line: equal blocks of blockSize doubles taken
// from the graph's buffer pool only when first touched (filled with
// fillValue, whether a read or the write touches it first), the write
// position, and the resize that keeps the ring large enough for the delays
// in use (the largest delay plus one kernel chunk of 256 samples, at least
// minCapacity) and every sample a kept delay reads where it was.
//
// One audio thread; no lock. The ring's slot list lives inline up to six
// blocks and on the heap beyond; resizing and first touches are the only
// allocations. An owner that sizes the ring for its delays' whole range
// (minCapacity) and takes every block before the audio runs
// (takeEveryBlock) has none. An owner may instead lay the blocks over
// memory of its own (useStorage): one contiguous run, slot after slot,
// which the ring never releases to the pool.
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CAudioBufferPool;

class CDSPModDelayBase : public CCheckedObject {
public:
    /// Largest chunk a kernel works on; the ring keeps this much to spare.
    static constexpr std::int32_t kChunk = 256;
    static constexpr std::int32_t kInlineSlots = 6;

    CDSPModDelayBase() = default;
    CDSPModDelayBase(const CDSPModDelayBase&) = delete;
    CDSPModDelayBase& operator=(const CDSPModDelayBase&) = delete;
    /// Releases every block to its pool and frees the slot list.
    virtual ~CDSPModDelayBase();

    /// Resizes the ring for a largest delay: slots = (blockSize + 256 +
    /// max(minCapacity, delay) - 1) / blockSize. The block being written
    /// becomes slot 0 and the blocks behind it keep their order behind it;
    /// surplus blocks go back to the pool. Every delay up to the smaller
    /// ring's reach reads the samples it read before: the write block's part
    /// after the write offset (a ring behind) takes the new ring's samples
    /// from the block the new length behind on a shrink, and on a growth
    /// moves to a block taken the old length behind (fillValue before the
    /// write offset), fillValue taking its place. Returns the slot count.
    std::int32_t resizeForDelay(std::int32_t delay);
    /// Takes (and fills) the block of every empty slot, so that the line
    /// takes nothing from its pool until the ring is cleared or grows.
    void takeEveryBlock();
    /// Releases every block (slots stay, empty) and restarts writing at slot 0.
    /// Blocks over the owner's storage are dropped, not released.
    void clearRing();
    /// Lays every slot's block over samples: slot i at samples + i x
    /// blockSize (storageSamples() doubles), which already hold fillValue
    /// and outlive the ring's use of them (until clearRing, a resize that
    /// changes the slot count, which first copies them into pool blocks, or
    /// destruction). Any pool blocks held go back first. No allocation.
    void useStorage(double* samples);
    /// Doubles useStorage needs: slotCount() x blockSize.
    std::int64_t storageSamples() const { return std::int64_t(slotCount()) * blockSize; }
    /// Whether the blocks lie over the owner's storage.
    bool usesStorage() const { return mOwnStorage; }

    std::int32_t slotCount() const { return std::int32_t(blocks.size()); }
    const double* slot(std::int32_t index) const { return blocks[std::uint32_t(index)]; }
    bool isInlineList() const { return blocks.isInline(); }

    // Configuration, set by the owner before the first resize.
    CAudioBufferPool* pool = nullptr;
    std::int32_t blockSize = 1024;
    std::int32_t fadeLength = 0;
    double fillValue = 0.0;
    bool holdFirstSample = false;
    std::int32_t minCapacity = 0;
    bool fresh = true;

    // Ring state (read by tests).
    std::int32_t ringLength = 0;
    std::int32_t writeBlock = 0;
    std::int32_t writeOffset = 0;
    std::int32_t writeCursor = 0;

protected:
    /// Slot and offset of a read at delay d (0 <= d <= ringLength - 256).
    void locate(std::int32_t delay, std::int32_t& slotIndex, std::int32_t& offset) const;
    /// The block of a slot for reading, taken and filled when empty.
    double* readBlock(std::int32_t slotIndex);
    /// The write block, taken (unfilled) when empty.
    double* writeBlockData();
    /// Moves the write position on by n samples (never past the write block's end).
    void advance(std::int32_t n);

    CSmallArray<double*, kInlineSlots> blocks;

private:
    /// Copies blocks over the owner's storage into pool blocks.
    void leaveStorage();

    bool mOwnStorage = false;
};

} // namespace nrv
