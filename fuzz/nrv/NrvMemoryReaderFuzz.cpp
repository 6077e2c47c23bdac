// The memory reader under a program of operations taken from the input:
// every call must keep 0 ≤ position ≤ size and never touch bytes outside.
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t split = data[0] % (size - 1) + 1;
    // The block is a copy of its own exact size, so ASan sees any over-read.
    std::vector<std::uint8_t> block(data + split, data + size);
    nrv::CMemoryReaderStatic reader(block.data(), std::int32_t(block.size()));
    std::uint8_t out[512];
    for (std::size_t i = 1; i + 4 < split; i += 5) {
        std::int32_t arg;
        std::memcpy(&arg, data + i + 1, 4);
        nrv::CError* error = nullptr;
        switch (data[i] % 6) {
        case 0: {
            // Counts above the scratch size are passed only where they must fail.
            const std::int32_t count = (arg > 512 && arg <= reader.size()) ? 512 : arg;
            error = reader.read(out, count);
            if (count > 512 || count < 0)
                nrvfuzz::require(error != nullptr);
            break;
        }
        case 1: error = reader.skip(arg); break;
        case 2: {
            std::int32_t count = arg > 512 ? 512 : arg;
            error = reader.readStreamed(out, count);
            nrvfuzz::require(count >= 0 && count <= 512);
            break;
        }
        case 3: error = reader.setPosition(std::uint64_t(std::int64_t(arg))); break;
        case 4: error = reader.setPosition(std::uint64_t(arg) << 32 | data[i]); break;
        default: {
            const std::uint8_t* p = reader.getDataPointer();
            if (p)
                nrvfuzz::require(p >= block.data() && p < block.data() + block.size());
            break;
        }
        }
        delete error;
        nrvfuzz::require(reader.position() >= 0 && reader.position() <= reader.size());
    }
    return 0;
}
