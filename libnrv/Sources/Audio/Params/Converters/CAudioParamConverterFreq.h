#pragma once
// Frequencies in hertz; typed texts may end in "k" for kilohertz.
#include "Audio/Params/Converters/CAudioParamConverterLog.h"

namespace nrv {

class CAudioParamConverterFreq : public CAudioParamConverterLog {
public:
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;

    static CObject* create() { return new CAudioParamConverterFreq; }
};

} // namespace nrv
