#pragma once
// A writable byte stream with the value conventions of CInputStream.
// One thread at a time.
#include "Core/CError.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class COutputStream : public CCheckedObject {
public:
    virtual ~COutputStream() = default;
    /// Writes count (≥ 0) bytes or fails.
    virtual CError* write(const void* buffer, std::int32_t count) = 0;

    CError* writeBool(bool value);
    CError* writeInt8(std::int8_t value) { return write(&value, 1); }
    CError* writeUInt8(std::uint8_t value) { return write(&value, 1); }
    CError* writeInt16(std::int16_t value) { return write(&value, 2); }
    CError* writeUInt16(std::uint16_t value) { return write(&value, 2); }
    CError* writeInt32(std::int32_t value) { return write(&value, 4); }
    CError* writeUInt32(std::uint32_t value) { return write(&value, 4); }
    CError* writeInt64(std::int64_t value) { return write(&value, 8); }
    CError* writeUInt64(std::uint64_t value) { return write(&value, 8); }
    CError* writeFloat(float value) { return write(&value, 4); }
    CError* writeDouble(double value) { return write(&value, 8); }

    /// A u32 byte count and the UTF-8 of the characters up to the first zero:
    /// 8-bit strings are Latin-1; 16-bit surrogate halves are dropped.
    CError* writeString(const CTextString& text);
    /// UTF-8 of zero-terminated text without a count, then a 0 byte with terminator.
    CError* writeUTF8(const char* text, bool terminator);
    CError* writeUTF8(const char16_t* text, bool terminator);
    /// A u32 count and the bytes.
    CError* writeByteBlock(const void* bytes, std::int32_t count);

    /// One zlib block: id, u32 size, Adler-32 of the size bytes, zlib stream (level 6).
    CError* writeCompressedData(const CByteArray& bytes, std::uint32_t id);
    /// One LZF block: id, unpacked size, packed size, Adler-32 of both, data.
    CError* writeCompressedDataLZF(const CByteArray& bytes, std::uint32_t id);
};

} // namespace nrv
