/*
 * Shows a stored value as the string item whose id it holds; the parsers ignore their text and
 * report success with 0, which valueToText shows as empty because ids start at 1.
 */
#include "Audio/Params/Converters/CAudioParamConverterText.h"

#include "Audio/Params/CAudioParamData.h"
#include "Core/NumberText.h"

namespace nrv {

double CAudioParamConverterText::textToValue(const CAudioParamInfo&, int, const CTextString&, bool* ok) const
{
    if (ok)
        *ok = true;
    return 0.0;
}

double CAudioParamConverterText::textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text,
                                                bool* ok) const
{
    return textToValue(info, slot, text, ok);
}

void CAudioParamConverterText::valueToText(CTextString& out, const CAudioParamInfo&, int, double value,
                                           const CAudioParamData* data, int) const
{
    const double id = roundHalfAway(value);
    // The range test is written as a negation so that NaN fails it too and never reaches the
    // integer cast.
    if (!data || !(id >= 1.0 && id <= double(CAudioParamData::kMaxId))) {
        out = sharedEmptyString();
        return;
    }
    out = data->getString(std::int32_t(id));
}

} // namespace nrv
