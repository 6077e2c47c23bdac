#pragma once
// A bitmap font: an image set whose image k is the glyph of code point k
// (first layer: one byte of coverage per pixel, advance in stored pixels),
// plus four metrics in display units. Block: u32 version (1; any other
// version reads nothing), an image-set block, then ascent, descent, a third
// metric and height as doubles.
#include "Graphics/CImageSet.h"

namespace nrv {

class CFont : public CImageSet {
public:
    static constexpr std::uint32_t kTypeId = 0x746E6F66; // "font"

    std::uint32_t getTypeId() const override { return kTypeId; }
    CError* read(CInputStream& stream) override;
    CError* write(COutputStream& stream) override;

    double ascent = 0.0;
    double descent = 0.0;
    double metric3 = 0.0;
    double height = 0.0;
};

} // namespace nrv
