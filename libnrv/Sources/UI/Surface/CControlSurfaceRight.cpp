// The right button (freehand strokes across the sliders or points, the
// select-all click), the wheel (band widths, or slider values) and the
// extra buttons (stepping a band's filter type).
#include "UI/Surface/CControlSurfaceEvents.h"

#include "Core/CDebugLog.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Params/CValueList.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
// Smallest difference between two positions that strokeStep still divides by.
constexpr double kEpsilon = 2.220446049250313e-16;
// Stands for "no neighbour on that side", so the stripe of an outermost point runs on without a
// practical end.
constexpr double kFar = 1e10;

} // namespace

// Tries the globalSettings reference first, then a lookup by name. Returns null when neither gives
// a CGlobalSettings, so callers must check, as onMouseWheel does.
CGlobalSettings* CControlSurfaceEvents::settings()
{
    if (auto* s = dynamic_cast<CGlobalSettings*>(globalSettings.resolve()))
        return s;
    return dynamic_cast<CGlobalSettings*>(findObject(CTextString("ui.global-settings")));
}

CError* CControlSurfaceEvents::onMousePressR(CAttrMap& args)
{
    // Copying the frequency is all such a press does.
    if (isCopyFreqToClipboard)
        return copyFrequencyWithNotice();
    // Runs before the guard below, so the command fires even while another gesture is running.
    if (CError* error = runCommand(CTextString("mouse-press-r")))
        return located(error, __LINE__);
    if (isButtonDown || isStroking)
        return nullptr;
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    if (getMapBoolean(args, "is-alt") && isZoomingEnabled) {
        // Alt + right drag pans the view.
        pointDrag.start(this, nullptr, false, true, false);
        // onMouseReleaseR tests this flag to stop the drag without committing edits or submitting
        // an undo step.
        isPanning = true;
        isRightDown = true;
        return nullptr;
    }
    holdLayerParams();
    isRightDown = true;
    if (isFreehandModeAllowed) {
        beginStroke(x, y, getMapBoolean(args, "is-ctrl"));
        return nullptr;
    }
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    hoverTrackPoint = CPointRef{};
    gestureParams.clear();
    // The point menu.
    if (CError* error = startUnholdTimer())
        return located(error, __LINE__);
    if (CError* error = openBandTypePopup(x, y))
        return located(error, __LINE__);
    listenUpdateTimer(true);
    requestRedraw();
    return nullptr;
}

void CControlSurfaceEvents::beginStroke(double x, double y, bool resetToDefault)
{
    // Length and last position start at the press, so the strokeStep call below adds zero length.
    // Outside slider mode a press alone therefore changes no point while freehandRightButtonDelta
    // is above zero; in slider mode it writes at once.
    strokeLength = 0.0;
    strokeLastX = x;
    strokeLastY = y;
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    hoverTrackPoint = CPointRef{};
    gestureParams.clear();
    isStroking = true;
    strokeResets = resetToDefault;
    strokeStep(x, y, resetToDefault);
    listenUpdateTimer(true);
    requestRedraw();
}

