#pragma once
// The bandwidth converter (tag "audio:cvt-bw"): values in octaves, texts
// with 2 decimals (3 for the precise kind) and no unit, positions mapped
// quadratically (value = min + (max - min) x p^2) so that narrow bandwidths
// get more travel. An unreadable raw text gives 0.001.
#include "Audio/Params/CAudioParamConverter.h"

namespace nrv {

class CAudioParamConverterBW : public CAudioParamConverter {
public:
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;
    double normalizedToValue(const CAudioParamInfo& info, int slot, double x) const override;
    double valueToNormalized(const CAudioParamInfo& info, int slot, double value) const override;

    static CObject* create() { return new CAudioParamConverterBW; }
};

} // namespace nrv
