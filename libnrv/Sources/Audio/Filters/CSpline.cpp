/*
 * Draws a curve through control points into an array of evenly spaced cells, then optionally
 * averages it down in place. init tabulates four blending weights for each position within a
 * segment, and render walks each segment through that table, joining successive curve points with
 * straight lines. A sentinel marks cells not yet drawn, and the first line to reach a cell keeps
 * it. init must run before render, which otherwise returns a constant.
 */
#include "Audio/Filters/CSpline.h"

#include <cmath>

namespace nrv {
namespace {
// Marks an undrawn cell. Anything above kEmptyBelow counts as undrawn, so curve values must stay
// below 1e29.
constexpr double kEmpty = 1e30;
constexpr double kEmptyBelow = 1e29;

// Symmetric about zero: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double v)
{
    return v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
}

std::int64_t roundIndex(double v)
{
    const double r = roundHalfAway(v);
    // Cells far outside the grid only need to stay outside it.
    if (r > 1e15)
        return std::int64_t(1e15);
    if (r < -1e15)
        return -std::int64_t(1e15);
    return std::int64_t(r);
}
} // namespace

void CSpline::init(std::int32_t tableSize, double density, bool linear)
{
    const std::int32_t h = tableSize < 1 ? 1 : tableSize;
    mTableSize = h;
    mDensity = density;
    // One row more than tableSize, so that both ends of a segment, c = 0 and c = 1, have their own
    // row.
    mWeights.setSize(std::uint32_t(4 * (h + 1)));
    for (std::int32_t i = 0; i <= h; ++i) {
        const double c = double(i) / double(h);
        double* w = mWeights.data() + 4 * i;
        if (linear) {
            w[0] = 0.0;
            w[1] = 1.0 - c;
            w[2] = c;
            w[3] = 0.0;
        } else {
            const double c2 = c * c, c3 = c2 * c;
            // Catmull-Rom weights for points i - 1, i, i + 1 and i + 2, which sum to 1. At c = 0.5
            // they are -0.0625, 0.5625, 0.5625, -0.0625; at c = 1 only point i + 1 counts.
            w[0] = -0.5 * c3 + c2 - 0.5 * c;
            w[1] = 1.5 * c3 - 2.5 * c2 + 1.0;
            w[2] = -1.5 * c3 + 2.0 * c2 + 0.5 * c;
            w[3] = 0.5 * c3 - 0.5 * c2;
        }
    }
}

void CSpline::render(const double* x, const double* y, std::int32_t pointCount, double* out,
                     std::int32_t rasterSize, double fill, std::int32_t decimation) const
{
    if (rasterSize < 1)
        return;
    const std::int32_t d = decimation < 1 ? 1 : decimation;
    // With 10 cells and d = 4 this is 3 results, but out still needs room for all rasterSize
    // cells, since the full raster is drawn there first.
    const std::int32_t outCount = (rasterSize - 1) / d + 1;
    if (pointCount <= 1 || mTableSize < 1) {
        const double value = pointCount >= 1 ? y[0] : 0.0;
        for (std::int32_t k = 0; k < outCount; ++k)
            out[k] = value;
        return;
    }
    for (std::int32_t k = 0; k < rasterSize; ++k)
        out[k] = kEmpty;
    // An x of 0 falls on the first cell and 1 on the last.
    const double scale = double(rasterSize - 1);
    const std::int32_t h = mTableSize;
    double penX = x[0], penY = y[0];

    // Draws from the pen to the new point and moves the pen, even when the line lies outside the
    // raster.
    auto move = [&](double toX, double toY) {
        double u = scale * penX, w = scale * toX;
        std::int64_t v = roundIndex(u), top = roundIndex(w);
        double yLow = penY, yHigh = toY;
        if (v != top) {
            if (v > top) {
                // Lines running leftwards are swapped so that the loop can count upwards.
                std::swap(v, top);
                std::swap(u, w);
                std::swap(yLow, yHigh);
            }
            const double slope = (yHigh - yLow) / (w - u);
            if (v < rasterSize && top > 0) {
                // The end cell is excluded and left to the next line, which starts there.
                const std::int64_t end = top < rasterSize ? top : rasterSize;
                for (std::int64_t k = v > 0 ? v : 0; k < end; ++k)
                    if (out[k] > kEmptyBelow)
                        out[k] = yLow + slope * (double(k) - u);
            }
        } else if (v >= 0 && v < rasterSize && out[v] > kEmptyBelow) {
            out[v] = toY;
        }
        penX = toX;
        penY = toY;
    };

    for (std::int32_t i = 0; i + 1 < pointCount; ++i) {
        // The first and last points stand in for their missing outer neighbours.
        const std::int32_t p = i == 0 ? 0 : i - 1;
        const std::int32_t q = i + 2 < pointCount ? i + 2 : pointCount - 1;
        const double dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        const double length = roundHalfAway(double(rasterSize) * std::sqrt(dx * dx + dy * dy) * mDensity);
        std::int32_t steps;
        double indexStep;
        // The negated test also sends a NaN length to a single step.
        if (!(length > 1.0)) {
            steps = 1;
            indexStep = double(h);
        } else if (length < double(h)) {
            // Short segments skip through the table: 25 steps over a table of 100 advance 4 rows
            // at a time. Longer ones never exceed h steps.
            steps = std::int32_t(length);
            indexStep = double(h) / length;
        } else {
            steps = h;
            indexStep = 1.0;
        }
        double index = 0.0;
        for (std::int32_t s = 1; s <= steps; ++s) {
            index += indexStep;
            // The last step lands exactly on point i + 1.
            std::int64_t entry = s == steps ? h : roundIndex(index);
            entry = entry < 0 ? 0 : (entry > h ? h : entry);
            const double* wt = mWeights.data() + 4 * entry;
            const double cx = wt[1] * x[i] + wt[2] * x[i + 1] + wt[0] * x[p] + wt[3] * x[q];
            const double cy = wt[1] * y[i] + wt[2] * y[i + 1] + wt[0] * y[p] + wt[3] * y[q];
            move(cx, cy);
        }
    }
    // Since lines exclude their end cell, the final point's cell may still be undrawn here.
    const std::int64_t last = roundIndex(scale * x[pointCount - 1]);
    if (last >= 0 && last < rasterSize && out[last] > kEmptyBelow)
        out[last] = y[pointCount - 1];
    for (std::int32_t k = 0; k < rasterSize; ++k)
        if (out[k] > kEmptyBelow)
            out[k] = fill;

    if (d <= 1)
        return;
    // Box filter of d cells centred on every d-th cell, the end cells repeated
    // beyond both ends; in place, each output reads cells at or after its own.
    const std::int32_t e = (rasterSize - 1) / d;
    // With d = 4, m is 2 and result 1 averages cells 2 to 5.
    const std::int32_t m = (d + 1) / 2;
    const double first = out[0], lastCell = out[rasterSize - 1];
    // Both end sums are taken before the loop, which overwrites low cells that head still needs.
    double tail = double(d - m) * lastCell;
    for (std::int32_t k = rasterSize - m; k < rasterSize; ++k)
        tail += out[k < 0 ? 0 : k];
    double head = double(d - m) * first;
    for (std::int32_t k = 0; k < m && k < rasterSize; ++k)
        head += out[k];
    for (std::int32_t i = 1; i < e; ++i) {
        double sum = 0.0;
        for (std::int32_t k = 0; k < d; ++k)
            sum += out[m + (i - 1) * d + k];
        out[i] = sum / double(d);
    }
    out[0] = head / double(d);
    if (e > 0)
        out[e] = tail / double(d);
}

} // namespace nrv
