/*
 * Reads and writes plain numbers in the stored unit. The count of decimals that init takes from
 * the attributes matters only to valueToText; both parsers accept any number of digits.
 */
#include "Audio/Params/Converters/CAudioParamConverterReal.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/Converters/CAudioParamConverterReal";

} // namespace

double CAudioParamConverterReal::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                             bool* ok) const
{
    bool parsed = false;
    double v = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    // The partial value of a failed parse is dropped in favour of the slot's minimum, so "12dB"
    // does not give 12 here.
    if (!parsed)
        v = info.minValue(slot);
    return clampToRange(v, info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterReal::textToValueRaw(const CAudioParamInfo&, int, const CTextString& text, bool* ok) const
{
    bool parsed = false;
    const double v = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    return parsed ? v : 0.0;
}

void CAudioParamConverterReal::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                           const CAudioParamData*, int kind) const
{
    int places = decimals;
    // Rounding ten times the magnitude decides the digits: 9.94 gives 99 and prints 9.9, while
    // 9.96 gives 100 and prints 10, not 10.0.
    if (kind == kCompact)
        places = roundHalfAway(std::fabs(value) * 10.0) < 100.0 ? 1 : 0;
    formatReal(out, value, places);
}

CError* CAudioParamConverterReal::init()
{
    if (CError* error = CObject::init())
        return NRV_PASS_ERROR(error);
    decimals = getAttrInt(CTextString("decimals"));
    // The message quotes the attribute's text rather than the number read from it.
    if (decimals < 0 || decimals > 10)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CAudioParamConverterReal_init_InvalidDecimals Invalid decimals %1 specified."),
                             getAttrText(CTextString("decimals")));
    return nullptr;
}

} // namespace nrv
