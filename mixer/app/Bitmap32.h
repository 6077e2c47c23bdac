#pragma once
// A 32-bit bitmap: ARGB pixels (0xAARRGGBB, the layout of QImage's ARGB32 and
// of FreeImage's 32-bit images on little-endian machines), rows from top to
// bottom without gaps. The images of the icon loader pass through it.
#include <cstdint>
#include <vector>

namespace lanternmix {

struct TBitmap32 {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Bits;

    void SetSize(int W, int H) {
        Width = W > 0 ? W : 0;
        Height = H > 0 ? H : 0;
        Bits.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0u);
    }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t Pixel(int X, int Y) const { return Bits[static_cast<std::size_t>(Y) * Width + X]; }
};

}  // namespace lanternmix
