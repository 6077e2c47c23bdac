/*
 * Fills a sorted map with the colour texts of the flagged children while the children are
 * initialised; findColor then only looks up that map.
 */
#include "UI/Resources/CColorSwatch.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CColorSwatch";
}

CObject* CColorSwatch::create()
{
    return new CColorSwatch();
}

CError* CColorSwatch::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CTextString isColor("is-color"), index("index"), color("color");
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        const CObject* child = getChild(i);
        // getAttrBool is false for a missing or unconvertible attribute.
        if (!child->getAttrBool(isColor))
            continue;
        // Two flagged children without "index" both land on entry 0, and the second one's colour
        // stays.
        colors.obtain(child->getAttrInt(index))->value = child->getAttrText(color);
    }
    return nullptr;
}

// The pointer leads into the map's own entry, so the caller must not delete it.
const CTextString* CColorSwatch::findColor(std::int32_t index) const
{
    auto* entry = colors.find(index);
    return entry ? &entry->value : nullptr;
}

} // namespace nrv
