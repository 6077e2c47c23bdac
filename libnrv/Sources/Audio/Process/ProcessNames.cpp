/*
 * Builds full dotted names by trimming and appending text, without checking that the result
 * exists.
 */
#include "Audio/Process/ProcessNames.h"

namespace nrv {

CTextString resolveRelativeName(const CTextString& path, const CTextString& name)
{
    if (name.length() > 0 && name.at(0) == '/')
        return name.mid(1);
    CTextString base(path);
    std::uint32_t i = 0;
    while (i < name.length() && name.at(i) == '^') {
        const int dot = base.findLast(".");
        // Climbing past the last component leaves an empty base, and further climbs keep it empty.
        base = dot < 0 ? CTextString() : base.mid(0, dot);
        ++i;
    }
    if (i == name.length())
        return base;
    const CTextString rest = name.mid(int(i));
    // The return above guarantees rest has a first character.
    if (rest.at(0) != '.')
        base.appendNarrow(".");
    base.append(rest);
    return base;
}

CTextString shortNameOf(const CTextString& fullName)
{
    const int dot = fullName.findLast(".");
    return dot < 0 ? fullName : fullName.mid(dot + 1);
}

} // namespace nrv
