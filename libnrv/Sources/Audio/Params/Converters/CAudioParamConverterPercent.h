#pragma once
// The percent converter (tag "audio:cvt-percent"): values are fractions
// (1.0 is 100 %), texts and display values are percentages (0 decimals for
// the compact kind, else 1; no unit), positions linear.
#include "Audio/Params/CAudioParamConverter.h"

namespace nrv {

class CAudioParamConverterPercent : public CAudioParamConverter {
public:
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;
    double normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const override;

    static CObject* create() { return new CAudioParamConverterPercent; }
};

} // namespace nrv
