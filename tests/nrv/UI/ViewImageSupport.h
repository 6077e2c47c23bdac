#pragma once
// Pieces of the view tests that draw images: a tag that sets the root
// area's window scale, and hand-made image layers of one flat colour.
#include "NrvTagRegistration.h"
#include "NrvTestSupport.h"
#include "Core/CObject.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace viewtest {

using namespace nrv;

/// Sets the root area's scale and image scale in its init, as the window renderer (the root
/// view's first child) does before the other children exist.
class ScaleSetter : public CObject {
public:
    static CObject* create() { return new ScaleSetter; }
    CError* init() override
    {
        if (CError* error = CObject::init())
            return error;
        if (auto* root = dynamic_cast<CView*>(getParent())) {
            const double scale = getAttrDouble(CTextString("scale"));
            root->area()->setScale(scale, 1.0);
            // The pair images are drawn at, as the window renderer writes it.
            root->area()->scalePair()[1] = scale;
        }
        return nullptr;
    }
};

inline void registerScaleSetter()
{
    static const std::string refused =
        nrvtest::registerTags({{"test:scale-setter", &ScaleSetter::create, &registerObjectClass}});
    ASSERT_EQ(refused, "");
}

/// A layer with its own run-coded block: rows of `width` opaque pixels
/// (blue 7, green 8, red 9 unless given), drawn one stored pixel per window pixel; the
/// pad widens the tiling step both ways.
struct OwnBlockImage {
    OwnBlockImage(CImageSet& set, std::uint32_t k, std::int32_t width, std::int32_t height, std::int32_t pad,
                  std::uint8_t blue = 7, std::uint8_t green = 8, std::uint8_t red = 9)
    {
        // Two bytes, a u32 offset per row, then each row as one run.
        const std::int32_t run = 1 + 3 * width, start = 2 + 4 * height;
        bytes.assign(std::size_t(start + run * height), 0);
        for (std::int32_t y = 0; y < height; ++y) {
            const std::int32_t offset = start + run * y;
            std::memcpy(&bytes[std::size_t(2 + 4 * y)], &offset, 4);
            bytes[std::size_t(offset)] = std::uint8_t((width << 3) | 2);
            for (std::int32_t x = 0; x < width; ++x) {
                bytes[std::size_t(offset + 1 + 3 * x)] = blue;
                bytes[std::size_t(offset + 2 + 3 * x)] = green;
                bytes[std::size_t(offset + 3 + 3 * x)] = red;
            }
        }
        CImageLayer& layer = set.createImage(k).addLayer();
        layer.data.width = width;
        layer.data.height = height;
        layer.data.padWidth = pad;
        layer.data.padHeight = pad;
        layer.data.bytesPerPixel = 4;
        layer.data.textureIndex = -1;
        layer.data.setPixels(bytes.data(), std::uint32_t(bytes.size()));
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace viewtest
