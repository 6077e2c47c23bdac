// Band on/off: a double click on a band switches the selected bands of the
// same state off (remembering their type) or back on; the first real step
// of a drag switches a band that is off back on.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/Surface/CControlSurfaceSelection.h"

#include <cmath>

namespace nrv {

namespace {
// NaN and infinities become 0, which isBandOn reads as a band that is off. The clamp to ±1e9 keeps
// the rounded result inside 32 bits.
std::int32_t rounded(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::int32_t(std::lround(std::fmax(-1e9, std::fmin(1e9, v))));
}

CUIParam::Values one(double v)
{
    CUIParam::Values r;
    r.v[0] = v;
    return r;
}
} // namespace

bool CControlSurfaceEvents::isBandOn(const CPointRef& ref)
{
    const CLayerData* data = layerAt(ref.layer);
    CUIParam* mode = data ? data->param(kParamFilterMode) : nullptr;
    return !mode || rounded(mode->getValues(ref.point).v[0]) != 0;
}

CError* CControlSurfaceEvents::toggleBandType(const CPointRef& ref, bool onlySwitchOn, bool submitUndo,
                                              bool& gluedChanged)
{
    // Cleared before the early returns; only restoring a remembered type while glued to the curve
    // sets it.
    gluedChanged = false;
    const CLayerData* data = layerAt(ref.layer);
    CUIParam* mode = data ? data->param(kParamFilterMode) : nullptr;
    CUIParam* prev = data ? data->param(kParamPrevFilterMode) : nullptr;
    const CPointData* p = getPointByRef(ref);
    if (!mode || !prev || !p)
        return nullptr;
    // Both values are read before any write. With mode 3 and nothing remembered, one call stores 3
    // and writes mode 0; the next finds mode 0 and 3 remembered and writes 3 back.
    const std::int32_t m = rounded(mode->getValues(ref.point).v[0]);
    const std::int32_t before = rounded(prev->getValues(ref.point).v[0]);
    undoGroup.addParam(mode);
    if (m != 0) {
        if (onlySwitchOn)
            return nullptr;
        // Off, remembering the type.
        undoGroup.addParam(prev);
        prev->setValues(ref.point, one(double(m)));
        mode->setValues(ref.point, one(0.0));
    } else if (before != 0) {
        mode->setValues(ref.point, one(double(before)));
        gluedChanged = isGluedToCurve;
        if (CError* error = updateCurrentGraphPoint(true))
            return located(error, __LINE__);
    } else {
        // The band is off with no type to restore, so one is chosen from its frequency. The stored
        // x is a surface position and is mapped to the parameter's normalized value first, which
        // getAutoBandType expects.
        mode->setValues(ref.point, one(double(getAutoBandType(ref.layer, surfaceToParam(p->x, 0, ref.layer)))));
        if (CError* error = updateCurrentGraphPoint(true))
            return located(error, __LINE__);
    }
    // A caller switching several bands passes true for the last one only, so their writes gather
    // in undoGroup and become one undo step.
    if (submitUndo) {
        lastUndoText = CTextString("Filter type change");
        undoGroup.submit(lastUndoText);
        ++gestureUndoCount;
    }
    CAttrMap args;
    args.obtain(CTextString("index"))->value.setInteger(ref.point);
    if (CError* error = notify(CTextString("band-mode-changed"), args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CControlSurfaceEvents::toggleSelectedBands(const CPointRef& hit)
{
    // The clicked band's state is taken once, before the loop flips it. With bands 1 and 2 on and
    // band 4 off, all selected, a double click on 1 switches 1 and 2 off and leaves 4 alone.
    const bool on = isBandOn(hit);
    const std::vector<CPointRef> sel = selection->items(false);
    std::vector<CPointRef> targets;
    for (const CPointRef& ref : sel)
        if (isValidPointRef(ref) && isBandOn(ref) == on)
            targets.push_back(ref);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        bool glued = false;
        if (CError* error = toggleBandType(targets[i], false, i + 1 == targets.size(), glued))
            return error;
    }
    if (isGluedToCurve)
        if (CPointData* p = getPointByRef(hit)) {
            // Marking the clicked point makes the next commit write it although no drag moved it.
            p->isMoved = true;
            markPointForRewrite(hit);
        }
    return nullptr;
}

} // namespace nrv
