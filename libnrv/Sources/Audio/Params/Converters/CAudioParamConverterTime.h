#pragma once
// Times: texts and display values in display units (milliseconds for the
// equalizer), stored values in stored units; scale is the stored size of
// one display unit. Positions are logarithmic, linear ("is-exact") or square.
#include "Audio/Params/CAudioParamConverter.h"

namespace nrv {

class CAudioParamConverterTime : public CAudioParamConverter {
public:
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;
    double normalizedToValue(const CAudioParamInfo& info, int slot, double x) const override;
    double valueToNormalized(const CAudioParamInfo& info, int slot, double value) const override;
    double normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const override;
    /// Reads "is-log", "scale" (required, > 0), "is-exact", "is-precise".
    CError* init() override;

    static CObject* create() { return new CAudioParamConverterTime; }

private:
    bool isLog = false;
    double scale = 0.0;
    bool isExact = false;
    int isPrecise = 0;
};

} // namespace nrv
