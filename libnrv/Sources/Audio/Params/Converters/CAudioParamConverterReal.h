/*
 * Declares a converter whose texts are the stored values themselves; it overrides the text methods
 * and init but no position method, so positions come from the base class.
 */
#pragma once
// Plain reals with a fixed number of decimals, linear positions.
#include "Audio/Params/CAudioParamConverter.h"

namespace nrv {

class CAudioParamConverterReal : public CAudioParamConverter {
public:
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;
    /// Reads "decimals" (0..10).
    CError* init() override;

    static CObject* create() { return new CAudioParamConverterReal; }

private:
    // Digits after the point, ignored by the compact kind.
    int decimals = 0;
};

} // namespace nrv
