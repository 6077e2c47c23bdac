/*
 * Shows and reads linear gain factors as decibels, while positions still map through the
 * logarithmic base class on the linear values. Limits are linear too, so typed decibels are
 * converted before they are clamped.
 */
#include "Audio/Params/Converters/CAudioParamConverterGain.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/Converters/CAudioParamConverterGain";

} // namespace

// A factor of 2 gives about 6.02 dB and 0 gives minus infinity. fromDecibels must use the same
// constant to stay the inverse.
double CAudioParamConverterGain::toDecibels(double v) { return std::log(v) * kDecibelsPerNeper; }
double CAudioParamConverterGain::fromDecibels(double dB) { return std::exp(dB / kDecibelsPerNeper); }

double CAudioParamConverterGain::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                             bool* ok) const
{
    bool parsed = false;
    const double dB = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    // The minimum is already a linear factor and must not go through fromDecibels.
    if (!parsed)
        return info.minValue(slot);
    return clampToRange(fromDecibels(dB), info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterGain::textToValueRaw(const CAudioParamInfo&, int, const CTextString& text, bool* ok) const
{
    bool parsed = false;
    const double dB = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    // Unreadable text counts as 0 dB, which is a factor of 1, not silence.
    return fromDecibels(parsed ? dB : 0.0);
}

void CAudioParamConverterGain::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                           const CAudioParamData*, int kind) const
{
    const double d = toDecibels(value);
    int places = decimals;
    // The compact test uses the rounded size: 9.94 dB keeps one decimal, while 9.96 would round to
    // 10.0 and so gets none.
    if (kind == kPrecise)
        places = 2;
    else if (kind == kCompact)
        places = roundHalfAway(std::fabs(d) * 10.0) < 100.0 ? 1 : 0;
    formatReal(out, d, places);
}

double CAudioParamConverterGain::normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const
{
    return toDecibels(normalizedToValue(info, slot, x));
}

CError* CAudioParamConverterGain::init()
{
    if (CError* error = CAudioParamConverterLog::init())
        return NRV_PASS_ERROR(error);
    // valueToText uses this count unchecked, so its range is enforced here.
    decimals = getAttrInt(CTextString("decimals"));
    if (decimals < 0 || decimals > 10)
        return NRV_NEW_ERROR(
            CTextString("@nrvstr_CAudioParamConverterGain_init_InvalidDecimals Invalid 'decimals' attribute value %1 specified."),
            getAttrText(CTextString("decimals")));
    return nullptr;
}

} // namespace nrv
