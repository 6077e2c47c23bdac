// Colour streams: a colour read from any stream writes back the bytes read.
#include "GraphicsFuzz.h"
#include "NrvVectorWriter.h"
#include "Graphics/CColor.h"

// Colours are read back to back from one stream until a read fails or three have passed, and each
// is written out and compared with its source bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nrvfuzz::GraphicsInput input;
    if (!nrvfuzz::makeInput(data, size, input))
        return 0;
    nrv::CColor color;
    for (int i = 0; i < 3; ++i) {
        if (nrv::CError* error = color.read(*input.stream)) {
            delete error;
            break;
        }
        lmx::test::VectorWriter out;
        nrvfuzz::require(color.write(out) == nullptr);
        nrvfuzz::require(out.bytes.size() == std::size_t(nrv::CColor::kStreamBytes));
        // Colours lie end to end, so the third (i = 2) is compared from offset 2 * kStreamBytes.
        const std::size_t at = std::size_t(i) * out.bytes.size();
        nrvfuzz::require(std::memcmp(out.bytes.data(), input.block.data() + at, out.bytes.size()) == 0);
    }
    return 0;
}
