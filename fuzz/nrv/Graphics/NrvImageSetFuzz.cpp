// ".is" blocks: a set that reads is drawable, and writes a block that reads.
#include "GraphicsFuzz.h"
#include "ImageSetChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nrvfuzz::GraphicsInput input;
    if (!nrvfuzz::makeInput(data, size, input))
        return 0;
    nrv::CImageSet set;
    if (nrv::CError* error = set.read(*input.stream)) {
        delete error;
        nrvfuzz::requireDrawable(set);
        return 0;
    }
    nrvfuzz::requireDrawable(set);
    lmx::test::VectorWriter out;
    nrvfuzz::require(set.write(out) == nullptr);
    nrv::CMemoryReaderStatic again(out.bytes.data(), std::int32_t(out.bytes.size()));
    nrv::CImageSet back;
    nrvfuzz::require(back.read(again) == nullptr);
    return 0;
}
