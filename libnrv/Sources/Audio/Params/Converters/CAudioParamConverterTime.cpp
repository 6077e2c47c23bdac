/*
 * Maps between stored times, display numbers and control positions. Parsing multiplies by scale
 * and printing divides by it, so init must succeed first: scale starts at 0. The two position
 * methods choose their curve from the same flags, so that one undoes the other within the range.
 */
#include "Audio/Params/Converters/CAudioParamConverterTime.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/Converters/CAudioParamConverterTime";

} // namespace

double CAudioParamConverterTime::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                             bool* ok) const
{
    bool parsed = false;
    double u = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    // Divided by scale because the return line multiplies by it.
    if (!parsed)
        u = info.minValue(slot) / scale;
    return clampToRange(u * scale, info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterTime::textToValueRaw(const CAudioParamInfo&, int, const CTextString& text, bool* ok) const
{
    bool parsed = false;
    const double u = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    return (parsed ? u : 0.0) * scale;
}

void CAudioParamConverterTime::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                           const CAudioParamData*, int kind) const
{
    const double u = value / scale;
    // The rounded magnitude picks the format, so 9.6 counts as 10 and prints compactly as 10.
    const double d = roundHalfAway(std::fabs(u));
    if (kind == kCompact) {
        if (d < 10.0)
            formatReal(out, u, 1);
        else if (d < 100.0)
            formatReal(out, u, 0);
        else {
            // From 100 display units on, the compact kind prints thousands marked with an
            // asterisk: 1240 becomes 1.2*.
            formatReal(out, value * 0.001 / scale, 1);
            out.appendNarrow("*");
        }
        return;
    }
    // isPrecise adds one decimal at every size. Without it 5.25 gets two decimals, 52.5 one and
    // 525 none; isExact keeps the two at any size.
    int places = isPrecise;
    if (isExact || d < 10.0)
        places = isPrecise + 2;
    else if (d < 100.0)
        places = isPrecise + 1;
    formatReal(out, u, places);
}

double CAudioParamConverterTime::normalizedToValue(const CAudioParamInfo& info, int slot, double x) const
{
    const double lo = info.minValue(slot);
    const double hi = info.maxValue(slot);
    // Equal steps of x multiply the value equally: from 1 to 100, x = 0.5 gives 10. An end at or
    // below zero has no logarithm and takes the linear branch.
    if (isLog && lo > 0.0 && hi > 0.0)
        return std::exp(std::log(lo) + std::log(hi / lo) * x);
    if (isExact || isLog)
        return lo + (hi - lo) * x;
    // The squared position gives finer steps near the minimum: from 0 to 100, x = 0.5 gives 25.
    return lo + x * ((hi - lo) * x);
}

double CAudioParamConverterTime::valueToNormalized(const CAudioParamInfo& info, int slot, double v) const
{
    const double lo = info.minValue(slot);
    const double hi = info.maxValue(slot);
    // An empty range would divide by zero in each of the branches below.
    if (hi == lo)
        return 0.0;
    if (isLog && lo > 0.0 && hi > 0.0 && v > 0.0)
        return std::log(v / lo) / std::log(hi / lo);
    if (isExact || isLog)
        return (v - lo) / (hi - lo);
    // Undoes the square, so 25 in 0 to 100 gives 0.5; fabs keeps a value below the minimum from
    // becoming NaN.
    return std::sqrt(std::fabs((v - lo) / (hi - lo)));
}

double CAudioParamConverterTime::normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const
{
    return normalizedToValue(info, slot, x) / scale;
}

CError* CAudioParamConverterTime::init()
{
    if (CError* error = CObject::init())
        return NRV_PASS_ERROR(error);
    isLog = getAttrBool(CTextString("is-log"));
    scale = getAttrDouble(CTextString("scale"));
    isExact = getAttrBool(CTextString("is-exact"));
    isPrecise = getAttrBool(CTextString("is-precise")) ? 1 : 0;
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0)) {
        CTextString text;
        formatReal(text, scale, 4);
        return NRV_NEW_ERROR(CTextString("@nrvstr_CAudioParamConverterTime_init_InvalidScale Invalid scale %1 specified."),
                             text);
    }
    return nullptr;
}

} // namespace nrv
