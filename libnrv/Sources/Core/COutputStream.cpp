#include "Core/COutputStream.h"

#include "Core/CWriteSeqBuffer.h"
#include "Core/UTF8.h"

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Core/COutputStream";

// Encodes units through a 128-byte staging area that is handed to `flush`
// whenever the next sequence would not fit, and once at the end.
template <typename Flush>
CError* encodeUnits(std::uint32_t (*unitAt)(const void*, std::uint32_t), const void* chars, Flush flush)
{
    std::uint8_t staging[128];
    int used = 0;
    for (std::uint32_t i = 0;; ++i) {
        const std::uint32_t unit = unitAt(chars, i);
        if (unit == 0)
            break;
        std::uint8_t bytes[3];
        const int n = encodeUTF8Unit(unit, bytes);
        if (n == 0)
            continue;
        if (used + n > 128) {
            if (CError* error = flush(staging, used))
                return error;
            used = 0;
        }
        for (int k = 0; k < n; ++k)
            staging[used++] = bytes[k];
    }
    if (used)
        return flush(staging, used);
    return nullptr;
}

std::uint32_t narrowUnit(const void* chars, std::uint32_t i)
{
    return static_cast<const unsigned char*>(chars)[i];
}

std::uint32_t wideUnit(const void* chars, std::uint32_t i)
{
    return static_cast<const char16_t*>(chars)[i];
}

} // namespace

CError* COutputStream::writeBool(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    NRV_RETURN_IF_ERROR(write(&byte, 1));
    return nullptr;
}

CError* COutputStream::writeString(const CTextString& text)
{
    CWriteSeqBuffer buffer;
    auto toBuffer = [&](const std::uint8_t* bytes, int count) -> CError* { return buffer.write(bytes, count); };
    if (text.isWide())
        encodeUnits(wideUnit, text.wideChars(), toBuffer);
    else
        encodeUnits(narrowUnit, text.narrowChars(), toBuffer);
    NRV_RETURN_IF_ERROR(writeUInt32(buffer.getSize()));
    NRV_RETURN_IF_ERROR(buffer.writeTo(*this));
    return nullptr;
}

CError* COutputStream::writeUTF8(const char* text, bool terminator)
{
    auto toStream = [&](const std::uint8_t* bytes, int count) -> CError* { return write(bytes, count); };
    NRV_RETURN_IF_ERROR(encodeUnits(narrowUnit, text ? text : "", toStream));
    if (terminator)
        NRV_RETURN_IF_ERROR(writeUInt8(0));
    return nullptr;
}

CError* COutputStream::writeUTF8(const char16_t* text, bool terminator)
{
    auto toStream = [&](const std::uint8_t* bytes, int count) -> CError* { return write(bytes, count); };
    NRV_RETURN_IF_ERROR(encodeUnits(wideUnit, text ? text : u"", toStream));
    if (terminator)
        NRV_RETURN_IF_ERROR(writeUInt8(0));
    return nullptr;
}

CError* COutputStream::writeByteBlock(const void* bytes, std::int32_t count)
{
    if (count < 0)
        count = 0;
    NRV_RETURN_IF_ERROR(writeInt32(count));
    NRV_RETURN_IF_ERROR(write(bytes, count));
    return nullptr;
}

} // namespace nrv
