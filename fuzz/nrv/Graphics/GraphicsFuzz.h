#pragma once
// Shared set-up of the graphics fuzz targets: byte 0 picks the stream (lent
// memory as an embedded resource, copied memory as a file, a pipe of unknown
// length) and whether LZF heads get their Adler-32 repaired; the rest is
// the block.
#include "Core/CMemoryReader.h"
#include "FuzzStreams.h"

#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

namespace nrvfuzz {

struct GraphicsInput {
    std::vector<std::uint8_t> block;
    std::unique_ptr<nrv::CInputStream> stream;
};

/// Repairs the Adler-32 of every plausible LZF head (four zero ID bytes,
/// then two sizes), so the fuzzer reaches the pages behind it.
inline void repairLzfHeads(std::vector<std::uint8_t>& block)
{
    for (std::size_t at = 0; at + 16 <= block.size(); ++at) {
        if (block[at] || block[at + 1] || block[at + 2] || block[at + 3])
            continue;
        const auto check = std::uint32_t(adler32(adler32(0, Z_NULL, 0), block.data() + at + 4, 8));
        std::memcpy(block.data() + at + 12, &check, 4);
        at += 15;
    }
}

inline bool makeInput(const std::uint8_t* data, std::size_t size, GraphicsInput& input)
{
    if (size < 1)
        return false;
    const std::uint8_t mode = data[0];
    input.block.assign(data + 1, data + size);
    if (mode & 4)
        repairLzfHeads(input.block);
    const auto* bytes = input.block.data();
    const auto count = std::int32_t(input.block.size());
    switch (mode & 3) {
    case 0:
        input.stream = std::make_unique<nrv::CMemoryReaderStatic>(bytes, count);
        break;
    case 1:
        input.stream = std::make_unique<nrv::CMemoryReader>(bytes, count);
        break;
    default:
        input.stream = std::make_unique<PipeStream>(bytes, input.block.size(), 5);
        break;
    }
    return true;
}

} // namespace nrvfuzz
