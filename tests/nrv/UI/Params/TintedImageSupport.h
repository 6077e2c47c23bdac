#pragma once
// Pieces of the control tests that read drawn pixels back: image layers of
// one flat shape that take the colour they are drawn in, a palette of flat
// colours, and a view drawn alone into the first sector of the memory back
// end.
#include "Graphics/CColor.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "Graphics/CPalette.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Views/CView.h"
#include "UI/Render/CViewPass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tinttest {

/// A layer of width × height (at most 31 wide) whose every pixel is the full
/// tone of the colour it is drawn in, on colour slot 0.
struct TintBlockImage {
    TintBlockImage(nrv::CImageSet& set, std::uint32_t k, std::int32_t width, std::int32_t height)
    {
        // A u32 offset per row after two bytes, then each row as one opaque
        // run without stored pixels: one byte per pixel means "the colour".
        const std::int32_t start = 2 + 4 * height;
        bytes.assign(std::size_t(start + height), 0);
        for (std::int32_t y = 0; y < height; ++y) {
            const std::int32_t offset = start + y;
            std::memcpy(&bytes[std::size_t(2 + 4 * y)], &offset, 4);
            bytes[std::size_t(offset)] = std::uint8_t((width << 3) | 2);
        }
        nrv::CImageLayer& layer = set.createImage(k).addLayer();
        layer.data.width = width;
        layer.data.height = height;
        layer.data.bytesPerPixel = 1;
        layer.data.textureIndex = -1;
        layer.data.setPixels(bytes.data(), std::uint32_t(bytes.size()));
    }
    std::vector<std::uint8_t> bytes;
};

using Rgb = std::array<int, 3>;

/// Flat colours by palette key.
struct FlatPalette {
    FlatPalette(std::initializer_list<std::pair<const char*, Rgb>> colours)
    {
        for (const auto& [name, rgb] : colours)
            nrv::buildLinearRamp(palette.obtainColor(nrv::CTextString(name)), rgb[0], rgb[1], rgb[2]);
    }
    nrv::CPalette palette;
};

/// The view drawn alone over black into the 256 × 128 sector that holds
/// the window point (x, y).
struct Drawn {
    Drawn(nrv::CView& view, double x, double y)
    {
        EXPECT_EQ(bitmap.resize(256, 128), nullptr);
        std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 128);
        nrv::CSectorDrawContext context;
        context.target = &bitmap;
        context.sectorColumn = std::int32_t(x) / 256;
        context.sectorRow = std::int32_t(y) / 128;
        context.sectorX = x0 = 256 * context.sectorColumn;
        context.sectorY = y0 = 128 * context.sectorRow;
        context.clipRect = {0, 0, 256, 128};
        nrv::prepareForPass(view.render(), ++pass);
        nrv::renderSector(view.render(), context);
    }
    /// Red, green, blue at a window pixel; black outside the sector.
    Rgb at(double x, double y) const
    {
        const std::int32_t px = std::int32_t(x) - x0, py = std::int32_t(y) - y0;
        EXPECT_TRUE(px >= 0 && px < 256 && py >= 0 && py < 128) << x << "," << y;
        if (px < 0 || px >= 256 || py < 0 || py >= 128)
            return {-1, -1, -1};
        const std::uint8_t* p = bitmap.pixelAt(px, py);
        return {p[2], p[1], p[0]};
    }
    nrv::CLinearBitmap bitmap;
    std::int32_t x0 = 0, y0 = 0;
    static inline std::int32_t pass = 0;
};

} // namespace tinttest
