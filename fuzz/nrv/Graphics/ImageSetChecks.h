/*
 * Walks every layer of every image in a set and traps unless its texture page exists and its
 * rectangle keeps a margin inside that page.
 */
#pragma once
// What every image set that reads without error promises its drawing code.
#include "FuzzStreams.h"
#include "NrvVectorWriter.h"
#include "Graphics/CImageSet.h"

namespace nrvfuzz {

inline void requireDrawable(nrv::CImageSet& set)
{
    nrvfuzz::require(set.slotCount() <= nrv::CImageSet::kMaxImageNumber);
    for (std::uint32_t k = 0; k < set.slotCount(); ++k) {
        const nrv::CImage* image = set.image(k);
        if (!image)
            continue;
        for (std::uint32_t i = 0; i < image->layerCount(); ++i) {
            const nrv::CImageLayerData& data = image->layer(i).data;
            // A negative index means the layer has no page, so there is nothing to check.
            if (data.textureIndex < 0)
                continue;
            const nrv::CImageTextureItem* page = set.getTexture(data.textureIndex);
            nrvfuzz::require(page != nullptr);
            nrvfuzz::require(data.textureX >= 2 && data.textureY >= 2);
            // With the left margin of 2, a layer 10 wide at x 2 needs a page at least 15 wide.
            nrvfuzz::require(data.textureX + data.width + 3 <= page->width);
            nrvfuzz::require(data.textureY + data.height + 3 <= page->height);
        }
    }
}

} // namespace nrvfuzz
