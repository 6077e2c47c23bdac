/*
 * Maps a slot's value to its normalized position and back along a straight line between the slot's
 * minimum and maximum, which may be in reverse order.
 */
#include "Audio/Params/CAudioParamConverter.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamConverter";

} // namespace

double CAudioParamConverter::clampToRange(double v, double lo, double hi)
{
    if (lo > hi) {
        // For a reversed range such as lo 10, hi -10, the value 12 gives 10 and -15 gives -10.
        if (v < hi)
            return hi;
        if (v > lo)
            return lo;
        return v;
    }
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

double CAudioParamConverter::normalizedToValue(const CAudioParamInfo& info, int slot, double x) const
{
    const double lo = info.minValue(slot);
    const double hi = info.maxValue(slot);
    // The position is not clamped: with -20 to 20, 0.25 gives -10 and 1.5 gives 40.
    return lo + (hi - lo) * x;
}

double CAudioParamConverter::valueToNormalized(const CAudioParamInfo& info, int slot, double value) const
{
    const double lo = info.minValue(slot);
    const double hi = info.maxValue(slot);
    // Definitions refuse lo == hi; an info built otherwise maps to 0, not NaN.
    return hi == lo ? 0.0 : (value - lo) / (hi - lo);
}

double CAudioParamConverter::normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const
{
    // The call is virtual, so a rounding converter also rounds its display value.
    return normalizedToValue(info, slot, x);
}

CError* CAudioParamConverter::initChilds()
{
    if (CError* error = CObject::initChilds())
        return NRV_PASS_ERROR(error);
    label = getAttrText(CTextString("label"));
    isDiscrete = getAttrBool(CTextString("is-discrete"));
    return nullptr;
}

double CAudioParamConverterRound::normalizedToValue(const CAudioParamInfo& info, int slot, double x) const
{
    // With a range of 0 to 3, position 0.5 gives 1.5 and so 2.
    return roundHalfAway(CAudioParamConverter::normalizedToValue(info, slot, x));
}

} // namespace nrv
