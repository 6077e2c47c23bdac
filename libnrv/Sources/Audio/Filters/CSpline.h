#pragma once
// Draws a smooth curve (Catmull-Rom, or a polyline) through points (x, y)
// and samples it on a regular grid of x in [0, 1]; an optional box filter
// reduces the fine grid. Used for the equalizer's design curve and for its
// drawn response. Not thread-safe per object; init allocates, render does not.
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CSpline : public CCheckedObject {
public:
    CSpline() = default;
    CSpline(const CSpline&) = delete;
    CSpline& operator=(const CSpline&) = delete;

    /// Table of tableSize (held to at least 1) parameter steps per segment;
    /// density: curve points per raster unit of curve length.
    void init(std::int32_t tableSize, double density, bool linear);

    /// Samples the curve through pointCount points at rasterSize grid points
    /// (grid point k at x = k / (rasterSize - 1)) and writes
    /// (rasterSize - 1) / decimation + 1 values to out, which must hold
    /// rasterSize values (the fine grid is built in place). Cells no curve
    /// move reaches take fill. Nothing for rasterSize < 1; decimation < 1 is 1.
    void render(const double* x, const double* y, std::int32_t pointCount, double* out, std::int32_t rasterSize,
                double fill, std::int32_t decimation) const;

    std::int32_t tableSize() const { return mTableSize; }

private:
    std::int32_t mTableSize = 0;
    double mDensity = 0.5;
    CSmallArray<double, 4> mWeights;  ///< (w0, w1, w2, w3) for c = i / h, i = 0 .. h
};

} // namespace nrv
