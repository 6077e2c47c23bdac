#include "Audio/Filters/CAudioFilterGenParams.h"

namespace nrv {

bool CAudioFilterGenParams::getValue(const char* name, double* out) const
{
    if (!names || !values || !name || !out)
        return false;
    const auto* entry = names->find(CTextString(name));
    if (!entry || entry->value < 0 || entry->value >= valueCount)
        return false;
    *out = values[entry->value];
    return true;
}

} // namespace nrv