// Applies the stroke from the last position to (x, y). Points whose stripe holds the pointer take
// its value; points that a fast move jumped over take the value interpolated where the stroke
// crossed them.
void CControlSurfaceEvents::strokeStep(double x, double y, bool resetToDefault)
{
    const double px = strokeLastX, py = strokeLastY;
    // Updated before the threshold test, so the first step that edits starts at the previous event
    // and not back at the press.
    strokeLastX = x;
    strokeLastY = y;
    // Sums the path travelled, not the distance from the press, so going back and forth also
    // passes the threshold.
    strokeLength += std::hypot(x - px, y - py);
    if (!isSliderMode && strokeLength < freehandRightButtonDelta)
        return;
    // A point the stroke may edit. "at" is its pixel position on the axis the points are spread
    // along: x for a vertical layer, y otherwise.
    struct Candidate {
        CPointRef ref;
        double at;
        bool vertical;
    };
    std::vector<Candidate> candidates;
    for (const CGraphPoint& g : graphPoints) {
        const CLayerData* data = layerAt(g.ref.layer);
        if (!data || !data->isEditable || data->isDisconnected || !getPointByRef(g.ref))
            continue;
        candidates.push_back({g.ref, data->isVertical ? g.x : g.y, data->isVertical});
    }
    for (const Candidate& c : candidates) {
        // The stripe of a point reaches halfway to its neighbours.
        double r = kFar, l = kFar;
        // Only points of the same orientation limit a stripe. Points at exactly the same position
        // are skipped, so they share one stripe instead of shrinking it to nothing. With points at
        // 100, 140 and 200, the middle one gets l = 40 and r = 60, a stripe from 120 to 170.
        for (const Candidate& o : candidates) {
            if (o.ref == c.ref || o.vertical != c.vertical)
                continue;
            if (o.at > c.at)
                r = std::min(r, o.at - c.at);
            else if (o.at < c.at)
                l = std::min(l, c.at - o.at);
        }
        // The weight is the share of the segment travelled when the point is reached. Moving from
        // 100 to 200 past a point at 130 that lies outside its stripe by then gives 0.3; if the
        // other coordinate went from 50 to 90, the point takes 62.
        const double now = c.vertical ? x : y, before = c.vertical ? px : py;
        double weight = 0.0;
        if (now > c.at - l / 2.0 && now < c.at + r / 2.0)
            weight = 1.0;
        else if (c.at > std::min(now, before) && c.at < std::max(now, before))
            weight = std::fabs(now - before) <= kEpsilon ? 1.0 : std::fabs((c.at - before) / (now - before));
        else
            continue;
        CPointData* p = getPointByRef(c.ref);
        const CLayerData* data = layerAt(c.ref.layer);
        CUIParam* u = data->param(kParamXY) ? data->param(kParamXY) : data->param(c.vertical ? kParamY : kParamX);
        // Converts pixels to 0..1 of the plot. Pixel y grows downwards, so it is flipped: plotTop
        // gives 1 and plotTop + plotHeight gives 0.
        double value = c.vertical ? 1.0 - (py - weight * (py - y) - plotTop) / plotHeight
                                  : (px - weight * (px - x) - plotLeft) / plotWidth;
        // A band that is off comes back on under the stroke.
        bool glued = false;
        logAndDiscardError(toggleBandType(c.ref, true, true, glued));
        if (resetToDefault)
            if (CUIParam* yParam = data->param(kParamY))
                value = yParam->getDefaultNormalized(c.ref.point, 0);
        // The edit value keeps what lies beyond the plot, while the shown coordinate is clamped to
        // 0..1.
        if (c.vertical) {
            p->editY = value;
            p->y = std::clamp(value, 0.0, 1.0);
        } else {
            p->editX = value;
            p->x = std::clamp(value, 0.0, 1.0);
        }
        markPointForRewrite(c.ref);
        if (gestureParams.empty() && u) {
            undoGroup.addParam(u);
            gestureParams.push_back(u);
        }
    }
    trackDrawnPointChanges();
    requestRedraw();
}

CError* CControlSurfaceEvents::onMouseReleaseR(CAttrMap& args)
{
    if (isCopyFreqToClipboard)
        return nullptr;
    // The press was not accepted, so there is no gesture to finish and just the command runs.
    if (!isRightDown)
        return runCommand(CTextString("mouse-release-r"));
    isRightDown = false;
    if (isPanning) {
        pointDrag.stop();
        isPanning = false;
        return runCommand(CTextString("mouse-release-r"));
    }
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    // Pending edits are committed before undoGroup.submit, so that the undo step closes after the
    // values are written.
    if (CError* error = commitEdits())
        return located(error, __LINE__);
    lastUndoText = CTextString("Control point position change");
    undoGroup.submit(lastUndoText);
    ++gestureUndoCount;
    gestureParams.clear();
    // Must be read before isStroking is cleared. strokeLength keeps its value after a stroke, so
    // the flag is needed to ignore an old length.
    const bool stroked = isStroking && strokeLength >= freehandRightButtonDelta;
    isStroking = false;
    listenUpdateTimer(false);
    if (CError* error = startUnholdTimer())
        return located(error, __LINE__);
    endValueDrag(false);
    // Selects all only for a click: a stroke past the threshold, slider mode or a release on a
    // selected point leaves the selection as it is.
    if (!selection->containsPosition(x, y) && !isSliderMode && (!isFreehandModeAllowed || !stroked)) {
        // A right click selects every point of the current layer.
        selection->clear(false);
        // The layer and editable tests are made here; add() itself turns away points of
        // disconnected, freeform or hidden layers.
        for (const CGraphPoint& g : graphPoints)
            if (g.ref.layer == currentLayer)
                if (const CLayerData* data = layerAt(g.ref.layer); data && data->isEditable)
                    selection->add(g.ref, false);
    }
    requestRedraw();
    if (CError* error = runCommand(CTextString("mouse-release-r")))
        return located(error, __LINE__);
    return nullptr;
}

