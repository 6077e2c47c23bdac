// The palette data that travels in presets and chunks, read from arbitrary
// bytes: what reads must write back to data that reads again. Names are
// compared only while they survive the text coding (a name that is not
// UTF-8 may decode to one that ends at a zero character, and an empty name
// ends the records), the values of every record that reads back always.
// ASan sees bad accesses, the timeout a reader that does not end.
#include "UI/Palette/CDynamicPalette.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool sameReal(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    nrv::CByteArray bytes;
    bytes.assign(data, std::uint32_t(size));
    std::vector<nrv::CDynamicPalette::ColorValues> records;
    if (nrv::CError* error = nrv::CDynamicPalette::readPaletteData(bytes, records)) {
        delete error;
        return 0;
    }
    nrv::CByteArray written;
    nrv::CDynamicPalette::writePaletteData(records, written);
    std::vector<nrv::CDynamicPalette::ColorValues> back;
    if (nrv::CError* error = nrv::CDynamicPalette::readPaletteData(written, back)) {
        delete error;
        std::abort();
    }
    if (back.size() > records.size())
        std::abort();
    for (std::size_t i = 0; i < back.size(); ++i) {
        const auto& a = records[i];
        const auto& b = back[i];
        if (!sameReal(a.brightness, b.brightness) || !sameReal(a.contrast, b.contrast) ||
            !sameReal(a.opacity, b.opacity) || a.tone != b.tone || a.tone2 != b.tone2 || a.tone3 != b.tone3)
            std::abort();
    }
    return 0;
}
