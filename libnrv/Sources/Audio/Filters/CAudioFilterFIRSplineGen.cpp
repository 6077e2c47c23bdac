/*
 * Designs an FIR equalizer from groups of gain points. readDesign checks the values for both
 * predict and generate, so the two agree on which inputs give no filter. generate then renders
 * each group as a spline in decibels, sums the groups, converts the sum to linear gain and has
 * CDSPFIREQ build the taps. Output is changed only once the build has succeeded.
 */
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
    // The limit keeps the cast inside 32 bits; on failure out is left as it was.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return false;
    out = std::int32_t(roundHalfAway(v));
    return true;
}

double decibels(double gain)
{
    // A gain of 1 gives 0 dB and 0.5 about -6 dB. NaN fails the comparison and so also takes the
    // floor.
    return std::log(gain > kGainFloor ? gain : kGainFloor) * kDbPerNeper;
}

/// The values of one design, read and checked as generate needs them.
struct SplineDesign {
    double length = 0, minPhase = 0, minFreq = 0, maxFreq = 0;
    std::int32_t es = 0, c = 0, ec = 0;
    std::int32_t groups[3] = {};
    std::int32_t groupCount = 0;
};

/// False when the values describe no filter (generate then adds nothing).
bool readDesign(double sampleRate, const CAudioFilterGenParams& params, SplineDesign& d)
{
    double precision = 0, elementSize = 0, elementCount = 0;
    if (!params.getValue("length", &d.length) || !params.getValue("min-phase", &d.minPhase) ||
        !params.getValue("min-freq", &d.minFreq) || !params.getValue("max-freq", &d.maxFreq) ||
        !params.getValue("precision", &precision) || !params.getValue("element-size", &elementSize) ||
        !params.getValue("element-count", &elementCount))
        return false;
    // Optional: getValue leaves -1 in place when the name is missing, and group 0 then takes its
    // size from element-count.
    double pointCountValue = -1.0;
    params.getValue("point-count", &pointCountValue);
    std::int32_t pointCount = -1;
    if (!roundedInt(elementSize, d.es) || (d.es != 1 && d.es != 2) || !roundedInt(precision, d.c) ||
        !roundedInt(elementCount, d.ec) || !roundedInt(pointCountValue, pointCount))
        return false;
    // The negated comparisons reject NaN as well as zero and negative values.
    if (d.c < 1 || d.c > CAudioFilterFIRSplineGen::kMaxPrecision || !(sampleRate > 0.0) || !(d.length > 0.0) ||
        !std::isfinite(d.minFreq) || !std::isfinite(d.maxFreq))
        return false;

    d.groupCount = 0;
    d.groups[d.groupCount++] = (d.es == 1 && pointCount > 1) ? pointCount : d.ec;
    double extra = 0.0;
    std::int32_t n = 0;
    // Groups are packed: element-count3 without element-count2 becomes the second group.
    for (const char* name : {"element-count2", "element-count3"}) {
        if (params.getValue(name, &extra)) {
            if (!roundedInt(extra, n))
                return false;
            d.groups[d.groupCount++] = n;
        }
    }
    // Every point a group names must be in the data.
    std::int64_t needed = 0;
    for (std::int32_t g = 0; g < d.groupCount; ++g) {
        if (d.groups[g] < 0 || d.groups[g] > CAudioFilterFIRSplineGen::kMaxGroupPoints)
            return false;
        // Plain gains are read only up to element-count, but the next group still starts after the
        // full group size. With element-count 3, point-count 5 and element-count2 4, the groups
        // end at 3 and 5 + 3 = 8, so 8 doubles must be present. Pairs are read in full, two
        // doubles per point.
        const std::int32_t used = d.ec < d.groups[g] ? (d.ec > 0 ? d.ec : 0) : d.groups[g];
        const std::int64_t end = d.es == 1 ? needed + used : 2 * (needed + d.groups[g]);
        if (end > 0 && (end > params.pointValueCount || !params.points))
            return false;
        needed += d.groups[g];
    }
    return true;
}
} // namespace

bool CAudioFilterFIRSplineGen::predict(double sampleRate, const CAudioFilterGenParams& params, std::int32_t& latency,
                                       bool& fir) const
{
    SplineDesign d;
    if (!readDesign(sampleRate, params, d))
        return true; // generate adds nothing
    const std::int32_t half = CDSPFIREQ::plannedHalf(sampleRate, sampleRate * d.length, d.c, d.minFreq, d.maxFreq);
    if (half == 0)
        return true;
    // Rows this large may not be had (CDSPFIREQ::create); only a design can tell.
    const std::int64_t stride = half + (half % 2);
    // Two tables of c + 1 rows of doubles, each row padded to an even length, are weighed against
    // the limit. With c = 4096 a stride of 32760 still passes and 32762 returns false.
    if (2 * (std::int64_t(d.c) + 1) * stride * 8 > std::int64_t(0x7fffffc0))
        return false;
    fir = true;
    // Must stay the same test as in generate, or the predicted latency would differ from the real
    // one; NaN counts as linear phase in both.
    if (!(d.minPhase >= 0.5))
        latency += half - 1;
    return true;
}

void CAudioFilterFIRSplineGen::generate(CAudioFilterGenOutput& output, double sampleRate,
                                        const CAudioFilterGenParams& params, void*)
{
    SplineDesign d;
    if (!readDesign(sampleRate, params, d))
        return;
    const double length = d.length, minPhase = d.minPhase, minFreq = d.minFreq, maxFreq = d.maxFreq;
    const std::int32_t es = d.es, c = d.c, ec = d.ec, groupCount = d.groupCount;
    const std::int32_t* groups = d.groups;

    CSpline spline;
    spline.init(c, 0.5, false);
    // Five steps per grid interval plus the end point: 5 * (c - 1) + 1, so c = 3 gives 11.
    const std::int32_t fine = 5 * c - 4;
    const double logRange = std::log(maxFreq / minFreq);
    CSmallArray<double, 16> store;
    std::int32_t largest = 1;
    for (std::int32_t g = 0; g < groupCount; ++g)
        largest = groups[g] > largest ? groups[g] : largest;
    // One block holds curve and scratch (fine each), then xs and ys (largest each). With fine = 11
    // and largest = 4 that is 30 doubles.
    store.setSize(std::uint32_t(2 * fine + 2 * largest));
    double* curve = store.data();
    double* scratch = curve + fine;
    double* xs = scratch + fine;
    double* ys = xs + largest;
    std::int32_t offset = 0;
    for (std::int32_t g = 0; g < groupCount; ++g) {
        const std::int32_t count = groups[g];
        // A single point would otherwise divide 0 by 0.
        const double span = count > 1 ? double(count - 1) : 1.0;
        for (std::int32_t i = 0; i < count; ++i) {
            if (es == 1) {
                xs[i] = double(i) / span;
                // Points past element-count have no data and stay flat at 0 dB.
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
        // Adding decibels multiplies the gains of the groups. Only the first c entries of a
        // rendered buffer are used from here on.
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
    // The result is not yet in output, so this path has to delete it, and the instance must be
    // released here too.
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
