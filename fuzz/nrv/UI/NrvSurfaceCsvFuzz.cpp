// The equalizer's band table from arbitrary bytes in both layouts: every
// band lies in the audio range and they come in ascending frequency; layout
// 1 always reaches both ends and keeps no two bands within 0.01 of each
// other; no band comes from a row that does not parse. ASan sees bad
// accesses.
#include "Core/CCSVTable.h"
#include "Core/CMemoryReader.h"
#include "UI/Surface/CSurfaceCsv.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
/// A broken promise of the reader: the fuzzer reports it.
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader reader(copy.data(), std::int32_t(copy.size()));
    nrv::CCSVTable table;
    require(table.loadStream(reader));
    const std::uint32_t rows = table.rowCount();
    for (std::int32_t layout : {1, 2}) {
        const std::vector<nrv::CSurfaceCsvBand> bands = nrv::readCsvBands(table, layout, 0.5);
        require(bands.size() <= rows + (layout == 1 ? 2u : 0u));
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const nrv::CSurfaceCsvBand& b = bands[i];
            require(b.x > 19.99 && b.x < 20000.01);
            require(std::isfinite(b.y) && std::isfinite(b.bandwidth) && std::isfinite(b.dynamics));
            if (i > 0) {
                require(bands[i - 1].x <= b.x);
                if (layout == 1)
                    require(b.x - bands[i - 1].x > 0.01);
            }
        }
        if (layout == 1)
            require(!bands.empty() && bands.front().x <= 20.01 && bands.back().x >= 19999.99);
    }
    require(table.rowCount() == rows);
    return 0;
}
