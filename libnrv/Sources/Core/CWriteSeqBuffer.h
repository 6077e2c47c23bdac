#pragma once
// Output collected in memory as a list of chunks that never move while
// writing. A write that does not fit fills the last chunk and appends one new
// chunk of max(chunk size, the rest). Never fails; allocation follows the
// framework allocator. One thread at a time.
#include "Core/CMemAllocator.h"
#include "Core/COutputStream.h"

namespace nrv {

class CWriteSeqBuffer : public COutputStream, public CMemAllocator {
public:
    explicit CWriteSeqBuffer(std::int32_t chunkSize = 256);
    ~CWriteSeqBuffer() override;
    CWriteSeqBuffer(const CWriteSeqBuffer&) = delete;
    CWriteSeqBuffer& operator=(const CWriteSeqBuffer&) = delete;

    /// Appends the bytes (a negative count writes nothing). Never fails.
    CError* write(const void* buffer, std::int32_t count) override;

    /// Moves everything written into bytes as one block and empties the
    /// buffer: a single chunk is handed over without copying.
    void detachData(CByteArray& bytes);
    /// Writes everything to target, in order, and keeps it.
    CError* writeTo(COutputStream& target) const;
    /// Bytes written so far.
    std::uint32_t getSize() const;
    /// Empties the buffer, keeping the first chunk for later writes.
    void clear();

    std::uint32_t chunkCount() const { return mChunks.size(); }
    /// Capacity of a chunk (diagnostics and tests).
    std::uint32_t chunkCapacity(std::uint32_t index) const { return mChunks[index].capacity; }

private:
    struct Chunk {
        std::uint8_t* data;
        std::uint32_t size;      // bytes used; the last chunk's is mWritePos
        std::uint32_t capacity;
    };

    void freeChunks(std::uint32_t from);

    std::uint32_t mChunkSize;
    CSmallArray<Chunk, 2> mChunks;
    std::uint32_t mFree = 0;
    std::uint32_t mWritePos = 0;
};

} // namespace nrv
