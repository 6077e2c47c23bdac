/*
 * Builds a geometric series of band frequencies and two coefficients fitted to its ratio. apply
 * gathers the source values, with defaults for sources that are not connected, and passes them to
 * the static layout, which fills a stack array and ends by calling coefficients. The results are
 * then written to as many destinations as exist, in the order bands, A, B and count. Only mIso
 * persists between calls, and it selects between a grid anchored at 1000 and an even logarithmic
 * division of the range.
 */
#include "Audio/Filters/CAudioParamFilterMB.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Filters/AudioParamFilterWrite.h"

#include <cmath>

namespace nrv {
namespace {
// ISO steps in octaves.
constexpr double kIsoSteps[8] = {1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 1.0, 1.5, 2.0, 2.5};
// A band edge at or below 0 would never end the downward walk.
constexpr double kLowestFrequency = 1e-3;

// A and B are closed-form fits in the band ratio h and its logarithm, with one pair of formulas
// per kind; kinds other than 1 to 3 use the pair after the switch. The constants belong together,
// so a single one cannot be adjusted alone.
void coefficients(std::int32_t n, double h, std::int32_t kind, double& A, double& B)
{
    // Has to come before the logarithm, since layout passes h = 0 when it produces a single band.
    if (n < 2) {
        A = 1.0;
        B = 1.0;
        return;
    }
    const double l = h * h, m = std::log(h);
    switch (kind) {
    case 1:
        A = (0.941304900049249 - 0.448058803037938 * m * m) * m +
            (0.97461260082424 * h - 0.966815720909384 - 0.000812222941262981 / (1.42984756445244 - m) -
             0.00674756885675314 * l - 0.241336340461374 * m * m);
        B = (6.28824530266578e-05 * l + 0.0597163626655781) * h +
            (0.557386336165584 - 0.253589510130601 / (0.633005243492075 + h) - 0.00347980653016806 * l);
        return;
    case 2:
        A = (2.3303070303688 - 0.498320677987422 * m) * m +
            (0.0945242584757125 * h - 0.0893876205335934 - 0.714135812073918 * m / h -
             0.00419647492086598 * std::cos(h * m));
        B = (0.000244995221780623 * h - 0.0165169928368326) * h +
            (1.41602714132129 - 0.0686831034673057 / h -
             0.497479707815753 / (0.0673661348260785 * h + 0.530646937112114));
        return;
    case 3:
        A = (0.00239079807572496 * std::cos(2.25678228916508 * h) + 2.99519767853417 - 0.577392687464498 * m) * m +
            (0.0927310650514028 * h - 1.58830782320843 + 1.4958929185312 / h);
        B = (4.35963672314632e-05 * l + 0.0434921061642127) * h +
            (0.656964420792687 - 0.282603526075515 / (0.704517112907337 + h) - 0.00244992537332259 * l);
        return;
    default:
        break;
    }
    const double h2 = h * h, h3 = h2 * h, h4 = h3 * h, h5 = h4 * h;
    // This kind is fitted in two ranges of h, with the split at this ratio.
    if (h >= 1.19377664) {
        A = 1.46652 * m + 13.5476 * m / (13.643 + l - 0.627139 * h / (h * std::cos(h + 0.0936392) - 0.676112));
        B = (0.287591 - 3.02098e-06 * h5) * h + 0.190897 - 0.0979994 * h2 + 0.0230334 * h3 - 0.00292178 * h4 +
            0.000167729 * h5;
    } else {
        const double u = std::cos(h + 0.154419573948718);
        A = 1.46644322627053 * m + (13.6217425609302 * h * u - 8.17785634113693) * m /
                                       (((13.7986682898125 + l) * u - 0.606408685673069 - 0.600353171010045 * h) * h -
                                        8.28407426350466);
        B = (0.306569854069164 - 3.58901557336234e-06 * h5) * h + 0.180147752837076 - 0.110190045761 * h2 +
            0.0266511784385581 * h3 - 0.00343096565800587 * h4 + 0.000198542201276762 * h5;
    }
}
} // namespace

CError* CAudioParamFilterMB::init(CAudioParamFilterDef* definition, CAudioParamCollector* collector,
                                  const CTextStringArray& sourceNames, const CTextStringArray& destinationNames)
{
    // A null definition leaves the even division selected.
    mIso = definition && definition->getAttrBool(CTextString("is-iso"));
    return CAudioParamFilter::init(definition, collector, sourceNames, destinationNames);
}

std::int32_t CAudioParamFilterMB::layout(bool iso, double countOrIndex, double lo, double hi, std::int32_t kind,
                                         double* bands, double& h, double& A, double& B)
{
    // Infinite or NaN limits are replaced before the comparisons below, which could not order a
    // NaN.
    if (!std::isfinite(lo))
        lo = 20.0;
    if (!std::isfinite(hi))
        hi = 20000.0;
    // Equal limits would give a ratio of 1 and log(h) = 0, so 1000 to 1000 is treated as 1000 to
    // 1100.
    if (lo == hi)
        hi = hi * 1.1;
    // The limits may arrive in either order.
    double lower = lo < hi ? lo : hi;
    const double upper = lo < hi ? hi : lo;
    if (!(lower > kLowestFrequency))
        lower = kLowestFrequency;
    std::int32_t n = 0;
    if (iso) {
        std::int32_t index = roundFilterValue(countOrIndex);
        index = index < 0 ? 0 : (index > 7 ? 7 : index);
        // Index 4 is a whole octave, so h = 2. With limits 20 and 20000 the downward walk yields
        // 500 to 31.25 and the upward one 1000 to 16000, ten bands in all.
        h = std::pow(2.0, kIsoSteps[index]);
        // Downward from 1000/h, collected high to low, stored ascending.
        double down[kMaxBands];
        std::int32_t downCount = 0;
        for (double v = 1000.0 / h; !(v < lower) && downCount < kMaxBands; v /= h)
            down[downCount++] = v;
        for (std::int32_t i = downCount; i-- > 0;)
            bands[n++] = down[i];
        // The n < kMaxBands test matters for huge upper limits, as this walk appends to what the
        // downward one already stored.
        if (upper >= 1000.0)
            for (double v = 1000.0; !(v > upper) && n < kMaxBands; v *= h)
                bands[n++] = v;
    } else {
        std::int32_t count = roundFilterValue(countOrIndex);
        count = count > kMaxBands ? kMaxBands : count;
        // Any count of 2 or less, zero and negative ones included, yields one band at the lower
        // limit.
        if (count > 2) {
            // This is the (count - 1)th root of upper / lower, so both limits become bands: 20 to
            // 20000 with count 4 has ratio 10 and gives 20, 200, 2000, 20000.
            h = std::exp(std::log(lower) + std::log(upper / lower) / double(count - 1)) / lower;
            double v = lower;
            for (std::int32_t i = 0; i < count; ++i, v *= h)
                bands[n++] = v;
        } else {
            bands[n++] = lower;
            h = 0.0;
        }
    }
    // Runs last because it needs the final band count and ratio.
    coefficients(n, h, kind, A, B);
    return n;
}

void CAudioParamFilterMB::apply(const CLockSlot* sources, const CLockSlot* destinations,
                                const CAudioParamChange& change, const CAudioParamChangeContext& context)
{
    const std::int32_t g = change.group == CAudioParamChange::kFormatGroup ? 0 : change.group;
    const std::uint32_t ns = sourceCount();
    // Reads element 0 of the group; a source without storage or format counts as 1.0, not as the
    // 20 or 20000 used when the source is not connected at all.
    auto value = [&](std::uint32_t i) {
        const CAudioParamStorage* s = sources[i].current;
        return s && s->hasFormatSet() ? s->getValue(g, 0, 1.0) : 1.0;
    };
    const double lo = ns >= 2 ? value(1) : 20.0;
    const double hi = ns >= 3 ? value(2) : 20000.0;
    const std::int32_t kind = ns >= 4 ? roundFilterValue(value(3)) : 0;
    double bands[kMaxBands];
    double h = 0.0, A = 1.0, B = 1.0;
    const std::int32_t n = layout(mIso, value(0), lo, hi, kind, bands, h, A, B);
    const std::uint32_t nd = destinationCount();
    // Destination 0 is written unconditionally, the other three only if connected. All of them use
    // change.group, not the g used for reading.
    writeFilterValues(destinations[0], change.group, bands, n, change, context);
    if (nd >= 2)
        writeFilterValues(destinations[1], change.group, &A, 1, change, context);
    if (nd >= 3)
        writeFilterValues(destinations[2], change.group, &B, 1, change, context);
    if (nd >= 4) {
        const double count = double(n);
        writeFilterValues(destinations[3], change.group, &count, 1, change, context);
    }
}

} // namespace nrv
