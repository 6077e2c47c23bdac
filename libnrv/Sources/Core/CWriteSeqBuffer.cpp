#include "Core/CWriteSeqBuffer.h"

#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CWriteSeqBuffer";
}

CWriteSeqBuffer::CWriteSeqBuffer(std::int32_t chunkSize)
    : mChunkSize(chunkSize > 0 ? std::uint32_t(chunkSize) : 256)
{
}

CWriteSeqBuffer::~CWriteSeqBuffer()
{
    freeChunks(0);
}

void CWriteSeqBuffer::freeChunks(std::uint32_t from)
{
    for (std::uint32_t i = from; i < mChunks.size(); ++i)
        freeBlock(mChunks[i].data);
    mChunks.setSize(from);
}

CError* CWriteSeqBuffer::write(const void* buffer, std::int32_t count)
{
    if (count <= 0)
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::uint32_t n = std::uint32_t(count);
    if (n <= mFree) {
        std::memcpy(mChunks[mChunks.size() - 1].data + mWritePos, bytes, n);
        mWritePos += n;
        mFree -= n;
        return nullptr;
    }
    if (mChunks.size()) {
        Chunk& last = mChunks[mChunks.size() - 1];
        std::memcpy(last.data + mWritePos, bytes, mFree);
        last.size = last.capacity;
        bytes += mFree;
        n -= mFree;
    }
    const std::uint32_t capacity = n > mChunkSize ? n : mChunkSize;
    auto* data = static_cast<std::uint8_t*>(allocBlock(capacity));
    std::memcpy(data, bytes, n);
    mChunks.add(Chunk{data, 0, capacity});
    mWritePos = n;
    mFree = capacity - n;
    return nullptr;
}

std::uint32_t CWriteSeqBuffer::getSize() const
{
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i + 1 < mChunks.size(); ++i)
        total += mChunks[i].size;
    return mChunks.size() ? total + mWritePos : 0;
}

void CWriteSeqBuffer::detachData(CByteArray& bytes)
{
    if (mChunks.size() == 0) {
        bytes.reset();
    } else if (mChunks.size() == 1) {
        bytes.adoptHeapBlock(mChunks[0].data, mChunks[0].capacity, mWritePos);
        mChunks.setSize(0);
    } else {
        const std::uint32_t total = getSize();
        bytes.initCapacity(total);
        std::uint32_t at = 0;
        for (std::uint32_t i = 0; i < mChunks.size(); ++i) {
            const std::uint32_t used = i + 1 < mChunks.size() ? mChunks[i].size : mWritePos;
            std::memcpy(bytes.data() + at, mChunks[i].data, used);
            at += used;
        }
        freeChunks(0);
    }
    mFree = 0;
    mWritePos = 0;
}

CError* CWriteSeqBuffer::writeTo(COutputStream& target) const
{
    for (std::uint32_t i = 0; i < mChunks.size(); ++i) {
        const std::uint32_t used = i + 1 < mChunks.size() ? mChunks[i].size : mWritePos;
        NRV_RETURN_IF_ERROR(target.write(mChunks[i].data, std::int32_t(used)));
    }
    return nullptr;
}

void CWriteSeqBuffer::clear()
{
    if (mChunks.size() == 0)
        return;
    freeChunks(1);
    mChunks[0].size = 0;
    mWritePos = 0;
    mFree = mChunks[0].capacity;
}

} // namespace nrv
