/*
 * Maps slider positions to values along a logarithmic curve, optionally bent by a power or split
 * at a threshold position that stands for the value 1. The two mapping methods are inverses and
 * must keep the same branches. Ranges that cannot be mapped this way fall back to the base class.
 */
#include "Audio/Params/Converters/CAudioParamConverterLog.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/ParamNumberText.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamConverter";
constexpr double kEpsilon = 2.220446049250313e-16;

// Logarithms need positive limits. A threshold of 0 or less means no split; one of 1 would make
// the upper part divide by zero.
bool logUsable(double lo, double hi, double t)
{
    if (!(lo > 0.0 && hi > 0.0))
        return false;
    // With a threshold the lower part runs lo..1 and the upper 1..hi.
    return t <= 0.0 || (lo < 1.0 && hi > 1.0 && t < 1.0);
}

} // namespace

double CAudioParamConverterLog::normalizedToValue(const CAudioParamInfo& info, int slot, double x) const
{
    const double lo = info.minValue(slot);
    const double hi = info.maxValue(slot);
    const double t = scaleThreshold;
    if (!logUsable(lo, hi, t))
        return CAudioParamConverter::normalizedToValue(info, slot, x);
    const bool power = std::fabs(scalePower - 1.0) > kEpsilon;
    // With limits 0.01 and 100, threshold 0.5 and power 1, position 0.75 gives 10 and 0.25 gives
    // 0.1. Both parts meet at 1 on the threshold; the power bends only the lower one.
    if (t > 0.0 && x >= t)
        return std::exp(std::log(hi) * ((x - t) / (1.0 - t)));
    if (t > 0.0) {
        double y = x / t;
        if (power)
            y = std::pow(y, 1.0 / scalePower);
        return std::exp(std::log(lo) + std::log(1.0 / lo) * y);
    }
    double y = x;
    if (power)
        y = std::pow(y, 1.0 / scalePower);
    // Without a threshold the middle is the geometric mean: 20 to 20000 gives about 632 at 0.5.
    return std::exp(std::log(lo) + std::log(hi / lo) * y);
}

double CAudioParamConverterLog::valueToNormalized(const CAudioParamInfo& info, int slot, double v) const
{
    const double lo = info.minValue(slot);
    const double hi = info.maxValue(slot);
    const double t = scaleThreshold;
    // A value of 0 or less has no logarithm, so it takes the base class mapping even in a usable
    // range.
    if (!logUsable(lo, hi, t) || !(v > 0.0))
        return CAudioParamConverter::valueToNormalized(info, slot, v);
    const bool power = std::fabs(scalePower - 1.0) > kEpsilon;
    if (t > 0.0 && v >= 1.0)
        return std::log(v) / std::log(hi) * (1.0 - t) + t;
    if (t > 0.0) {
        double n = std::log(v / lo) / std::log(1.0 / lo);
        if (power)
            n = std::pow(n, scalePower);
        return n * t;
    }
    double n = std::log(v / lo) / std::log(hi / lo);
    if (power)
        n = std::pow(n, scalePower);
    return n;
}

CError* CAudioParamConverterLog::init()
{
    if (CError* error = CObject::init())
        return NRV_PASS_ERROR(error);
    const CTextString powerText = getAttrText(CTextString("scale-power"));
    bool ok = false;
    double value = parseRealText(powerText, &ok);
    scalePower = ok ? value : 1.0;
    // The negated test also rejects NaN. The power must not be 0 because normalizedToValue divides
    // by it.
    if (!(scalePower > 0.0))
        return NRV_NEW_ERROR(
            CTextString("@nrvstr_CAudioParamConverterLog_init_InvalidScalePower Invalid 'scale-power' attribute value %1 specified."),
            powerText);
    const CTextString thresholdText = getAttrText(CTextString("scale-threshold"));
    value = parseRealText(thresholdText, &ok);
    // Unreadable text gives -1, which switches the split off.
    scaleThreshold = ok ? value : -1.0;
    if (scaleThreshold > 1.0)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CAudioParamConverterLog_init_InvalidScaleThreshold Invalid "
                                         "'scale-threshold' attribute value %1 specified."),
                             thresholdText);
    return nullptr;
}

} // namespace nrv
