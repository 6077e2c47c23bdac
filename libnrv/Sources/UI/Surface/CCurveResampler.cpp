/*
 * Samples a curve at evenly spaced positions by finding the segment around each position and
 * blending four y values with the kernel's weights. init stores the tension and the curve kind and
 * fills the table from kernel(). resample calls kernel() for the exact t instead of reading the
 * table, so the number of steps does not affect its output.
 */
#include "UI/Surface/CCurveResampler.h"

#include <algorithm>
#include <cmath>

namespace nrv {

void CCurveResampler::init(std::int32_t steps, double tension, bool cubic)
{
    mTension = tension;
    mCubic = cubic;
    const std::int32_t n = std::max<std::int32_t>(1, steps);
    mTable.assign(std::size_t(n), Kernel{});
    for (std::int32_t i = 0; i < n; ++i)
        mTable[std::size_t(i)] = kernel(double(i) / double(n));
}

CCurveResampler::Kernel CCurveResampler::kernel(double t) const
{
    if (!mCubic)
        return {0.0, 1.0 - t, t, 0.0};
    // The four weights sum to 1 for any t. At t = 0 only the segment's first point counts and at t
    // = 1 only its second, so the curve passes through the points. With s = 0.5 and t = 0.5 they
    // are -0.0625, 0.5625, 0.5625 and -0.0625.
    const double s = mTension, t2 = t * t, t3 = t2 * t;
    // With s = 0.5: -0.5t³ + t² - 0.5t, 1.5t³ - 2.5t² + 1,
    // -1.5t³ + 2t² + 0.5t, 0.5t³ - 0.5t².
    return {-s * t3 + 2.0 * s * t2 - s * t, (2.0 - s) * t3 + (s - 3.0) * t2 + 1.0,
            (s - 2.0) * t3 + (3.0 - 2.0 * s) * t2 + s * t, s * t3 - s * t2};
}

void CCurveResampler::resample(const double* x, const double* y, std::int32_t n, double* out, std::int32_t count,
                               double from, double to) const
{
    if (count <= 0)
        return;
    if (n <= 0) {
        std::fill(out, out + count, 0.0);
        return;
    }
    std::int32_t segment = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const double at = count == 1 ? from : from + (to - from) * double(j) / double(count - 1);
        if (n == 1 || at <= x[0]) {
            out[j] = y[0];
            continue;
        }
        if (at >= x[n - 1]) {
            out[j] = y[n - 1];
            continue;
        }
        // The positions ascend, so the segment only moves forward.
        while (segment + 2 < n && at >= x[segment + 1])
            ++segment;
        // Needed when to lies below from, since the positions then descend.
        while (segment > 0 && at < x[segment])
            --segment;
        const double width = x[segment + 1] - x[segment];
        const double t = width > 0.0 ? std::clamp((at - x[segment]) / width, 0.0, 1.0) : 0.0;
        const Kernel w = kernel(t);
        const double before = y[std::max(0, segment - 1)], after = y[std::min(n - 1, segment + 2)];
        out[j] = w[0] * before + w[1] * y[segment] + w[2] * y[segment + 1] + w[3] * after;
    }
}

} // namespace nrv
