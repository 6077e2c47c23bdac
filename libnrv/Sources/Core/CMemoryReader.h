#pragma once
// A reader over a block of memory it does not own (the bytes must outlive
// it): host state chunks, presets, embedded data. Keeps 0 ≤ position ≤ size
// for any argument: negative counts and positions, and counts that would
// pass the end, fail with the reader's messages and change nothing. The
// success paths are inline and neither allocate nor format.
#include "Core/CPosInputStream.h"

#include <cstring>

namespace nrv {

class CMemoryReader : public CPosInputStream {
public:
    CMemoryReader(const void* data, std::int32_t size)
        : mData(static_cast<const std::uint8_t*>(data)), mSize(size < 0 ? 0 : size)
    {
    }
    /// Reads the buffer's bytes where they lie (the buffer must outlive the reader).
    explicit CMemoryReader(const CByteArray& bytes) : CMemoryReader(bytes.data(), std::int32_t(bytes.size())) {}

    CError* skip(std::int32_t count) override
    {
        if (count < 0 || count > mSize - mPosition)
            return skipError(count);
        mPosition += count;
        return nullptr;
    }

    CError* read(void* buffer, std::int32_t count) override
    {
        if (count < 0 || count > mSize - mPosition)
            return readError(count);
        if (count)
            std::memcpy(buffer, mData + mPosition, std::size_t(count));
        mPosition += count;
        return nullptr;
    }

    CError* readStreamed(void* buffer, std::int32_t& count) override
    {
        std::int32_t n = count < 0 ? 0 : count;
        if (n > mSize - mPosition)
            n = mSize - mPosition;
        if (n)
            std::memcpy(buffer, mData + mPosition, std::size_t(n));
        mPosition += n;
        count = n;
        return nullptr;
    }

    CError* getPosition(std::uint64_t& position) override
    {
        position = std::uint64_t(mPosition);
        return nullptr;
    }

    CError* setPosition(std::uint64_t position) override
    {
        // The whole 64-bit value is checked: no truncation to 32 bits.
        if (position > std::uint64_t(mSize))
            return seekError(position);
        mPosition = std::int32_t(position);
        return nullptr;
    }

    CError* getSize(std::uint64_t& size) override
    {
        size = std::uint64_t(mSize);
        return nullptr;
    }

    // What the stream's position and size give, without the base's look-up
    // of the positioned face (a record's reader asks once per value block).
    bool bytesLeft(std::uint64_t& left) override
    {
        left = std::uint64_t(mSize - mPosition);
        return true;
    }

    const std::uint8_t* data() const { return mData; }
    std::int32_t position() const { return mPosition; }
    std::int32_t size() const { return mSize; }

protected:
    const std::uint8_t* mData;
    std::int32_t mSize;
    std::int32_t mPosition = 0;

private:
    CError* skipError(std::int32_t count) const;
    CError* readError(std::int32_t count) const;
    CError* seekError(std::uint64_t position) const;
};

/// A memory reader over bytes that live as long as the program (embedded
/// data); lends them through getDataPointer.
class CMemoryReaderStatic : public CMemoryReader {
public:
    using CMemoryReader::CMemoryReader;

    const std::uint8_t* getDataPointer() override { return mPosition < mSize ? mData + mPosition : nullptr; }
};

} // namespace nrv
