/*
 * Converts between stored fractions and percentage texts: both parsers multiply the number they
 * read by 0.01, and both outputs multiply by 100. textToValue confines its result to the slot's
 * range, while textToValueRaw ignores the range, so a text of 250 gives 2.5 there.
 */
#include "Audio/Params/Converters/CAudioParamConverterPercent.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"

namespace nrv {

double CAudioParamConverterPercent::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                                bool* ok) const
{
    bool parsed = false;
    double percent = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    // Text that does not parse yields the slot's minimum; it is scaled up here because the return
    // line scales down again.
    if (!parsed)
        percent = info.minValue(slot) * 100.0;
    return clampToRange(percent * 0.01, info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterPercent::textToValueRaw(const CAudioParamInfo&, int, const CTextString& text,
                                                   bool* ok) const
{
    bool parsed = false;
    const double percent = parseRealText(text, &parsed);
    if (ok)
        *ok = parsed;
    return parsed ? percent * 0.01 : 0.0;
}

void CAudioParamConverterPercent::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                              const CAudioParamData*, int kind) const
{
    // A value of 0.256 prints as 26 in the compact kind and as 25.6 otherwise.
    formatReal(out, value * 100.0, kind == kCompact ? 0 : 1);
}

double CAudioParamConverterPercent::normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const
{
    return normalizedToValue(info, slot, x) * 100.0;
}

} // namespace nrv
