/*
 * Builds the five font slots of a font object from its children and owns the fonts in them. A slot
 * is filled either by initChilds, from a child's file, or by adoptStyle, from a font made in
 * memory; both delete the font they replace, and the destructor deletes what is left.
 */
#include "UI/Resources/CFontObject.h"

namespace nrv {

namespace {
// The location the font object's errors carry (the class's declaring header).
constexpr const char* kLocation = "libnrv/Sources/UI/Resources/CFontObject";
constexpr int kLineChildInit = 11;
constexpr int kLineUnknownStyle = 56;
constexpr int kLineLoad = 62;

// The position is the style index, so the order must match the Style enum: "italic" stands at 2,
// which is kItalic.
const char* const kStyleNames[CFontObject::kStyleCount] = {"bold", "bold-italic", "italic", "regular", "superscript"};
} // namespace

CObject* CFontObject::create()
{
    return new CFontObject();
}

CFontObject::~CFontObject()
{
    for (std::uint32_t i = mStyles.size(); i-- > 0;)
        delete mStyles[i];
}

void CFontObject::adoptStyle(std::int32_t index, CFont* font)
{
    if (index < 0 || index >= kStyleCount) {
        delete font;
        return;
    }
    // The array may still be empty here, so it is padded with nulls before a slot is addressed.
    while (mStyles.size() < std::uint32_t(kStyleCount))
        mStyles.add(nullptr);
    delete mStyles[std::uint32_t(index)];
    mStyles[std::uint32_t(index)] = font;
}

std::int32_t CFontObject::styleIndex(const CTextString& name)
{
    for (std::int32_t i = 0; i < kStyleCount; ++i)
        if (name.compare(kStyleNames[i]) == 0)
            return i;
    return -1;
}

CError* CFontObject::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kLocation, kLineChildInit, getFullName());
    // Exactly five slots: extra fonts go, new slots are empty.
    constexpr std::uint32_t slots = kStyleCount;
    // Counts down to the first extra slot: with seven entries, 6 and 5 are deleted, and 0 to 4
    // keep their fonts.
    for (std::uint32_t i = mStyles.size(); i-- > slots;)
        delete mStyles[i];
    const std::uint32_t old = mStyles.size() < slots ? mStyles.size() : slots;
    mStyles.setSize(slots);
    for (std::uint32_t i = old; i < slots; ++i)
        mStyles[i] = nullptr;

    const CTextString isStyle("is-font-style"), file("file");
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        const CObject* child = getChild(i);
        if (!child->getAttrBool(isStyle))
            continue;
        const CTextString name = child->getShortName();
        const std::int32_t index = styleIndex(name);
        if (index < 0)
            return addError(nullptr, kLocation, kLineUnknownStyle, getFullName(),
                            "@nrvstr_CFontObject_initChilds_UnknownFontStyle Unknown font style '%1'.", name);
        auto* font = new CFont();
        delete mStyles[std::uint32_t(index)];
        // The slot owns the font before loading starts, so the error return below leaks nothing.
        mStyles[std::uint32_t(index)] = font;
        if (CError* error = font->loadResource(child->getAttrText(file)))
            return passError(error, kLocation, kLineLoad, getFullName());
    }
    return nullptr;
}

} // namespace nrv
