// ".fnt" blocks: a font that reads is drawable and writes a block that reads
// with the same metrics.
#include "GraphicsFuzz.h"
#include "ImageSetChecks.h"
#include "Graphics/CFont.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nrvfuzz::GraphicsInput input;
    if (!nrvfuzz::makeInput(data, size, input))
        return 0;
    nrv::CFont font;
    if (nrv::CError* error = font.read(*input.stream)) {
        delete error;
        nrvfuzz::requireDrawable(font);
        return 0;
    }
    nrvfuzz::requireDrawable(font);
    lmx::test::VectorWriter out;
    nrvfuzz::require(font.write(out) == nullptr);
    nrv::CMemoryReader again(out.bytes.data(), std::int32_t(out.bytes.size()));
    nrv::CFont back;
    nrvfuzz::require(back.read(again) == nullptr);
    nrvfuzz::require(std::memcmp(&back.ascent, &font.ascent, 8) == 0 &&
                     std::memcmp(&back.height, &font.height, 8) == 0);
    return 0;
}
