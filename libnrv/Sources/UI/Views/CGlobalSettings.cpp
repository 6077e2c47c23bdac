/*
 * Converts each preference as its attribute arrives, so the getters only return stored numbers and
 * flags. A missing or unconvertible value is stored as precision 0, false or 0 frames, which can
 * differ from the member's initial value: mShowKnobLabels starts true but turns false.
 */
#include "UI/Views/CGlobalSettings.h"

#include <cmath>

namespace nrv {
namespace {

double precisionOf(CAttrValue* value)
{
    double p = 0.0;
    // Non-finite input counts as 0 as well, since it would otherwise spread through the
    // exponentials into each drag step. Finite values are not limited to 0..1.
    if (!value || !value->toReal(p) || !std::isfinite(p))
        p = 0.0;
    return p;
}

bool booleanOf(CAttrValue* value)
{
    bool b = false;
    if (!value || !value->toBoolean(b))
        b = false;
    return b;
}

} // namespace

double CGlobalSettings::dragFactorOf(double p)
{
    // Precision 0 gives 0.05, 0.5 about 0.0071 and 1 gives 0.001; a higher precision means a finer
    // drag.
    return std::exp(std::log(0.05) + p * std::log(0.02));
}

double CGlobalSettings::wheelFactorOf(double p)
{
    // Runs from 0.2 at precision 0 down to 0.005 at 1.
    return std::exp(std::log(0.2) + p * std::log(0.025));
}

double CGlobalSettings::shiftFactorOf(double p)
{
    // Precision 0 gives 1 / 1.5, about 0.667, and 1 gives 1 / 10 = 0.1.
    return 1.0 / std::exp(std::log(1.5) + p * std::log(6.666666666666667));
}

// Taking the member as a template argument yields a separate plain function for each flag, which
// fits the handler signature without extra state.
template <auto Member> CError* CGlobalSettings::onBool(CObject* object, CAttrValue* value)
{
    static_cast<CGlobalSettings*>(object)->*Member = booleanOf(value);
    return nullptr;
}

CError* CGlobalSettings::onDragPrecision(CObject* object, CAttrValue* value)
{
    // Until this first runs the factor is the initial 0, not the 0.05 of precision 0.
    static_cast<CGlobalSettings*>(object)->mDragFactor = dragFactorOf(precisionOf(value));
    return nullptr;
}

CError* CGlobalSettings::onWheelPrecision(CObject* object, CAttrValue* value)
{
    static_cast<CGlobalSettings*>(object)->mWheelFactor = wheelFactorOf(precisionOf(value));
    return nullptr;
}

CError* CGlobalSettings::onShiftPrecision(CObject* object, CAttrValue* value)
{
    static_cast<CGlobalSettings*>(object)->mShiftFactor = shiftFactorOf(precisionOf(value));
    return nullptr;
}

CError* CGlobalSettings::onFramesPerSecond(CObject* object, CAttrValue* value)
{
    std::int32_t fps = 0;
    if (!value || !value->toInteger(fps))
        fps = 0;
    // Stored unchecked, so readers can meet zero or a negative rate.
    static_cast<CGlobalSettings*>(object)->mFramesPerSecond = fps;
    return nullptr;
}

CObject* CGlobalSettings::create()
{
    return new CGlobalSettings();
}

void CGlobalSettings::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("drag-precision", &onDragPrecision);
    record.addAttrHandler("frames-per-second", &onFramesPerSecond);
    record.addAttrHandler("is-curve-drag-adds-points", &onBool<&CGlobalSettings::mCurveDragAddsPoints>);
    record.addAttrHandler("is-mouse-wheel-on-lists", &onBool<&CGlobalSettings::mMouseWheelOnLists>);
    record.addAttrHandler("mouse-wheel-precision", &onWheelPrecision);
    record.addAttrHandler("radial-knob-mode", &onBool<&CGlobalSettings::mRadialKnobMode>);
    record.addAttrHandler("shift-key-precision", &onShiftPrecision);
    record.addAttrHandler("show-knob-labels", &onBool<&CGlobalSettings::mShowKnobLabels>);
    record.addAttrHandler("show-preset-selector", &onBool<&CGlobalSettings::mShowPresetSelector>);
    record.addAttrHandler("show-virtual-keyboard", &onBool<&CGlobalSettings::mShowVirtualKeyboard>);
    record.addAttrHandler("tablet-mode", &onBool<&CGlobalSettings::mTabletMode>);
}

} // namespace nrv
