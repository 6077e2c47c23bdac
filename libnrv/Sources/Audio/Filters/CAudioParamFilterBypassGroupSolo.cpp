/*
 * Scans the first element of every non-empty group and stops at the first value of 0.5 or more.
 */
#include "Audio/Filters/CAudioParamFilterBypassGroupSolo.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Filters/AudioParamFilterWrite.h"

namespace nrv {

void CAudioParamFilterBypassGroupSolo::apply(const CLockSlot* sources, const CLockSlot* destinations,
                                             const CAudioParamChange& change, const CAudioParamChangeContext& context)
{
    double result = 1.0;
    const CAudioParamStorage* s = sources[0].current;
    if (s && s->hasFormatSet()) {
        for (std::int32_t g = 0; g < s->getGroupCount(); ++g) {
            if (s->getElementCount(g) > 0 && s->getValue(g, 0, 0.0) >= 0.5) {
                result = 0.0;
                break;
            }
        }
    }
    // Goes to group 0 whichever group changed, because the result depends on all groups. A source
    // without a format gives 1.
    writeFilterValues(destinations[0], 0, &result, 1, change, context);
}

} // namespace nrv
