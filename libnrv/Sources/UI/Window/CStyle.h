#pragma once
// "ui:style": four look-and-feel switches ("ui-flat-panels", "ui-shadows",
// "ui-spotlight", "ui-textures", booleans) turned into the attributes the
// definitions read from it ("is-global-light-hidden", "is-shadow-hidden",
// "title-frame-spread", "title-frame-spread-overlays",
// "overlay-gradient-opacity", "scroller-shadow-opacity",
// "overlay-texture-opacity", "panel-color", "panel-gradient-color"). Every
// switch set recomputes all of them and has the root view of every open
// window placed and drawn again. The window shared data is held as a typed
// reference to "ui.window-shared-data", resolved at every update (so a
// shared data made anew is found). UI thread only.
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "UI/Window/CWindowSharedData.h"

namespace nrv {

class CStyle : public CObject {
public:
    /// Recomputes the derived attributes from the four switches, then
    /// refreshes the windows listed in "ui.window-shared-data".
    CError* updateStyle();
    /// Handlers of the four switches: each re-applies the whole style.
    static constexpr int kStyleAttrsLine = __LINE__;
    virtual CError* attrUiFlatPanels(CAttrValue* value);
    virtual CError* attrUiShadows(CAttrValue* value);
    virtual CError* attrUiSpotlight(CAttrValue* value);
    virtual CError* attrUiTextures(CAttrValue* value);

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    CTarget<CWindowSharedData*> mSharedData;
};

} // namespace nrv
