#include "UI/Window/CStyle.h"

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

CError* onSwitch(CObject* object, CAttrValue*)
{
    if (CError* error = static_cast<CStyle*>(object)->updateStyle())
        return addError(error, kSourcePath, __LINE__, object->getFullName(), sharedEmptyString());
    return nullptr;
}
} // namespace

CError* CStyle::updateStyle()
{
    const bool flat = switchOn(*this, "ui-flat-panels");
    const bool shadows = switchOn(*this, "ui-shadows");
    const bool spotlight = switchOn(*this, "ui-spotlight");
    const bool textures = switchOn(*this, "ui-textures");
    const auto fail = [this](CError* error, int line) {
        return addError(error, kSourcePath, line, getFullName(), sharedEmptyString());
    };
    if (CError* e = setAttrInt(CTextString("is-global-light-hidden"), spotlight ? 0 : 1))
        return fail(e, __LINE__);
    if (CError* e = setAttrInt(CTextString("is-shadow-hidden"), shadows ? 0 : 1))
        return fail(e, __LINE__);
    if (CError* e = setAttrText(CTextString("title-frame-spread"), CTextString(flat ? "1" : "0"), true))
        return fail(e, __LINE__);
    if (CError* e = setAttrText(CTextString("title-frame-spread-overlays"), CTextString(flat ? "-1" : "-2"), true))
        return fail(e, __LINE__);
    if (CError* e =
            setAttrDouble(CTextString("overlay-gradient-opacity"), (flat ? 0.0 : 1.0) * (spotlight ? 0.66 : 1.0)))
        return fail(e, __LINE__);
    if (CError* e = setAttrDouble(CTextString("scroller-shadow-opacity"), shadows ? 0.33 : 0.0))
        return fail(e, __LINE__);
    const double textureOpacity = textures ? (flat ? 0.75 : 1.0) : (flat ? 0.0 : 0.33);
    if (CError* e = setAttrDouble(CTextString("overlay-texture-opacity"), textureOpacity))
        return fail(e, __LINE__);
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
    if (!shared)
        return nullptr;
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
    for (const char* name : {"ui-flat-panels", "ui-shadows", "ui-spotlight", "ui-textures"})
        record.addAttrHandler(name, &onSwitch);
}

} // namespace nrv
