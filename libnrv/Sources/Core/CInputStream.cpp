#include "Core/CInputStream.h"

#include <cstring>

#include "Core/CPosStream.h"
#include "Core/NumberText.h"
#include "Core/UTF8.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CInputStream";
constexpr std::int32_t kSkipScratch = 32768;
// Below this a count is trusted and read in one piece even on a stream that
// cannot tell its size; above it the buffer grows with the data that arrives.
constexpr std::uint32_t kTrustedBlock = 1u << 20;
} // namespace

const std::uint8_t* CInputStream::getDataPointer()
{
    return nullptr;
}

CError* CInputStream::skip(std::int32_t count)
{
    if (count <= 0)
        return nullptr;
    std::uint8_t small[48];
    const std::int32_t scratchSize = count < kSkipScratch ? count : kSkipScratch;
    std::uint8_t* scratch = scratchSize <= 48 ? small : static_cast<std::uint8_t*>(memAlloc(std::size_t(scratchSize)));
    CError* error = nullptr;
    while (count > 0 && !error) {
        const std::int32_t piece = count < scratchSize ? count : scratchSize;
        error = read(scratch, piece);
        count -= piece;
    }
    if (scratch != small)
        memFree(scratch);
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

CError* CInputStream::readStreamed(void* buffer, std::int32_t& count)
{
    // The stream's own read, its error handed on as it is: this default is
    // that read under another name, not a step of its own in the error's trace.
    return read(buffer, count);
}

CError* CInputStream::readBool(bool& value)
{
    std::uint8_t byte = 0;
    NRV_RETURN_IF_ERROR(read(&byte, 1));
    value = byte != 0;
    return nullptr;
}

CError* CInputStream::readDouble(double& value)
{
    NRV_RETURN_IF_ERROR(read(&value, 8));
    return nullptr;
}

bool CInputStream::bytesLeft(std::uint64_t& left)
{
    auto* positioned = dynamic_cast<CPosStream*>(this);
    if (!positioned)
        return false;
    std::uint64_t position = 0, size = 0;
    if (discardError(positioned->getPosition(position)) || discardError(positioned->getSize(size)))
        return false;
    left = position <= size ? size - position : 0;
    return true;
}

CError* CInputStream::readIntoArray(CByteArray& bytes, std::uint32_t count)
{
    std::uint64_t left = 0;
    if (count <= kTrustedBlock || bytesLeft(left)) {
        bytes.initCapacity(count);
        NRV_RETURN_IF_ERROR(read(bytes.data(), std::int32_t(count)));
        return nullptr;
    }
    // A stream of unknown length: a false count costs at most twice the
    // bytes that really arrive before the read fails.
    bytes.initCapacity(0);
    std::uint32_t done = 0;
    while (done < count) {
        std::uint32_t piece = done < kTrustedBlock ? kTrustedBlock : done;
        if (piece > count - done)
            piece = count - done;
        bytes.setSize(done + piece);
        NRV_RETURN_IF_ERROR(read(bytes.data() + done, std::int32_t(piece)));
        done += piece;
    }
    return nullptr;
}

CError* CInputStream::readString(CTextString& text)
{
    const bool wide = text.isWide();
    text.freeBuffer();
    if (wide)
        text.widen();
    std::int32_t count = 0;
    NRV_RETURN_IF_ERROR(read(&count, 4));
    if (count > kMaxStringBytes)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readString_StringDataTooLong String length %1 too long in readString().",
                             formatInt(count));
    if (count <= 0)
        return nullptr;
    std::uint8_t small[48];
    std::uint8_t* bytes = count <= 48 ? small : static_cast<std::uint8_t*>(memAlloc(std::size_t(count)));
    if (CError* error = read(bytes, count)) {
        if (bytes != small)
            memFree(bytes);
        return NRV_PASS_ERROR(error);
    }
    const std::uint8_t* cursor = bytes;
    std::int32_t remaining = count;
    text.reserve(std::uint32_t(count));
    if (!wide) {
        // The ASCII head (names of definitions and presets are ASCII
        // throughout) is its own 8-bit text: copied at once, as the loop
        // below would append it character by character.
        std::int32_t ascii = 0;
        while (ascii < count && bytes[ascii] != 0 && bytes[ascii] < 0x80)
            ++ascii;
        text.resize(std::uint32_t(ascii), true);
        std::memcpy(text.narrowChars(), bytes, std::size_t(ascii));
        cursor += ascii;
        remaining -= ascii;
    }
    for (;;) {
        const std::uint32_t code = decodeUTF8Char(cursor, remaining);
        if (code == 0)
            break;
        appendDecodedChar(text, code);
    }
    if (bytes != small)
        memFree(bytes);
    return nullptr;
}

CError* CInputStream::readByteBlock(CByteArray& bytes)
{
    std::uint32_t count = 0;
    NRV_RETURN_IF_ERROR(read(&count, 4));
    if (count >= 0x80000000u)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readByteBlock_InvalidCount Invalid byte block length %1 in readByteBlock().",
                             CTextString::fromInteger(count, 0, 10));
    std::uint64_t left = 0;
    if (bytesLeft(left) && count > left)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readByteBlock_BeyondEnd Byte block length %1 exceeds the %2 bytes left in the stream.",
                             CTextString::fromInteger(count, 0, 10),
                             CTextString::fromInteger(std::int64_t(left), 0, 10));
    NRV_RETURN_IF_ERROR(readIntoArray(bytes, count));
    return nullptr;
}

CError* CInputStream::skipByteBlock()
{
    std::uint32_t count = 0;
    NRV_RETURN_IF_ERROR(read(&count, 4));
    if (count >= 0x80000000u)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_skipByteBlock_InvalidCount Invalid byte block length %1 in skipByteBlock().",
                             CTextString::fromInteger(count, 0, 10));
    NRV_RETURN_IF_ERROR(skip(std::int32_t(count)));
    return nullptr;
}

} // namespace nrv
