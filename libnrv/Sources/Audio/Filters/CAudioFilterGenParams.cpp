/*
 * Finds a value in two steps, name to index and index to value, and writes out only after the
 * pointers and the index range have been checked.
 */
#include "Audio/Filters/CAudioFilterGenParams.h"

namespace nrv {

bool CAudioFilterGenParams::getValue(const char* name, double* out) const
{
    if (!name)
        return false;
    return getValue(CTextString(name), out);
}

bool CAudioFilterGenParams::getValue(const CTextString& name, double* out) const
{
    if (!names || !values || !out)
        return false;
    const auto* entry = names->find(name);
    if (!entry || entry->value < 0 || entry->value >= valueCount)
        return false;
    *out = values[entry->value];
    return true;
}

} // namespace nrv
