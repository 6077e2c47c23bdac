/*
 * Turns four on/off switches into the attributes that carry the look, such as opacities, spreads
 * and colour names. Each switch handler ignores its value and runs updateStyle, which reads all
 * four switches again, because several results depend on two of them. Afterwards the views holding
 * the shared data's windows are invalidated so that they redraw with the new values.
 */
#include "UI/Window/CStyle.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowSharedData.h"

#include <string>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CStyle";

bool switchOn(const CObject& o, const char* name)
{
    return o.getAttrBool(CTextString(name));
}

// Index is the handler's distance from the anchor line in the header, so the order of the
// declarations there and the numbers in registerHandlers must change together.
template <int Index>
constexpr CHandlerSite kAttrSite{"libnrv/Sources/UI/Window/CStyle.h", CStyle::kStyleAttrsLine + 1 + Index};
} // namespace

CError* CStyle::attrUiFlatPanels(CAttrValue*)
{
    return updateStyle();
}

CError* CStyle::attrUiShadows(CAttrValue*)
{
    return updateStyle();
}

CError* CStyle::attrUiSpotlight(CAttrValue*)
{
    return updateStyle();
}

CError* CStyle::attrUiTextures(CAttrValue*)
{
    return updateStyle();
}

CError* CStyle::updateStyle()
{
    const bool flat = switchOn(*this, "ui-flat-panels");
    const bool shadows = switchOn(*this, "ui-shadows");
    const bool spotlight = switchOn(*this, "ui-spotlight");
    const bool textures = switchOn(*this, "ui-textures");
    const auto fail = [this](CError* error, int line) {
        return addError(error, kSourcePath, line, getFullName(), sharedEmptyString());
    };
    // The attribute says hidden, so the switch is inverted: spotlight on writes 0. The first
    // setter that fails ends the update, and the attributes written before it keep their new
    // values.
    if (CError* e = setAttrInt(CTextString("is-global-light-hidden"), spotlight ? 0 : 1))
        return fail(e, __LINE__);
    if (CError* e = setAttrInt(CTextString("is-shadow-hidden"), shadows ? 0 : 1))
        return fail(e, __LINE__);
    if (CError* e = setAttrText(CTextString("title-frame-spread"), CTextString(flat ? "1" : "0"), true))
        return fail(e, __LINE__);
    if (CError* e = setAttrText(CTextString("title-frame-spread-overlays"), CTextString(flat ? "-1" : "-2"), true))
        return fail(e, __LINE__);
    // Flat panels force 0 whatever the spotlight says; otherwise it is 0.66 with the spotlight and
    // 1.0 without.
    if (CError* e =
            setAttrDouble(CTextString("overlay-gradient-opacity"), (flat ? 0.0 : 1.0) * (spotlight ? 0.66 : 1.0)))
        return fail(e, __LINE__);
    if (CError* e = setAttrDouble(CTextString("scroller-shadow-opacity"), shadows ? 0.33 : 0.0))
        return fail(e, __LINE__);
    // Textures on give 1.0, or 0.75 on flat panels; textures off still leave 0.33, and only flat
    // panels without textures reach 0.
    const double textureOpacity = textures ? (flat ? 0.75 : 1.0) : (flat ? 0.0 : 0.33);
    if (CError* e = setAttrDouble(CTextString("overlay-texture-opacity"), textureOpacity))
        return fail(e, __LINE__);
    // "RealisticPanel" needs both textures and flat panels off, while the gradient below depends
    // on textures alone.
    const char* panel = textures || flat ? "Panel" : "RealisticPanel";
    if (CError* e = setAttrText(CTextString("panel-color"), CTextString(panel), true))
        return fail(e, __LINE__);
    const char* gradient = textures ? "PanelGradient" : "RealisticPanelGradient";
    if (CError* e = setAttrText(CTextString("panel-gradient-color"), CTextString(gradient), true))
        return fail(e, __LINE__);

    // Bound at the first update: the switches may be set before the style
    // has its place in the tree, and the path is the same for every style.
    if (!mSharedData.owner())
        mSharedData.init(this, CTextString("ui.window-shared-data"), CTextString(), nullptr, CTextString());
    CWindowSharedData* shared = mSharedData.getChecked();
    // Without shared data there are no windows to redraw; the attributes are already set, so this
    // is no error.
    if (!shared)
        return nullptr;
    // The list is resolved through findObject at each update, so an entry that finds no object, or
    // whose parent is not a view, is passed over.
    for (std::uint32_t i = 0; i < shared->windows().count(); ++i)
        if (CObject* window = findObject(shared->windows()[i]))
            if (auto* root = dynamic_cast<CView*>(window->getParent()))
                root->invalidate();
    return nullptr;
}

CObject* CStyle::create()
{
    return new CStyle();
}

void CStyle::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("ui-flat-panels", &attrHandlerThunk<CStyle, &CStyle::attrUiFlatPanels, kAttrSite<0>>);
    record.addAttrHandler("ui-shadows", &attrHandlerThunk<CStyle, &CStyle::attrUiShadows, kAttrSite<1>>);
    record.addAttrHandler("ui-spotlight", &attrHandlerThunk<CStyle, &CStyle::attrUiSpotlight, kAttrSite<2>>);
    record.addAttrHandler("ui-textures", &attrHandlerThunk<CStyle, &CStyle::attrUiTextures, kAttrSite<3>>);
}

} // namespace nrv
