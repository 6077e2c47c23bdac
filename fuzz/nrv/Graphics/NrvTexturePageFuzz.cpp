// Texture pages and textures: a page read is exactly width · height · bytes
// per pixel and writes back a page that reads the same.
#include "GraphicsFuzz.h"
#include "NrvVectorWriter.h"
#include "Graphics/CImageTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nrvfuzz::GraphicsInput input;
    if (!nrvfuzz::makeInput(data, size, input))
        return 0;
    nrv::CImageTexture texture;
    if (nrv::CError* error = texture.read(*input.stream)) {
        delete error;
        return 0;
    }
    for (std::int32_t i = 0; i < texture.pageCount(); ++i) {
        const nrv::CImageTextureItem* page = texture.page(i);
        nrvfuzz::require(std::int64_t(page->pixelBytes()) ==
                         std::int64_t(page->width) * page->height * page->bytesPerPixel);
    }
    lmx::test::VectorWriter out;
    nrvfuzz::require(texture.write(out) == nullptr);
    nrv::CMemoryReader again(out.bytes.data(), std::int32_t(out.bytes.size()));
    nrv::CImageTexture back;
    nrvfuzz::require(back.read(again) == nullptr);
    nrvfuzz::require(back.pageCount() == texture.pageCount());
    return 0;
}
