// Run-coded image layers drawn into a guarded bitmap: whatever the block's
// offsets, run heads and lengths, the drawing reads only the block (the
// sanitizers see any byte beyond it), writes only inside the clip, never
// writes byte 3, and the generic and AVX2 forms give the same pixels.
//
// Input: width, height (1 … 64), bytes per pixel (1 … 4), draw x and y
// (−32 … 95), clip x, y, width, height (0 … 95), opacity (0 … 255 / 255),
// scale code, then the layer's block.
#include "Graphics/CColor.h"
#include "Graphics/CImageLayer.h"
#include "UI/Render/CLinearBitmap.h"

#include <platform/os/SimdLevel.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kSide = 96;

void require(bool ok)
{
    if (!ok)
        std::abort();
}

std::vector<std::uint8_t> drawOnce(const nrv::CImageLayer& layer, std::int32_t x, std::int32_t y,
                                   const nrv::CBitmapArea& clip, const nrv::CColor& color, double opacity, double scale)
{
    nrv::CLinearBitmap bitmap;
    require(bitmap.resize(kSide, kSide) == nullptr);
    for (std::int32_t row = 0; row < kSide; ++row)
        for (std::int32_t column = 0; column < kSide; ++column) {
            std::uint8_t* p = bitmap.pixelAt(column, row);
            p[0] = std::uint8_t(column * 3);
            p[1] = std::uint8_t(row * 5);
            p[2] = std::uint8_t(column ^ row);
            p[3] = 0xa5;
        }
    std::vector<std::uint8_t> before(bitmap.pixels(), bitmap.pixels() + std::size_t(bitmap.stride()) * kSide);
    bitmap.drawLayer(layer, x, y, clip, color, opacity, false, scale);
    std::vector<std::uint8_t> after(bitmap.pixels(), bitmap.pixels() + std::size_t(bitmap.stride()) * kSide);
    for (std::int32_t row = 0; row < kSide; ++row)
        for (std::int32_t column = 0; column < kSide; ++column) {
            const std::size_t at = std::size_t(row) * std::size_t(bitmap.stride()) + std::size_t(column) * 4;
            require(after[at + 3] == 0xa5);
            const bool inside =
                column >= clip.x && column < clip.x + clip.width && row >= clip.y && row < clip.y + clip.height;
            if (!inside)
                require(std::memcmp(&after[at], &before[at], 4) == 0);
        }
    return after;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 10)
        return 0;
    nrv::CImageLayer layer(nullptr);
    layer.data.width = 1 + data[0] % 64;
    layer.data.height = 1 + data[1] % 64;
    layer.data.bytesPerPixel = 1 + data[2] % 4;
    layer.data.textureIndex = -1;
    const std::int32_t x = std::int32_t(data[3] % 128) - 32, y = std::int32_t(data[4] % 128) - 32;
    nrv::CBitmapArea clip{data[5] % kSide, data[6] % kSide, data[7] % kSide, data[8] % kSide};
    clip.width = std::min(clip.width, kSide - clip.x);
    clip.height = std::min(clip.height, kSide - clip.y);
    const double opacity = (data[9] & 0xf8) / 248.0;
    const double scale = (data[9] & 4) ? 2.0 : 1.0;
    // The block in its own buffer, so a read past its end is a sanitizer
    // report rather than a read of the next field.
    std::vector<std::uint8_t> block(data + 10, data + size);
    layer.data.setPixels(block.data(), std::uint32_t(block.size()));
    nrv::CColor color;
    nrv::buildLinearRamp(color, 250, 120, 30);
    color.opacity = (data[9] & 2) ? 0.5 : 1.0;

    platform::os::forceSimdLevel(platform::os::SimdLevel::Generic);
    const std::vector<std::uint8_t> generic = drawOnce(layer, x, y, clip, color, opacity, scale);
    platform::os::resetSimdLevel();
    if (platform::os::cpuSupportsAvx2Fma()) {
        platform::os::forceSimdLevel(platform::os::SimdLevel::Avx2Fma);
        require(drawOnce(layer, x, y, clip, color, opacity, scale) == generic);
        platform::os::resetSimdLevel();
    }
    return 0;
}
