/*
 * Counts how often each positive pair number occurs in one group and clears the bypass value at
 * the first repeat.
 */
#include "Audio/Filters/CAudioParamFilterBypassMS.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Filters/AudioParamFilterWrite.h"
#include "Core/CSortedMap.h"

namespace nrv {

void CAudioParamFilterBypassMS::apply(const CLockSlot* sources, const CLockSlot* destinations,
                                      const CAudioParamChange& change, const CAudioParamChangeContext& context)
{
    // A whole-format change is evaluated on group 0 but still written under change.group below.
    const std::int32_t g = change.group == CAudioParamChange::kFormatGroup ? 0 : change.group;
    double result = 1.0;
    const CAudioParamStorage* s = sources[0].current;
    if (s && s->hasFormatSet() && g >= 0 && g < s->getGroupCount() && s->getElementCount(g) > 0) {
        CSortedMap<std::int32_t, std::int32_t> uses;
        for (std::int32_t i = 0; i < s->getElementCount(g); ++i) {
            const std::int32_t pair = roundFilterValue(s->getValue(g, i, 0.0));
            // Values 0, 1, 1 give 0, whereas 0, 0, 1 keep 1 because zeros are never counted.
            if (pair > 0 && ++uses.obtain(pair)->value > 1)
                result = 0.0;
        }
    }
    writeFilterValues(destinations[0], change.group, &result, 1, change, context);
}

} // namespace nrv
