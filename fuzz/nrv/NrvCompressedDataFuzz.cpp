// readCompressedData (zlib blocks). Byte 0 selects the stream kind and
// whether the head check is repaired first, so the fuzzer reaches the
// inflating code behind the Adler-32 of the size.
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> block(data + 1, data + size);
    if ((mode & 1) && block.size() >= 12) {
        const std::uint32_t check = std::uint32_t(adler32(adler32(0, Z_NULL, 0), block.data() + 4, 4));
        std::memcpy(block.data() + 8, &check, 4);
    }
    nrv::CMemoryReader memory(block.data(), std::int32_t(block.size()));
    nrvfuzz::PipeStream pipe(block.data(), block.size(), (mode >> 1) % 64 + 1);
    nrv::CInputStream& stream = (mode & 0x80) ? static_cast<nrv::CInputStream&>(pipe) : memory;
    for (int i = 0; i < 8; ++i) {
        std::uint32_t id = 0;
        if (block.size() >= 4)
            std::memcpy(&id, block.data(), 4);
        nrv::CByteArray bytes;
        nrv::CError* error = stream.readCompressedData(bytes, (mode & 2) ? id : nrv::fourCC("abnk"));
        if (error) {
            delete error;
            break;
        }
        nrvfuzz::require(memory.position() <= memory.size());
    }
    return 0;
}
