#include "Audio/Filters/CAudioFilterFIRSplineGen.h"

#include "Audio/Filters/CSpline.h"
#include "Audio/Vendrel/CDSPFIREQ.h"

#include <cmath>

namespace nrv {
namespace {
constexpr double kDbPerNeper = 8.685889638065037;
constexpr double kNeperPerDb = 0.11512925464970228;
// Gains at or below 0 would have no logarithm: they count as -400 dB.
constexpr double kGainFloor = 1e-20;

double roundHalfAway(double v)
{
    return v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
}

bool roundedInt(double v, std::int32_t& out)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return false;
    out = std::int32_t(roundHalfAway(v));
    return true;
}

double decibels(double gain)
{
    return std::log(gain > kGainFloor ? gain : kGainFloor) * kDbPerNeper;
}
} // namespace

void CAudioFilterFIRSplineGen::generate(CAudioFilterGenOutput& output, double sampleRate,
                                        const CAudioFilterGenParams& params, void*)
{
    double length = 0, minPhase = 0, minFreq = 0, maxFreq = 0, precision = 0, elementSize = 0, elementCount = 0;
    if (!params.getValue("length", &length) || !params.getValue("min-phase", &minPhase) ||
        !params.getValue("min-freq", &minFreq) || !params.getValue("max-freq", &maxFreq) ||
        !params.getValue("precision", &precision) || !params.getValue("element-size", &elementSize) ||
        !params.getValue("element-count", &elementCount))
        return;
    double pointCountValue = -1.0;
    params.getValue("point-count", &pointCountValue);
    std::int32_t es = 0, c = 0, ec = 0, pointCount = -1;
    if (!roundedInt(elementSize, es) || (es != 1 && es != 2) || !roundedInt(precision, c) ||
        !roundedInt(elementCount, ec) || !roundedInt(pointCountValue, pointCount))
        return;
    if (c < 1 || c > kMaxPrecision || !(sampleRate > 0.0) || !(length > 0.0) || !std::isfinite(minFreq) ||
        !std::isfinite(maxFreq))
        return;

    std::int32_t groups[3];
    std::int32_t groupCount = 0;
    groups[groupCount++] = (es == 1 && pointCount > 1) ? pointCount : ec;
    double extra = 0.0;
    std::int32_t n = 0;
    for (const char* name : {"element-count2", "element-count3"}) {
        if (params.getValue(name, &extra)) {
            if (!roundedInt(extra, n))
                return;
            groups[groupCount++] = n;
        }
    }
    // Every point a group names must be in the data.
    std::int64_t needed = 0;
    for (std::int32_t g = 0; g < groupCount; ++g) {
        if (groups[g] < 0 || groups[g] > kMaxGroupPoints)
            return;
        const std::int32_t used = ec < groups[g] ? (ec > 0 ? ec : 0) : groups[g];
        const std::int64_t end = es == 1 ? needed + used : 2 * (needed + groups[g]);
        if (end > 0 && (end > params.pointValueCount || !params.points))
            return;
        needed += groups[g];
    }

    CSpline spline;
    spline.init(c, 0.5, false);
    const std::int32_t fine = 5 * c - 4;
    const double logRange = std::log(maxFreq / minFreq);
    CSmallArray<double, 16> store;
    std::int32_t largest = 1;
    for (std::int32_t g = 0; g < groupCount; ++g)
        largest = groups[g] > largest ? groups[g] : largest;
    store.setSize(std::uint32_t(2 * fine + 2 * largest));
    double* curve = store.data();
    double* scratch = curve + fine;
    double* xs = scratch + fine;
    double* ys = xs + largest;
    std::int32_t offset = 0;
    for (std::int32_t g = 0; g < groupCount; ++g) {
        const std::int32_t count = groups[g];
        const double span = count > 1 ? double(count - 1) : 1.0;
        for (std::int32_t i = 0; i < count; ++i) {
            if (es == 1) {
                xs[i] = double(i) / span;
                ys[i] = i < ec ? decibels(params.points[offset + i]) : 0.0;
            } else {
                const double f = params.points[2 * (offset + i)];
                // A zero-width range or a frequency at or below 0 sits at x = 0.
                const double x = (f > 0.0 && minFreq > 0.0 && logRange != 0.0) ? std::log(f / minFreq) / logRange : 0.0;
                xs[i] = std::isfinite(x) ? x : 0.0;
                ys[i] = decibels(params.points[2 * (offset + i) + 1]);
            }
        }
        double* target = g == 0 ? curve : scratch;
        spline.render(xs, ys, count, target, fine, 0.0, 5);
        if (g > 0)
            for (std::int32_t k = 0; k < c; ++k)
                curve[k] += scratch[k];
        offset += count;
    }

    CDSPFIREQ* eq = CDSPFIREQ::getInstance(sampleRate, sampleRate * length, c, minFreq, maxFreq, true);
    if (!eq)
        return;
    for (std::int32_t k = 0; k < c; ++k)
        curve[k] = std::exp(kNeperPerDb * curve[k]);
    auto* result = new CAudioFilterGenResult();
    result->numerator.setSize(std::uint32_t(eq->tapCount()));
    const bool minimum = minPhase >= 0.5;
    if (!eq->build(curve, result->numerator.data(), minimum, 0)) {
        // Not finite: the module keeps the filter it has.
        delete result;
        CDSPFIREQ::releaseInstance(eq);
        return;
    }
    output.results.add(result);
    if (!minimum)
        output.latency += eq->half() - 1;
    CDSPFIREQ::releaseInstance(eq);
}

} // namespace nrv
