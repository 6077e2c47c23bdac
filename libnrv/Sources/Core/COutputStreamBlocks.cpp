// Compressed data blocks, writing side (zlib and LZF variants).
#include "Core/CDebugLog.h"
#include "Core/COutputStream.h"
#include "Core/COutputZipStream.h"
#include "Core/NumberText.h"

#include <lzf.h>
#include <zlib.h>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Core/COutputStream";

std::uint32_t adler(const void* bytes, unsigned count)
{
    return std::uint32_t(adler32(adler32(0L, Z_NULL, 0), static_cast<const Bytef*>(bytes), count));
}

} // namespace

CError* COutputStream::writeCompressedData(const CByteArray& bytes, std::uint32_t id)
{
    const std::int32_t size = std::int32_t(bytes.size());
    NRV_RETURN_IF_ERROR(writeUInt32(id));
    NRV_RETURN_IF_ERROR(writeInt32(size));
    NRV_RETURN_IF_ERROR(writeUInt32(adler(&size, 4)));
    COutputZipStream zip;
    CError* error = zip.open(*this, -1);
    if (!error)
        error = zip.write(bytes.data(), size);
    if (error) {
        if (CError* closing = zip.close()) {
            logError(closing);
            delete closing;
        }
        return NRV_PASS_ERROR(error);
    }
    NRV_RETURN_IF_ERROR(zip.close());
    return nullptr;
}

CError* COutputStream::writeCompressedDataLZF(const CByteArray& bytes, std::uint32_t id)
{
    NRV_RETURN_IF_ERROR(writeUInt32(id));
    const std::uint32_t size = bytes.size();
    // The area of the block format is size + size/32 + 1 bytes; liblzf asks
    // for a few bytes of headroom beyond that on tiny or incompressible
    // inputs, so a refusal there is retried with a larger area (the reader
    // accepts any packed size).
    std::uint32_t area = std::uint32_t((std::uint64_t(size) * 33) / 32 + 1);
    CByteArray packedBytes;
    packedBytes.initCapacity(area);
    unsigned packed = size ? lzf_compress(bytes.data(), size, packedBytes.data(), area) : 0;
    if (size && packed == 0) {
        area = size + size / 16 + 64;
        packedBytes.initCapacity(area);
        packed = lzf_compress(bytes.data(), size, packedBytes.data(), area);
    }
    if (size && packed == 0)
        return NRV_NEW_ERROR("@nrvstr_COutputStream_writeCompressedDataLZF_Compress LZF compression of %1 bytes failed.",
                             CTextString::fromInteger(size, 0, 10));
    std::int32_t sizes[2] = {std::int32_t(size), std::int32_t(packed)};
    NRV_RETURN_IF_ERROR(write(sizes, 8));
    NRV_RETURN_IF_ERROR(writeUInt32(adler(sizes, 8)));
    NRV_RETURN_IF_ERROR(write(packedBytes.data(), std::int32_t(packed)));
    return nullptr;
}

} // namespace nrv
