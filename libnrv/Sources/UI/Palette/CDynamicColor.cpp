/*
 * Connects a colour element's attributes to the ramps its palette holds. init finds the palette,
 * records the defined values and registers the colour; a later attribute change goes through
 * attrColorValue to update, which hands all six values to the data record and notifies the palette
 * only if they differ. A copy registers its parent under its own names and keeps data null, which
 * makes update a no-op for it.
 */
#include "UI/Palette/CDynamicColor.h"
#include "Core/CHandlerThunk.h"

#include "Core/NumberText.h"
#include "UI/Palette/CDynamicPalette.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Palette/CDynamicColor.h",
                                                          CDynamicColor::kDynamicColorHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CDynamicColor";
}

// All six attributes share one handler, since update rereads every value anyway. The handler site
// is the line right after kDynamicColorHandlersLine in the header, so attrColorValue must stay
// directly below that anchor.
void CDynamicColor::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    for (const char* attr : {"brightness", "contrast", "opacity", "tone", "tone2", "tone3"})
        record.addAttrHandler(attr, &attrHandlerThunk<CDynamicColor, &CDynamicColor::attrColorValue, kHandlerSite<0>>);
}

std::int32_t CDynamicColor::parseTone(const CTextString& text)
{
    if (text.empty())
        return -1;
    // The "$" prefix marks the digits as hexadecimal for parseInt: "FF8000" gives 0xFF8000.
    CTextString hex("$");
    hex.append(text);
    bool ok = false;
    const std::int32_t value = parseInt(hex, &ok);
    return ok ? value : -1;
}

CTextString CDynamicColor::hoverNameOf(const CTextString& name)
{
    CTextString hover(name);
    // "Accent" becomes "Accent_Hover" and "Accent_Dark" becomes "Accent_DarkHover"; an empty name
    // gives "Hover".
    hover.appendNarrow(!name.empty() && name.indexOf('_') < 0 ? "_Hover" : "Hover");
    return hover;
}

CDynamicColor::~CDynamicColor()
{
    // Views ask the palette by name: it must not hand out a colour that is gone.
    if (palette)
        palette->unregisterColor(this);
}

CDynamicColor* CDynamicColor::original()
{
    CDynamicColor* colour = this;
    // Each copy is a child of its original, so the walk ends at the tree's root.
    while (colour && colour->isCopy)
        colour = dynamic_cast<CDynamicColor*>(colour->getParent());
    return colour;
}

CError* CDynamicColor::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = findObjectByAttr(CTextString("palette"), palette))
        return passError(error, kSourcePath, __LINE__, getFullName());
    isCopy = getAttrBool(CTextString("is-copy-parent-color"));
    // Checked here because the registration below casts the parent without a test.
    if (isCopy && !dynamic_cast<CDynamicColor*>(getParent()))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CDynamicColor_init_NoParentColor Parent dynamic color not found."));
    // Taken before any later attribute change, so these stay the defined values while update works
    // from the current ones.
    defBrightness = getAttrDouble(CTextString("brightness"));
    defContrast = getAttrDouble(CTextString("contrast"));
    defOpacity = getAttrDouble(CTextString("opacity"));
    defTone = parseTone(getAttrText(CTextString("tone")));
    defTone2 = parseTone(getAttrText(CTextString("tone2")));
    defTone3 = parseTone(getAttrText(CTextString("tone3")));
    name = getShortName();
    hoverName = hoverNameOf(name);
    isInitialised = true;
    if (isCopy) {
        // The parent itself is registered, so a lookup by the copy's name yields the parent.
        // Returning here means a copy needs no gradient-size.
        palette->registerColor(static_cast<CDynamicColor*>(getParent()), name, hoverName);
        return nullptr;
    }
    const std::int32_t gradientSize = getAttrInt(CTextString("gradient-size"));
    if (gradientSize < 1)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CDynamicColor_init_BadGradientSize Gradient size not defined."));
    // The palette owns this record; the colour only points to it. It is obtained before
    // registerColor so that the colour is registered with its data in place.
    data = palette->obtainColorData(name, gradientSize, getAttrBool(CTextString("is-hoverable")));
    palette->registerColor(this, name, hoverName);
    return nullptr;
}

CError* CDynamicColor::attrColorValue(CAttrValue*)
{
    // Changes that arrive too early are not lost: update reads the current attributes whenever it
    // next runs.
    if (!isInitialised || getInitStage() <= 3)
        return nullptr;
    if (CError* error = update())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CDynamicColor::update()
{
    if (isCopy || !data)
        return nullptr;
    const bool changed =
        data->setParams(getAttrDouble(CTextString("brightness")), getAttrDouble(CTextString("contrast")),
                        getAttrDouble(CTextString("opacity")), parseTone(getAttrText(CTextString("tone"))),
                        parseTone(getAttrText(CTextString("tone2"))), parseTone(getAttrText(CTextString("tone3"))));
    // Unchanged values cause no palette notification.
    if (changed && palette)
        if (CError* error = palette->onColorChanged())
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
