/*
 * Converts bandwidths between text, value and slider position. The position curve is a square and
 * its inverse a square root, so the two mapping methods must change together. Both text readers
 * report success through ok, which may be null, and return a usable number even when parsing
 * fails.
 */
#include "Audio/Params/Converters/CAudioParamConverterBW.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {

double CAudioParamConverterBW::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                           bool* ok) const
{
    bool parsed = false;
    double v = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    if (!parsed)
        v = info.minValue(slot);
    return clampToRange(v, info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterBW::textToValueRaw(const CAudioParamInfo&, int, const CTextString& text, bool* ok) const
{
    bool parsed = false;
    const double v = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    // Not 0: a zero bandwidth is no filter.
    return parsed ? v : 0.001;
}

void CAudioParamConverterBW::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                         const CAudioParamData*, int kind) const
{
    const int decimals = kind == kPrecise ? 3 : 2;
    const double scaled = roundHalfAway(value * (decimals == 3 ? 1000.0 : 100.0));
    // Out-of-range and NaN values still give a bounded text.
    const double bounded = scaled == scaled ? (scaled > 9e17 ? 9e17 : (scaled < -9e17 ? -9e17 : scaled)) : 0.0;
    // The cast needs a value inside the 64-bit range, which the 9e17 bound ensures. A value of
    // 1.234 arrives here as 123 with 2 decimals, or as 1234 with 3.
    out = formatFixed(std::int64_t(bounded), decimals);
}

// With a range of 0 to 4, position 0.5 gives 4 x 0.25 = 1, and valueToNormalized takes 1 back to
// 0.5.
double CAudioParamConverterBW::normalizedToValue(const CAudioParamInfo& info, int slot, double x) const
{
    const double lo = info.minValue(slot);
    return lo + (info.maxValue(slot) - lo) * x * x;
}

double CAudioParamConverterBW::valueToNormalized(const CAudioParamInfo& info, int slot, double value) const
{
    const double lo = info.minValue(slot);
    // The absolute value keeps the root real when rounding puts the value slightly below the
    // minimum.
    return std::sqrt(std::fabs((value - lo) / (info.maxValue(slot) - lo)));
}

} // namespace nrv
