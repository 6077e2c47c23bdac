#pragma once
// Packs the areas of one texture group into as few and as small pages
// ("bins", at most 1024 × 1024 unless one area is larger) as a depth-first
// branch and bound finds within 15000 placement steps: at each step it picks
// an unplaced area (widest first), a free rectangle (lowest first) and one
// of two guillotine splits of the rest. It minimises the sum of the bins'
// areas and never accepts more bins than the best packing so far. One call,
// one thread; the shared context (best packing, budget) is locked as if
// several workers ran.
#include "Core/CCriticalSection.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CImageLayerData;

class CAreaFitter {
public:
    static constexpr std::int32_t kBinSide = 1024;
    static constexpr std::int32_t kStepBudget = 15000;

    struct Area {
        CImageLayerData* record = nullptr;
        std::int32_t w = 0;
        std::int32_t h = 0;
        std::int32_t bin = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    struct Bin {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    struct Result {
        /// Sorted by bin, then x, then y.
        std::vector<Area> areas;
        std::vector<Bin> bins;
        std::int64_t total = 0;
        /// Placement steps the search spent.
        std::int32_t steps = 0;
    };

    /// Packs areas (two or more; w, h > 0). False when the budget ran out
    /// before the first complete packing; budget overrides 15000 for tests.
    static bool fitAreas(const std::vector<Area>& areas, Result& result, std::int32_t budget = kStepBudget);
};

} // namespace nrv
