#pragma once
// The character codes every nrv font carries: printable ASCII, the Latin-1
// letters and signs the editors use, and a few Latin Extended, Greek and
// mathematical characters. 189 codes; the highest, 8710, sets the font's
// image array to 8711 slots.
#include <cstdint>
#include <vector>

namespace nrvgfx {

inline std::vector<std::uint32_t> fontGlyphCodes()
{
    std::vector<std::uint32_t> codes;
    auto range = [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t c = first; c <= last; ++c)
            codes.push_back(c);
    };
    range(32, 126);
    for (std::uint32_t c : {161u, 170u, 181u, 183u, 186u})
        codes.push_back(c);
    range(191, 214);
    range(216, 246);
    range(248, 255);
    for (std::uint32_t c : {305u, 321u, 322u, 338u, 339u, 352u, 353u, 376u, 381u, 382u, 402u, 731u, 915u,
                            920u, 931u, 934u, 937u, 945u, 948u, 949u, 956u, 960u, 963u, 964u, 966u, 8710u})
        codes.push_back(c);
    return codes;
}

constexpr std::size_t kFontGlyphCount = 189;
constexpr std::uint32_t kFontSlotCount = 8711;

} // namespace nrvgfx
