// readCompressedDataLZF over embedded memory (in-place path), plain memory
// and a pipe-like stream; byte 0 also selects head-check repair.
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>
#include <zlib.h>

// Byte 0 is the mode and the rest is the block, decoded up to eight times from one of three
// streams until an error ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> block(data + 1, data + size);
    // The check covers bytes 4 to 11 and is stored in bytes 12 to 15, hence the minimum of 16.
    if ((mode & 1) && block.size() >= 16) {
        const std::uint32_t check = std::uint32_t(adler32(adler32(0, Z_NULL, 0), block.data() + 4, 8));
        std::memcpy(block.data() + 12, &check, 4);
    }
    nrv::CMemoryReaderStatic embedded(block.data(), std::int32_t(block.size()));
    nrv::CMemoryReader memory(block.data(), std::int32_t(block.size()));
    nrvfuzz::PipeStream pipe(block.data(), block.size(), 7);
    nrv::CInputStream* streams[3] = {&embedded, &memory, &pipe};
    // Mode 3 repairs the check and, as 3 >> 1 is 1, picks the plain memory reader.
    nrv::CInputStream& stream = *streams[(mode >> 1) % 3];
    for (int i = 0; i < 8; ++i) {
        std::uint32_t id = 0;
        if (block.size() >= 4)
            std::memcpy(&id, block.data(), 4);
        nrv::CByteArray bytes;
        nrv::CError* error = stream.readCompressedDataLZF(bytes, id);
        if (error) {
            delete error;
            break;
        }
        // The limit uses the whole block: 100 bytes allow at most 8800 per read.
        nrvfuzz::require(bytes.size() <= 88 * block.size());
    }
    return 0;
}
