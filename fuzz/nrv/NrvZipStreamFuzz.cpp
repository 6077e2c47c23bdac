// CInputZipStream over arbitrary bytes, read in pieces chosen by byte 0.
#include "Core/CInputZipStream.h"
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Ranges from 1 to 9436 (255 * 37 + 1), so the buffer is never empty.
    const std::int32_t piece = data[0] * 37 + 1;
    std::vector<std::uint8_t> stream(data + 1, data + size);
    // The source and its bytes are declared before the zip stream, so they are destroyed after it.
    nrv::CMemoryReader source(stream.data(), std::int32_t(stream.size()));
    nrv::CInputZipStream zip;
    if (nrv::CError* error = zip.open(source)) {
        delete error;
        return 0;
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(piece));
    // The cap ends the run even if reads keep succeeding.
    for (int i = 0; i < 4096; ++i) {
        nrv::CError* error = zip.read(out.data(), piece);
        if (error) {
            delete error;
            break;
        }
    }
    // Finish and then close run even after a failed read.
    if (nrv::CError* error = zip.finish())
        delete error;
    if (nrv::CError* error = zip.close())
        delete error;
    return 0;
}
