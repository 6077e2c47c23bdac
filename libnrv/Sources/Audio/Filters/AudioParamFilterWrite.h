#pragma once
// Shared step of the parameter filters of this folder: write a run of values
// from element 0 of one group of a destination, inside the running change.
#include "Audio/Params/CAudioParamFilter.h"

namespace nrv {

/// Writes count values (count 0: an empty group) to group of the destination,
/// passing the source change's origin and the caller's context on.
void writeFilterValues(const CAudioParamFilter::CLockSlot& destination, std::int32_t group, const double* values,
                       std::int32_t count, const CAudioParamChange& cause, const CAudioParamChangeContext& context);

/// Rounds half away from zero; values beyond +-1e9 (and NaN) give 0.
std::int32_t roundFilterValue(double v);

} // namespace nrv
