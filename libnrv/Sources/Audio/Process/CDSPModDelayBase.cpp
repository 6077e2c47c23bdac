#include "Audio/Process/CDSPModDelayBase.h"

#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"

namespace nrv {

CDSPModDelayBase::~CDSPModDelayBase()
{
    if (mOwnStorage)
        return;
    for (double* block : blocks)
        CAudioBufferPool::release(block);
}

void CDSPModDelayBase::useStorage(double* samples)
{
    for (std::int32_t i = 0; i < slotCount(); ++i) {
        double*& block = blocks[std::uint32_t(i)];
        if (!mOwnStorage)
            CAudioBufferPool::release(block);
        block = samples + std::int64_t(i) * blockSize;
    }
    mOwnStorage = true;
}

void CDSPModDelayBase::leaveStorage()
{
    if (!mOwnStorage)
        return;
    mOwnStorage = false;
    for (double*& block : blocks) {
        double* own = pool->take(blockSize);
        audioKernels().copy(own, block, blockSize);
        block = own;
    }
}

std::int32_t CDSPModDelayBase::resizeForDelay(std::int32_t delay)
{
    const std::int32_t need = delay > minCapacity ? delay : minCapacity;
    std::int32_t count = (blockSize + kChunk + need - 1) / blockSize;
    if (count < 1)
        count = 1;
    const std::int32_t old = slotCount();
    if (count == old)
        return count;
    // The owner's storage holds this slot count only.
    leaveStorage();
    CSmallArray<double*, kInlineSlots> next;
    next.setSize(std::uint32_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        next[std::uint32_t(i)] = nullptr;
    if (old > 0) {
        // Slot 0 is the write block; the newest history sits right behind it
        // in ring order, so a read at any kept delay finds the same samples.
        double* write = blocks[std::uint32_t(writeBlock)];
        next[0] = write;
        const std::int32_t keepBehind = (count < old ? count : old) - 1;
        for (std::int32_t k = 1; k <= keepBehind; ++k)
            next[std::uint32_t(count - k)] = blocks[std::uint32_t((writeBlock - k + old) % old)];
        // The write block holds the newest samples before the write offset
        // and, after it, the oldest ones: a whole ring behind. Those belong
        // to the ring's old length, so they move with it: a smaller ring
        // takes them from the block its own length behind (before that one
        // goes back to the pool), a larger one hands them to the block the
        // old length behind; what neither ring held reads as fillValue.
        const std::int32_t tail = blockSize - writeOffset;
        if (write && count < old) {
            const double* from = blocks[std::uint32_t((writeBlock - count + old) % old)];
            if (from)
                audioKernels().copy(write + writeOffset, from + writeOffset, tail);
            else
                audioKernels().fill(write + writeOffset, fillValue, tail);
        } else if (write) {
            double* older = pool->take(blockSize);
            audioKernels().fill(older, fillValue, writeOffset);
            audioKernels().copy(older + writeOffset, write + writeOffset, tail);
            audioKernels().fill(write + writeOffset, fillValue, tail);
            next[std::uint32_t(count - old)] = older;
        }
        for (std::int32_t k = keepBehind + 1; k < old; ++k)
            CAudioBufferPool::release(blocks[std::uint32_t((writeBlock - k + old) % old)]);
    }
    blocks = std::move(next);
    ringLength = count * blockSize;
    writeBlock = 0;
    writeCursor = ringLength + writeOffset;
    return count;
}

void CDSPModDelayBase::takeEveryBlock()
{
    for (std::int32_t i = 0; i < slotCount(); ++i)
        readBlock(i);
}

void CDSPModDelayBase::clearRing()
{
    for (double*& block : blocks) {
        if (!mOwnStorage)
            CAudioBufferPool::release(block);
        block = nullptr;
    }
    mOwnStorage = false;
    writeBlock = 0;
    writeOffset = 0;
    writeCursor = ringLength;
    fresh = true;
}

void CDSPModDelayBase::locate(std::int32_t delay, std::int32_t& slotIndex, std::int32_t& offset) const
{
    const std::int32_t p = writeCursor - delay;
    const std::int32_t q = p / blockSize;
    const std::int32_t slots = slotCount();
    // The write cursor runs one ring ahead of the read, so q is nearly
    // always within one ring: a compare spares the second division (a
    // delay line's reads are located several times a block).
    slotIndex = q >= 0 && q < slots ? q : (q >= slots && q < 2 * slots ? q - slots : q % slots);
    offset = p - q * blockSize;
}

double* CDSPModDelayBase::readBlock(std::int32_t slotIndex)
{
    double*& block = blocks[std::uint32_t(slotIndex)];
    if (!block) {
        block = pool->take(blockSize);
        audioKernels().fill(block, fillValue, blockSize);
    }
    return block;
}

double* CDSPModDelayBase::writeBlockData()
{
    double*& block = blocks[std::uint32_t(writeBlock)];
    if (!block) {
        // Filled as a read would: the samples after the write position are
        // a ring behind, and a read may reach them before the next ring
        // comes round (a delay raised in the first round, a ring resized).
        block = pool->take(blockSize);
        audioKernels().fill(block, fillValue, blockSize);
    }
    return block;
}

void CDSPModDelayBase::advance(std::int32_t n)
{
    writeOffset += n;
    writeCursor += n;
    if (writeOffset >= blockSize) {
        writeOffset = 0;
        if (writeBlock + 1 == slotCount()) {
            writeBlock = 0;
            writeCursor = ringLength;
        } else {
            ++writeBlock;
        }
    }
}

} // namespace nrv
