#pragma once
// A scope record (type 4): square blocks of reals, block i of side
// sizes[i] + 4, one after another in values; payload 32 + 8n + 4m bytes.
// blocks and sides are derived by buildBlocks and never carried.
#include "Audio/Viz/CAudioVizData.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CAudioVizDataVScope : public CAudioVizData {
public:
    CAudioVizDataVScope() : CAudioVizData(kScope) {}
    CError* write(COutputStream& stream) const override;
    /// Reads values and sizes, then buildBlocks without reset.
    CError* read(CInputStream& stream) override;
    /// Derives sides and blocks; with reset (any value but 0.0) values is
    /// reallocated to the total and zeroed. A block that values cannot hold
    /// (or a negative side) gets a null pointer, so no reader indexes past
    /// values.
    void buildBlocks(double reset);

    CSmallArray<double, 4> values;
    CSmallArray<std::int32_t, 4> sizes;
    CSmallArray<double*, 4> blocks;
    CSmallArray<std::int32_t, 4> sides;
};

} // namespace nrv
