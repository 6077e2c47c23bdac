// readByteBlock and skipByteBlock over memory and over a pipe-like stream:
// lying counts must fail without huge allocations.
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader memory(copy.data(), std::int32_t(copy.size()));
    nrvfuzz::PipeStream pipe(copy.data(), copy.size(), 4096);
    for (nrv::CInputStream* stream : {static_cast<nrv::CInputStream*>(&memory), static_cast<nrv::CInputStream*>(&pipe)}) {
        for (int i = 0; i < 64; ++i) {
            nrv::CError* error;
            if (i % 3 == 2) {
                error = stream->skipByteBlock();
            } else {
                nrv::CByteArray bytes;
                error = stream->readByteBlock(bytes);
                if (!error)
                    nrvfuzz::require(bytes.size() <= size);
                // A failed read may have grown the buffer only with real data.
                nrvfuzz::require(bytes.capacity() <= 2 * size + (1u << 20) + 48);
            }
            if (error) {
                delete error;
                break;
            }
        }
    }
    return 0;
}