CError* CControlSurfaceEvents::onMouseWheel(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-wheel")))
        return located(error, __LINE__);
    const double delta = getMapFiniteReal(args, "delta");
    CGlobalSettings* s = settings();
    const double factor = getMapBoolean(args, "is-shift") && s ? s->shiftFactor() : 1.0;
    // Without settings the step is 0, so the wheel moves nothing. Otherwise delta, the shift
    // factor and this step multiply: 1 * 0.1 * 0.05 would move a value by 0.005.
    const double step = s ? s->wheelFactor() : 0.0;
    if (isSliderMode || (isSimpleXYMode && !isSweepRunning)) {
        if (isButtonDown)
            return nullptr;
        // Slider mode trusts the tracked hover point; simple XY mode hit-tests again at the
        // pointer, and a miss leaves an empty reference.
        CPointRef target = hoverTrackPoint;
        if (isSimpleXYMode) {
            const std::int32_t i = hitTest(getMapFiniteReal(args, "x"), getMapFiniteReal(args, "y"), true, true, 1e10, false);
            target = i >= 0 ? graphPoints[std::size_t(i)].ref : CPointRef{};
        }
        const CLayerData* data = layerAt(target.layer);
        CPointData* p = getPointByRef(target);
        if (!data || !p || !data->isEditable || data->isDisconnected || data->isPointsHidden)
            return nullptr;
        const bool alongY = p->isFixedX || isSimpleXYMode;
        double& edit = alongY ? p->editY : p->editX;
        // Starts from the shown, clamped coordinate and not from the last edit value, so overshoot
        // past an end does not have to be wheeled back.
        edit = factor * delta * step + (alongY ? p->y : p->x);
        (alongY ? p->y : p->x) = std::clamp(edit, 0.0, 1.0);
        markPointForRewrite(target);
        if (CError* error = commitEdits())
            return located(error, __LINE__);
        trackDrawnPointChanges();
        undoGroup.submit(CTextString());
        ++gestureUndoCount;
        return nullptr;
    }
    // A copy of the references, so clearing the selection in the loop cannot disturb it. With a
    // button held the wheel acts on the whole selection, otherwise on the hovered point.
    std::vector<CPointRef> targets;
    if (isButtonDown)
        targets = selection->items(false);
    else if (!hoverPoint.isNone())
        targets.push_back(hoverPoint);
    bool madeCurrent = false;
    for (const CPointRef& ref : targets) {
        CPointData* p = getPointByRef(ref);
        if (!p)
            continue;
        p->bw = std::clamp(p->bw + delta * factor * step, 0.0, 1.0);
        markPointForRewrite(ref);
        // Committed point by point: an error ends the loop with the earlier points already
        // changed.
        if (CError* error = commitEdits())
            return located(error, __LINE__);
        if (!isButtonDown && !madeCurrent && ref != currentPoint) {
            madeCurrent = true;
            selection->clear(false);
            selection->setCurrent(ref);
        }
    }
    // With a button held no undo step is submitted here; the change stays with the running
    // gesture.
    if (!isButtonDown) {
        undoGroup.submit(CTextString());
        ++gestureUndoCount;
    }
    requestReadout();
    return nullptr;
}

CError* CControlSurfaceEvents::onMouseXButtonPress(CAttrMap& args)
{
    if (hoverPoint.isNone())
        return nullptr;
    const CLayerData* data = layerAt(hoverPoint.layer);
    CUIParam* mode = data ? data->param(kParamFilterMode) : nullptr;
    auto* list = data && !data->filterModeValueList.empty()
                     ? dynamic_cast<CValueList*>(findObject(data->filterModeValueList))
                     : nullptr;
    if (!mode || !list)
        return nullptr;
    // A missing or unreadable attribute leaves 0, which the test below turns away.
    std::int32_t button = 0;
    if (auto* e = args.find(CTextString("xbutton")))
        if (!e->value.toInteger(button))
            button = 0;
    // Only the two extra buttons step; another leaves the type and makes
    // no undo step.
    if (button != 1 && button != 2)
        return nullptr;
    const double value = mode->getValues(hoverPoint.point).v[0];
    // Clamped before rounding so that the result, and one step beyond it, fits 32 bits.
    const std::int32_t current = std::int32_t(std::lround(std::clamp(value, -1e9, 1e9)));
    std::int32_t next = current + (button == 1 ? 1 : -1);
    // Highest index the type may take: 8 values with an offset of 1 give 6. An empty list gives a
    // negative number and ends the call.
    const std::int32_t last = std::int32_t(list->values.count()) - list->indexOffset - 1;
    if (last < 0)
        return nullptr;
    // Wraps at both ends: with last = 6, button 1 goes from 6 to 0 and button 2 from 0 to 6.
    if (next < 0)
        next = last;
    else if (next > last)
        next = 0;
    undoGroup.addParam(mode);
    CUIParam::Values v;
    v.v[0] = double(next);
    mode->setValues(hoverPoint.point, v);
    undoGroup.submit(CTextString());
    ++gestureUndoCount;
    return nullptr;
}

} // namespace nrv
