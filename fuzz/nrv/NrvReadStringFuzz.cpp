// readString over memory and over a pipe-like stream.
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>

// Both streams start on the same bytes, and each is read up to 64 times or until its first error,
// which ends that stream only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader memory(copy.data(), std::int32_t(copy.size()));
    nrvfuzz::PipeStream pipe(copy.data(), copy.size(), size ? data[0] % 17 + 1 : 1);
    for (nrv::CInputStream* stream : {static_cast<nrv::CInputStream*>(&memory), static_cast<nrv::CInputStream*>(&pipe)}) {
        for (int i = 0; i < 64; ++i) {
            // A fresh string each pass means the emptiness check on failure sees only what that
            // call left behind.
            nrv::CTextString text;
            nrv::CError* error = stream->readString(text);
            if (error) {
                nrvfuzz::require(text.empty());
                delete error;
                break;
            }
            nrvfuzz::require(text.length() <= 61440);
            (void)text.toUtf8();
        }
    }
    return 0;
}
