/*
 * Turns a definition-relative name into a full one by cutting a path component per leading caret,
 * then joining what is left.
 */
#include "Audio/RelativeName.h"

namespace nrv {

CTextString resolveRelativeName(const CTextString& path, const CTextString& name)
{
    if (name.length() > 0 && name.at(0) == '/')
        return name.mid(1);
    CTextString base(path);
    std::uint32_t carets = 0;
    while (carets < name.length() && name.at(carets) == '^') {
        const int dot = base.findLast(".");
        // Carets beyond the path's components are harmless: an empty base just stays empty.
        base = dot < 0 ? CTextString() : base.mid(0, dot);
        ++carets;
    }
    const CTextString rest = name.mid(int(carets));
    if (rest.empty())
        return base;
    if (rest.at(0) == '.') {
        base.append(rest);
        return base;
    }
    base.appendNarrow(".");
    base.append(rest);
    return base;
}

} // namespace nrv
