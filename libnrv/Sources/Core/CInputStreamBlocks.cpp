// Compressed data blocks, reading side (zlib and LZF variants).
#include "Core/CDebugLog.h"
#include "Core/CInputStream.h"
#include "Core/CInputZipStream.h"
#include "Core/CPosStream.h"
#include "Core/NumberText.h"

#include <cstring>
#include <lzf.h>
#include <zlib.h>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Core/CInputStream";
// The buffer of a block grows with the inflated data from this size on, so a
// size field that lies costs at most twice the data really present.
constexpr std::uint32_t kFirstPiece = 1u << 20;
// One LZF back reference of 3 bytes expands to at most 264 bytes.
constexpr std::int64_t kLzfMaxRatio = 88;

std::int32_t asSigned(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

std::uint32_t adler(const void* bytes, unsigned count)
{
    return std::uint32_t(adler32(adler32(0L, Z_NULL, 0), static_cast<const Bytef*>(bytes), count));
}

void closeQuietly(CInputZipStream& zip)
{
    if (CError* error = zip.close()) {
        logError(error);
        delete error;
    }
}

} // namespace

CError* CInputStream::readCompressedData(CByteArray& bytes, std::uint32_t expectedId)
{
    std::uint32_t id = 0;
    NRV_RETURN_IF_ERROR(read(&id, 4));
    if (id != expectedId)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedData_InvalidData Invalid ID encountered when reading compressed data (expected %1, read %2).",
                             formatInt(asSigned(expectedId)), formatInt(asSigned(id)));
    std::uint8_t sizeBytes[4];
    std::uint32_t stored = 0;
    NRV_RETURN_IF_ERROR(read(sizeBytes, 4));
    NRV_RETURN_IF_ERROR(read(&stored, 4));
    const std::uint32_t computed = adler(sizeBytes, 4);
    if (computed != stored)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedData_HeadCRC Invalid CRC encountered when reading compressed data (expected %1, read %2).",
                             formatInt(asSigned(stored)), formatInt(asSigned(computed)));
    std::int32_t size = 0;
    std::memcpy(&size, sizeBytes, 4);
    if (size < 0)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedData_InvalidSize Invalid unpacked size %1 in compressed data.",
                             formatInt(size));

    auto* positioned = dynamic_cast<CPosStream*>(this);
    std::uint64_t dataStart = 0;
    if (positioned && discardError(positioned->getPosition(dataStart)))
        positioned = nullptr;

    bytes.initCapacity(0);
    CInputZipStream zip;
    if (size == 0) {
        // Nothing to inflate. On a positioned stream the (empty) zlib stream
        // is still stepped over so that the next item can be read; when it
        // cannot be, the position goes back to the data and the block stays
        // empty.
        if (!positioned)
            return nullptr;
        CError* error = zip.open(*this);
        if (!error)
            error = zip.finish();
        if (!error) {
            std::uint64_t position = 0;
            error = positioned->getPosition(position);
            if (!error)
                error = positioned->setPosition(position - zip.unusedInput());
        }
        closeQuietly(zip);
        if (error) {
            delete error;
            NRV_RETURN_IF_ERROR(positioned->setPosition(dataStart));
        }
        return nullptr;
    }

    CError* error = zip.open(*this);
    std::uint32_t done = 0;
    const std::uint32_t total = std::uint32_t(size);
    while (!error && done < total) {
        std::uint32_t target = done == 0 ? kFirstPiece : 2 * done;
        if (target > total || target < done)
            target = total;
        bytes.setSize(target);
        error = zip.read(bytes.data() + done, std::int32_t(target - done));
        done = target;
    }
    // Inflating to the end checks the data's own Adler-32 trailer and finds
    // where the block ends, so a positioned stream can be put right behind it.
    if (!error)
        error = zip.finish();
    if (!error && positioned) {
        std::uint64_t position = 0;
        error = positioned->getPosition(position);
        if (!error)
            error = positioned->setPosition(position - zip.unusedInput());
    }
    if (error) {
        closeQuietly(zip);
        return NRV_PASS_ERROR(error);
    }
    NRV_RETURN_IF_ERROR(zip.close());
    return nullptr;
}

CError* CInputStream::readCompressedDataLZF(CByteArray& bytes, std::uint32_t expectedId)
{
    std::uint32_t id = 0;
    NRV_RETURN_IF_ERROR(read(&id, 4));
    if (id != expectedId)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedDataLZF_InvalidData Invalid ID encountered when reading compressed data (expected %1, read %2).",
                             formatInt(asSigned(expectedId)), formatInt(asSigned(id)));
    std::uint8_t sizeBytes[8];
    std::uint32_t stored = 0;
    NRV_RETURN_IF_ERROR(read(sizeBytes, 8));
    NRV_RETURN_IF_ERROR(read(&stored, 4));
    const std::uint32_t computed = adler(sizeBytes, 8);
    if (computed != stored)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedDataLZF_HeadCRC Invalid CRC encountered when reading compressed data (expected %1, read %2).",
                             formatInt(asSigned(stored)), formatInt(asSigned(computed)));
    std::int32_t unpacked = 0, packed = 0;
    std::memcpy(&unpacked, sizeBytes, 4);
    std::memcpy(&packed, sizeBytes + 4, 4);
    if (unpacked < 0 || packed < 0 || (unpacked > 0 && packed == 0) ||
        std::int64_t(unpacked) > std::int64_t(packed) * kLzfMaxRatio)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedDataLZF_InvalidSize Invalid sizes in compressed data (unpacked %1, packed %2).",
                             formatInt(unpacked), formatInt(packed));
    std::uint64_t left = 0;
    const bool knowsLeft = bytesLeft(left);
    if (knowsLeft && std::uint64_t(packed) > left)
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedDataLZF_BeyondEnd Compressed data of %1 bytes exceeds the %2 bytes left in the stream.",
                             formatInt(packed), CTextString::fromInteger(std::int64_t(left), 0, 10));

    unsigned result = 0;
    const std::uint8_t* where = knowsLeft ? getDataPointer() : nullptr;
    if (where) {
        // Embedded memory: decompress where the bytes lie, then step over them.
        bytes.initCapacity(std::uint32_t(unpacked));
        if (unpacked > 0)
            result = lzf_decompress(where, unsigned(packed), bytes.data(), unsigned(unpacked));
        NRV_RETURN_IF_ERROR(skip(packed));
    } else {
        // The packed bytes are read first: on a stream of unknown length the
        // unpacked buffer is sized only once they have really arrived, so
        // the ratio check bounds it by the data present.
        CByteArray data;
        NRV_RETURN_IF_ERROR(readIntoArray(data, std::uint32_t(packed)));
        bytes.initCapacity(std::uint32_t(unpacked));
        if (unpacked > 0)
            result = lzf_decompress(data.data(), unsigned(packed), bytes.data(), unsigned(unpacked));
    }
    if (result != unsigned(unpacked))
        return NRV_NEW_ERROR("@nrvstr_CInputStream_readCompressedDataLZF_Corrupt Corrupt compressed data (unpacked %1 of %2 bytes).",
                             CTextString::fromInteger(result, 0, 10), formatInt(unpacked));
    return nullptr;
}

} // namespace nrv
