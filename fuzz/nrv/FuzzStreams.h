#pragma once
// Shared pieces of the nrv fuzz targets: an unpositioned stream that hands
// out its bytes in small pieces (like a pipe), so the readers' paths for
// streams of unknown length are fuzzed too.
#include "Core/CInputStream.h"

#include <cstring>

namespace nrvfuzz {

class PipeStream : public nrv::CInputStream {
public:
    PipeStream(const std::uint8_t* data, std::size_t size, std::int32_t piece)
        : mData(data), mSize(size), mPiece(piece < 1 ? 1 : piece)
    {
    }
    nrv::CError* read(void* buffer, std::int32_t count) override
    {
        if (count < 0 || std::size_t(count) > mSize - mAt)
            return nrv::addError(nullptr, "fuzz", 1, nrv::sharedEmptyString(), "end of data");
        if (count)
            std::memcpy(buffer, mData + mAt, std::size_t(count));
        mAt += std::size_t(count);
        return nullptr;
    }
    nrv::CError* readStreamed(void* buffer, std::int32_t& count) override
    {
        std::int32_t n = count < mPiece ? count : mPiece;
        if (n < 0)
            n = 0;
        if (std::size_t(n) > mSize - mAt)
            n = std::int32_t(mSize - mAt);
        if (n)
            std::memcpy(buffer, mData + mAt, std::size_t(n));
        mAt += std::size_t(n);
        count = n;
        return nullptr;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::int32_t mPiece;
    std::size_t mAt = 0;
};

/// Aborts when a reader broke its own contract; the fuzzer reports it.
inline void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace nrvfuzz
