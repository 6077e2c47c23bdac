#pragma once
// "ui:global-settings" at "ui.global-settings": the user's editor
// preferences turned into the numbers controls use. The definitions bind
// each attribute to the machine-wide shared attribute of the same name under
// "ui.global-data"; this object stores nothing itself.
//
// Precision p (a real, 0 when not convertible) gives factors on a
// logarithmic scale: drag 0.05 × 0.02^p, wheel 0.2 × 0.025^p, Shift
// 1 / (1.5 × (20/3)^p). UI thread only.
#include "Core/CObject.h"
#include "UI/Views/CViewUserSettings.h"

#include <cstdint>

namespace nrv {

class CGlobalSettings : public CObject, public CViewUserSettings {
public:
    static double dragFactorOf(double precision);
    static double wheelFactorOf(double precision);
    static double shiftFactorOf(double precision);

    double dragFactor() const { return mDragFactor; }
    double wheelFactor() const { return mWheelFactor; }
    double shiftFactor() const { return mShiftFactor; }
    std::int32_t framesPerSecond() const { return mFramesPerSecond; }
    bool curveDragAddsPoints() const { return mCurveDragAddsPoints; }
    bool mouseWheelOnLists() const { return mMouseWheelOnLists; }
    bool radialKnobMode() const { return mRadialKnobMode; }
    bool showKnobLabels() const { return mShowKnobLabels; }
    bool showPresetSelector() const { return mShowPresetSelector; }
    bool showVirtualKeyboard() const override { return mShowVirtualKeyboard; }
    bool tabletMode() const { return mTabletMode; }

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    template <auto Member> static CError* onBool(CObject* object, CAttrValue* value);
    static CError* onDragPrecision(CObject* object, CAttrValue* value);
    static CError* onWheelPrecision(CObject* object, CAttrValue* value);
    static CError* onShiftPrecision(CObject* object, CAttrValue* value);
    static CError* onFramesPerSecond(CObject* object, CAttrValue* value);

    double mDragFactor = 0.0;
    std::int32_t mFramesPerSecond = 0;
    bool mCurveDragAddsPoints = true;
    bool mMouseWheelOnLists = false;
    bool mRadialKnobMode = false;
    bool mShowKnobLabels = true;
    bool mShowPresetSelector = false;
    bool mShowVirtualKeyboard = true;
    bool mTabletMode = false;
    double mWheelFactor = 0.0;
    double mShiftFactor = 0.0;
};

} // namespace nrv
