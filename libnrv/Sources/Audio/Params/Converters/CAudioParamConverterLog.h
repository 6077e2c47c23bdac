#pragma once
// Logarithmic base of the frequency and gain converters, with an optional
// power curve ("scale-power") and a unity threshold ("scale-threshold": the
// position at which the stored value is exactly 1). Ranges must be positive;
// a range that is not falls back to the linear mapping rather than NaN.
#include "Audio/Params/CAudioParamConverter.h"

namespace nrv {

class CAudioParamConverterLog : public CAudioParamConverter {
public:
    double normalizedToValue(const CAudioParamInfo& info, int slot, double x) const override;
    double valueToNormalized(const CAudioParamInfo& info, int slot, double value) const override;
    /// Reads "scale-power" (> 0, default 1) and "scale-threshold" (≤ 1, default -1).
    CError* init() override;

    double getScalePower() const { return scalePower; }
    double getScaleThreshold() const { return scaleThreshold; }

protected:
    double scalePower = 1.0;
    double scaleThreshold = -1.0;
};

} // namespace nrv
