#pragma once
// A readable byte stream. Values are little-endian and unaligned; a byte
// block is a u32 count and the bytes; a string is a u32 byte count and that
// many UTF-8 bytes (at most 61440), no terminator. One thread at a time.
#include "Core/CError.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CInputStream : public CCheckedObject {
public:
    static constexpr std::int32_t kMaxStringBytes = 61440;

    virtual ~CInputStream() = default;
    /// The next unread byte when the stream reads memory that stays valid
    /// while the caller uses it, else null (the base).
    virtual const std::uint8_t* getDataPointer();
    /// Moves past count bytes (≤ 0: nothing). The base reads and discards.
    virtual CError* skip(std::int32_t count);
    /// Delivers exactly count (≥ 0) bytes or fails.
    virtual CError* read(void* buffer, std::int32_t count) = 0;
    /// Reads up to count bytes and sets count to the number delivered, 0 at
    /// the end. The base reads the full count.
    virtual CError* readStreamed(void* buffer, std::int32_t& count);

    CError* readBool(bool& value);
    CError* readInt8(std::int8_t& value) { return read(&value, 1); }
    CError* readUInt8(std::uint8_t& value) { return read(&value, 1); }
    CError* readInt16(std::int16_t& value) { return read(&value, 2); }
    CError* readUInt16(std::uint16_t& value) { return read(&value, 2); }
    CError* readInt32(std::int32_t& value) { return read(&value, 4); }
    CError* readUInt32(std::uint32_t& value) { return read(&value, 4); }
    CError* readInt64(std::int64_t& value) { return read(&value, 8); }
    CError* readUInt64(std::uint64_t& value) { return read(&value, 8); }
    CError* readFloat(float& value) { return read(&value, 4); }
    CError* readDouble(double& value);

    /// Reads a stream string; a failed read leaves the string empty.
    CError* readString(CTextString& text);
    /// Reads a u32 count and that many bytes into the buffer. Counts of 2^31
    /// and more, and counts beyond what a positioned stream still holds, are
    /// refused before anything is allocated.
    CError* readByteBlock(CByteArray& bytes);
    /// Reads a u32 count and skips that many bytes.
    CError* skipByteBlock();

    /// Reads one zlib block (id, size, Adler-32 of the size, zlib stream);
    /// on success bytes holds exactly the unpacked bytes. A positioned stream
    /// is left right after the block.
    CError* readCompressedData(CByteArray& bytes, std::uint32_t expectedId);
    /// Reads one LZF block (id, unpacked, packed, Adler-32 of both, data);
    /// the stream is left right after the block.
    CError* readCompressedDataLZF(CByteArray& bytes, std::uint32_t expectedId);

    /// Bytes left when the stream is positioned and knows its size.
    virtual bool bytesLeft(std::uint64_t& left);

    /// Reads count bytes into bytes, growing the buffer as the data arrives
    /// when the stream cannot tell how much it holds.
    CError* readIntoArray(CByteArray& bytes, std::uint32_t count);
};

/// A four-character identifier as the little-endian integer of its bytes.
constexpr std::uint32_t fourCC(const char (&id)[5])
{
    return std::uint32_t(std::uint8_t(id[0])) | std::uint32_t(std::uint8_t(id[1])) << 8 |
           std::uint32_t(std::uint8_t(id[2])) << 16 | std::uint32_t(std::uint8_t(id[3])) << 24;
}

} // namespace nrv
