/*
 * Reads and writes frequencies in hertz as text; the mapping between position and value is
 * inherited from the logarithmic converter. Unreadable text gives the slot's minimum, or 0 from
 * the raw reader, which does not clamp.
 */
#include "Audio/Params/Converters/CAudioParamConverterFreq.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"

namespace nrv {
namespace {

// "2.5k" is parsed as "2.5" and gives 2500. Only the last character is tested, so "2.5kHz" goes to
// the parser whole. The result counts only if ok is set.
double parseHertz(const CTextString& text, bool& ok)
{
    const std::uint32_t n = text.length();
    if (n > 0 && (text.at(n - 1) == 'k' || text.at(n - 1) == 'K'))
        return parseRealText(text.mid(0, int(n) - 1), &ok) * 1000.0;
    return parseRealText(text, &ok);
}

} // namespace

double CAudioParamConverterFreq::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                             bool* ok) const
{
    bool parsed = false;
    double f = parseHertz(text, parsed);
    if (ok)
        *ok = parsed;
    if (!parsed)
        f = info.minValue(slot);
    return clampToRange(f, info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterFreq::textToValueRaw(const CAudioParamInfo&, int, const CTextString& text, bool* ok) const
{
    bool parsed = false;
    const double f = parseHertz(text, parsed);
    if (ok)
        *ok = parsed;
    return parsed ? f : 0.0;
}

void CAudioParamConverterFreq::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                           const CAudioParamData*, int kind) const
{
    formatFrequency(out, value, kind);
}

} // namespace nrv
