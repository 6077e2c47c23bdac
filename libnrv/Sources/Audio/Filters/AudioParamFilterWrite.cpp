/*
 * Builds one parameter change from a filter's values and applies it under the destination's own
 * lock slot; a destination without a parameter is skipped.
 */
#include "Audio/Filters/AudioParamFilterWrite.h"

#include "Audio/Params/CAudioParamInfo.h"

#include <cmath>

namespace nrv {

void writeFilterValues(const CAudioParamFilter::CLockSlot& destination, std::int32_t group, const double* values,
                       std::int32_t count, const CAudioParamChange& cause, const CAudioParamChangeContext& context)
{
    if (!destination.param)
        return;
    CAudioParamChange out;
    out.group = group;
    out.first = 0;
    out.count = count;
    out.truncate = true;
    out.source = cause.source;
    if (destination.info)
        out.format = destination.info->format();
    out.values = count > 0 ? values : nullptr;
    out.data = cause.data;
    destination.param->applyChange(out, destination.lock, &context);
}

std::int32_t roundFilterValue(double v)
{
    // The negated test also catches NaN, and the bound keeps the cast within 32 bits. 2.5 gives 3
    // and -2.5 gives -3.
    if (!(std::fabs(v) <= 1e9))
        return 0;
    return std::int32_t(v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v));
}

} // namespace nrv
