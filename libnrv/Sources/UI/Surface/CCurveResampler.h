#pragma once
// A cardinal (with tension 0.5: Catmull-Rom) cubic through points given by
// ascending x, sampled at evenly spaced x positions; freeform drawing turns a
// stroke into such a dense curve. The kernel of t (0..1 within a segment)
// weighs the segment's two points and their outer neighbours; an end point
// stands in for its missing neighbour, and x outside the points' range takes
// the nearest end's value.
//
// Threads: any; an initialised resampler is only read.
#include <array>
#include <cstdint>
#include <vector>

namespace nrv {

class CCurveResampler {
public:
    using Kernel = std::array<double, 4>;

    /// Builds the table of steps kernel rows for t = i / steps (at least 1
    /// row). tension 0.5 gives Catmull-Rom; cubic false gives straight
    /// lines between the points.
    void init(std::int32_t steps, double tension, bool cubic);
    std::int32_t steps() const { return std::int32_t(mTable.size()); }
    /// Row i of the table (0 <= i < steps()).
    const Kernel& row(std::int32_t i) const { return mTable[std::size_t(i)]; }
    /// The kernel at any t, as the table holds it at t = i / steps.
    Kernel kernel(double t) const;

    /// Fills count values: value j is the curve through the n points (x
    /// ascending) at x = from + (to - from) × j / (count - 1) (from alone
    /// for a count of 1). No points give zeros, one point its value.
    void resample(const double* x, const double* y, std::int32_t n, double* out, std::int32_t count, double from,
                  double to) const;

private:
    double mTension = 0.5;
    bool mCubic = true;
    std::vector<Kernel> mTable;
};

} // namespace nrv
