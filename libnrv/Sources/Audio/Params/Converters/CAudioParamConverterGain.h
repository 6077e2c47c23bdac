#pragma once
// Gains stored as linear amplitude factors, shown and typed in decibels.
#include "Audio/Params/Converters/CAudioParamConverterLog.h"

namespace nrv {

class CAudioParamConverterGain : public CAudioParamConverterLog {
public:
    /// 20 / ln 10, written as the decimal the stored data were made with.
    static constexpr double kDecibelsPerNeper = 8.685889638065037;
    static double toDecibels(double v);
    static double fromDecibels(double dB);

    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;
    double normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const override;
    /// The logarithmic attributes, then "decimals" (0..10).
    CError* init() override;

    static CObject* create() { return new CAudioParamConverterGain; }

private:
    int decimals = 0;
};

} // namespace nrv
