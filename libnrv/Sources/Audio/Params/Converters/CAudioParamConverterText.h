#pragma once
// String parameters: their stored values are item ids of a data set, so
// text is looked up, never parsed (strings change through data items).
#include "Audio/Params/CAudioParamConverter.h"

namespace nrv {

class CAudioParamConverterText : public CAudioParamConverter {
public:
    /// Sets *ok and returns 0.
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    /// The text of the string item named by the rounded value; empty otherwise.
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;

    static CObject* create() { return new CAudioParamConverterText; }
};

} // namespace nrv
