// The left button's state machine: what a press grabs or starts, what each
#include "Core/CHandlerThunk.h"
// move does with the modifiers held, and what the release submits.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/Views/CGlobalSettings.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Surface/CControlSurfaceEvents.h",
                                    CControlSurfaceEvents::kControlSurfaceEventsHandlersLine + 1 + Offset};
constexpr std::int32_t kLeftButton = 76; // 'L'

/// The move's "button": a number (the button's character code) or the
/// button's letter.
std::int32_t buttonArg(CAttrMap& args)
{
    // A missing argument gives 0, which differs from kLeftButton, so the move then counts as made
    // without the left button.
    auto* e = args.find(CTextString("button"));
    if (!e)
        return 0;
    std::int32_t code = 0;
    if (e->value.toInteger(code))
        return code;
    const std::string text = e->value.getText().toUtf8();
    // "L" gives 76, the same as kLeftButton. The length is counted in UTF-8 bytes, so a longer
    // word or a non-ASCII letter gives 0.
    return text.size() == 1 ? std::int32_t(text[0]) : 0;
}
} // namespace

// The names must match those used when listening: listenUpdateTimer asks for "update-timer", and
// init for the two perform handlers. Each kHandlerSite number is a line offset in the header, so
// moving a declaration there means changing its number here.
void CControlSurfaceEvents::registerClass(CClassRecord& record)
{
    CControlSurface::registerClass(record);
    record.addEvent("update-timer",
                    &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onUpdateTimer, kHandlerSite<2>>);
    record.addAttrHandler(
        "update-fps", &attrHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::attrUpdateFps, kHandlerSite<0>>);
    record.addArgEvent("reset",
                       &argHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onReset, kHandlerSite<124>>);
    record.addArgEvent("copy-group",
                       &argHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onCopyGroup, kHandlerSite<127>>);
    record.addEvent("sel-next",
                    &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onSelNext, kHandlerSite<4>>);
    record.addEvent("sel-prev",
                    &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onSelPrev, kHandlerSite<5>>);
    record.addEvent(
        "disable-freeform-drawing",
        &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onDisableFreeformDrawing, kHandlerSite<7>>);
    record.addArgEvent(
        "toggle-freeform-drawing",
        &argHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onToggleFreeformDrawing, kHandlerSite<8>>);
    record.addEvent(
        "auto-scroll-timer",
        &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onAutoScrollTimer, kHandlerSite<222>>);
    record.addEvent(
        "freq-notify-timer",
        &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onFreqNotifyTimer, kHandlerSite<113>>);
    record.addEvent("csv-load",
                    &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onCsvLoad, kHandlerSite<10>>);
    record.addEvent("csv-save",
                    &plainHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::onCsvSave, kHandlerSite<11>>);
    record.addArgEvent(
        "perform-csv-load",
        &argHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::performCsvLoad, kHandlerSite<61>>);
    record.addArgEvent(
        "perform-csv-save",
        &argHandlerThunk<CControlSurfaceEvents, &CControlSurfaceEvents::performCsvSave, kHandlerSite<62>>);
}

// Runs on the timer's ticks, so edits that moves have only marked are written at the timer's rate
// and not once per mouse event.
CError* CControlSurfaceEvents::onUpdateTimer()
{
    if (CError* error = commitEdits())
        return located(error, __LINE__);
    return nullptr;
}

CError* CControlSurfaceEvents::onSelNext()
{
    return onSelStep(1);
}

CError* CControlSurfaceEvents::onSelPrev()
{
    return onSelStep(-1);
}

CError* CControlSurfaceEvents::onDisableFreeformDrawing()
{
    return setFreeformDrawing(currentLayer, false);
}

// A layer that does not exist counts as not drawing, so the toggle then asks for drawing to be
// turned on.
CError* CControlSurfaceEvents::onToggleFreeformDrawing(CAttrMap&)
{
    const CLayerData* data = layerAt(currentLayer);
    return setFreeformDrawing(currentLayer, !(data && data->isFreeformDrawing));
}

CError* CControlSurfaceEvents::onCsvLoad()
{
    return openCsvDialog(false);
}

CError* CControlSurfaceEvents::onCsvSave()
{
    return openCsvDialog(true);
}

CError* CControlSurfaceEvents::init()
{
    if (CError* error = CControlSurface::init())
        return located(error, __LINE__);
    // The file dialog raises its result on the surface; the surface answers
    // it with the perform handlers.
    const CTextString me = getFullName();
    listenObject(me, CTextString("on-csv-load"), CTextString("perform-csv-load"));
    listenObject(me, CTextString("on-csv-save"), CTextString("perform-csv-save"));
    return nullptr;
}

// A positive rate changes the existing timer or creates one; zero, a negative rate, a missing
// value or unreadable text removes it. Creating the timer does not start listening: a press does
// that, so a timer created in mid-gesture is first heard at the next press that starts a drag.
CError* CControlSurfaceEvents::attrUpdateFps(CAttrValue* value)
{
    std::int32_t fps = 0;
    if (!value || !value->toInteger(fps))
        fps = 0;
    if (fps > 0 && updateTimerObject) {
        if (CError* error = updateTimerObject->setAttrInt(CTextString("fps"), fps))
            return located(error, __LINE__);
        return nullptr;
    }
    if (fps > 0) {
        CTextString tag = getAttrText(CTextString("timer-tag"));
        if (tag.empty())
            tag.assign(CTextString("ui:update-timer"));
        CAttrMap initAttrs;
        // The rate goes in as an initial attribute, so the timer has it from its creation.
        initAttrs.obtain(CTextString("fps"))->value.setInteger(fps);
        CObject* timer = nullptr;
        if (CError* error = createChild(timer, tag, CTextString("update-timer"), false, &initAttrs))
            return located(error, __LINE__);
        updateTimerObject = timer;
        return nullptr;
    }
    if (updateTimerObject) {
        // The order matters. listenUpdateTimer returns at once when the member is null, so it must
        // run first, and the member is cleared before destroyTree so that nothing called during
        // the destruction finds the dying timer.
        listenUpdateTimer(false);
        CObject* timer = updateTimerObject;
        updateTimerObject = nullptr;
        destroyTree(timer);
    }
    return nullptr;
}

// Repeated calls with the same state do nothing, so listeners do not pile up. Without a timer it
// does nothing at all, and finishGesture's commit still writes the marked edits.
void CControlSurfaceEvents::listenUpdateTimer(bool on)
{
    if (!updateTimerObject || on == isListeningToTimer)
        return;
    isListeningToTimer = on;
    // The marked edits are written at the timer's rate while a button is held.
    if (on)
        listenObject(updateTimerObject->getFullName(), CTextString("tick"), CTextString("update-timer"));
    else
        unlistenObject(updateTimerObject->getFullName(), CTextString("tick"));
}

// Tests the meanings of a press in a fixed order: zoom reset, freeform stroke, the double-click
// actions, and last the plain press that selects and starts a drag, sweep or area. The order
// decides which one wins when several modifiers are held. Where a branch returns before
// isButtonDown is set, the later release finds no gesture to end.
CError* CControlSurfaceEvents::onMousePress(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-press")))
        return located(error, __LINE__);
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    const bool alt = getMapBoolean(args, "is-alt"), ctrl = getMapBoolean(args, "is-ctrl"), shift = getMapBoolean(args, "is-shift");
    const bool dbl = getMapBoolean(args, "is-double-click");
    if (isButtonDown) {
        // A second press without a release in between: the first gesture
        // ends here as if released.
        CAttrMap release;
        release.obtain(CTextString("x"))->value.setReal(x);
        release.obtain(CTextString("y"))->value.setReal(y);
        if (CError* error = onMouseRelease(release))
            return located(error, __LINE__);
    }
    pressX = x;
    pressY = y;
    isDoubleClickPress = dbl;
    // The code below uses the selection without testing it, and so do pressSelect and the release.
    // Leaving here keeps isButtonDown false, so the release does not reach that code.
    if (!selection)
        return nullptr;
    if (dbl && alt && isZoomingEnabled) {
        isZoomDragging = false;
        return resetZoom();
    }
    const CLayerData* current = layerAt(currentLayer);
    // Ctrl and Shift are left out so that those presses keep their usual meaning even while the
    // list is in freeform drawing.
    if (isSimpleXYMode && current && current->isFreeformDrawing && !ctrl && !shift) {
        // A list in freeform drawing is drawn with the left button as with
        // the right one; its release writes the stroke.
        beginStroke(x, y, false);
        isButtonDown = true;
        return nullptr;
    }
    if (!isSliderMode && dbl && !ctrl) {
        const std::int32_t hit = hitTest(x, y, true, false, 1e10, false);
        // A double click on a list point removes the whole selection, not only the point that was
        // hit. Outside simple XY mode the hit band is handed to toggleSelectedBands instead.
        if (hit >= 0 && isSimpleXYMode)
            return removeSelectedListPoints();
        if (hit >= 0) {
            if (CError* error = toggleSelectedBands(graphPoints[std::size_t(hit)].ref))
                return located(error, __LINE__);
            return nullptr;
        }
        if (hit < 0 && isDblClickAddPoint && layerCount() > 0) {
            const CLayerData* data = layerAt(currentLayer);
            if (!data || data->isPointsHidden)
                return nullptr;
            std::int32_t count = 0, max = 0;
            if (CError* error = getPointCount(currentLayer, count, max))
                return located(error, __LINE__);
            // A full layer ignores the double click without an error, and no drag is started.
            if (count >= max)
                return nullptr;
            // When bands are glued to the curve the pointer's height has no say, and the band
            // starts at half the area's height.
            if (CError* error = addPoint(currentLayer, x, isGluedToCurve ? areaHeight / 2.0 : y, false))
                return located(error, __LINE__);
            if (lastAddedPoint != anchorPoint)
                return nullptr;
        }
    }
    if (dbl && ctrl && !isSliderMode)
        return resetSelectedHeights();
    if (dbl && isSliderMode) {
        resetPointAt(x, y, ctrl);
        hoverPoint = CPointRef{};
        hoverPoints.clear();
        return nullptr;
    }
    // A slider's Shift is the fine drag, not a toggle of the selection: the
    // pressed band stays the one that moves.
    const bool additive = shift && !isSliderMode;
    if (CError* error = pressSelect(x, y, additive))
        return located(error, __LINE__);
    holdLayerParams();
    isButtonDown = true;
    isShiftPress = additive;
    // An empty selection after pressSelect means that the press took hold of no band. It then
    // starts a sweep with Ctrl, where sweeping is allowed, or else an area. In simple XY mode a
    // sweep also needs a filter type other than -1.
    if (selection->items(false).empty()) {
        if (ctrl && isSweepingEnabled && !isSliderMode && !(isSimpleXYMode && sweep.tempFilterMode == -1)) {
            if (CError* error = sweep.begin(x, y))
                return located(error, __LINE__);
            isSweepRunning = true;
        } else {
            isAreaSelecting = true;
        }
    }
    selectionArea = CHitRect{x, y, 0.0, 0.0};
    const bool zoom = alt && isZoomingEnabled;
    // Neither a drag nor the timer is started, but isButtonDown stays set, so the release still
    // handles the click and clears the state.
    if (isAreaSelecting && !isSelectionAreaEnabled && !zoom) {
        isAreaSelecting = false;
        return nullptr;
    }
    if (CError* error = startPointDrag(x, y, x, y, nullptr))
        return located(error, __LINE__);
    listenUpdateTimer(true);
    if (isAreaSelecting && zoom) {
        isZoomDragging = true;
        // The start is kept as a fraction of the plot: x = 200 in a plot 800 wide gives 0.25.
        // onMouseRelease passes the other corner to applyZoomRect in the same units.
        zoomStartX = x / plotWidth;
        zoomStartY = y / plotHeight;
    }
    return nullptr;
}

// Works on a copy of the selected points, because removePoint clears the selection on each call.
// With points 2 and 5 selected, 5 goes first; the other way round, removing 2 would turn 5 into 4
// and the second call would hit the wrong point.
CError* CControlSurfaceEvents::removeSelectedListPoints()
{
    // From the last point on, so that no removal moves a later one; the
    // last removal completes the one undo step.
    std::vector<CPointRef> points = selection->items(false);
    std::sort(points.begin(), points.end(), [](const CPointRef& a, const CPointRef& b) {
        return a.layer != b.layer ? a.layer > b.layer : a.point > b.point;
    });
    for (std::size_t i = 0; i < points.size(); ++i)
        if (CError* error = removePoint(points[i], false, -1, i + 1 == points.size()))
            return located(error, __LINE__);
    return nullptr;
}

// Sets up the selection for the drag that follows. A press on an already selected position keeps a
// selection of two or more, so that the group can be dragged together; a press elsewhere without
// Shift drops it, unless it lands on a segment.
CError* CControlSurfaceEvents::pressSelect(double x, double y, bool shift)
{
    CControlSurfaceSelection& sel = *selection;
    sel.beginGesture();
    // Read before anything is cleared. The release needs it to tell a click that merely deselected
    // from a click made with nothing selected.
    hadSelectionAtPress = !sel.items(false).empty();
    isAreaSelecting = false;
    const bool hit = hitTest(x, y, true, false, 1e10, false) >= 0;
    if (sel.containsPosition(x, y)) {
        if (shift)
            return sel.selectAt(x, y, true, true);
        if (sel.items(false).size() < 2)
            sel.clear(!hit);
        return sel.selectAt(x, y, false, true);
    }
    const std::size_t before = sel.items(false).size();
    // A segment counts only when no point was hit, so a point lying on its own curve takes the
    // press.
    const bool onSegment = !hit && hitTestSegment(x, y, true) >= 0;
    if (!shift) {
        // Must be saved before the clear below, which would otherwise empty what is being
        // remembered.
        sel.previousSelected = sel.selected;
        if (!onSegment)
            sel.clear(!hit);
    }
    // A segment press keeps a selection of several bands but not a single one, which gives way to
    // whatever selectAt finds.
    if (onSegment && sel.items(false).size() == 1)
        sel.clear(true);
    if (CError* error = sel.selectAt(x, y, shift, true))
        return error;
    // A Shift press that leaves the number of selected points unchanged starts an area: with three
    // selected before and still three after, the drag extends the selection by rectangle.
    if (shift && sel.items(false).size() == before)
        isAreaSelecting = true;
    return nullptr;
}

// Returns the selected bands to their default heights. Outside simple XY mode the parameters are
// gathered in the undo group, and the one submit after the loop makes a single step of them. In
// simple XY mode each point goes through resetEndPointY.
CError* CControlSurfaceEvents::resetSelectedHeights()
{
    for (const CPointRef& ref : selection->items(false)) {
        if (isSimpleXYMode) {
            if (CError* error = resetEndPointY(ref))
                return located(error, __LINE__);
            continue;
        }
        const CLayerData* data = layerAt(ref.layer);
        CUIParam* u = data ? data->param(kParamY) : nullptr;
        if (!u)
            continue;
        // Written as the drag writes, so that the reset joins the undo
        // group's step.
        undoGroup.addParam(u);
        CUIParam::Values values;
        values.v[0] = u->getDefaultNormalized(ref.point, 0);
        u->setNormalizedValues(ref.point, values);
    }
    undoGroup.submit(CTextString());
    lastUndoText = CTextString();
    ++gestureUndoCount;
    // The release of this click belongs to it.
    isClickConsumed = true;
    return nullptr;
}

// At most one action takes a move, tried in this order: value drag, stroke, pan, area, hover,
// point drag. The earlier ones return, so a band does not change position while its bandwidth is
// being dragged.
CError* CControlSurfaceEvents::onMouseMove(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-move")))
        return located(error, __LINE__);
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    const bool alt = getMapBoolean(args, "is-alt"), ctrl = getMapBoolean(args, "is-ctrl"), shift = getMapBoolean(args, "is-shift");
    const bool rightHeld = getMapBoolean(args, "is-button-r");
    // Stored before any branch can return, because onMouseCancel ends a gesture at this position.
    pointerX = x;
    pointerY = y;
    isShiftHeld = shift;
    isPointerOutside = false;
    requestReadout();
    const bool leftButton = buttonArg(args) == kLeftButton;
    // On a slider, holding the right button together with the left works like Shift.
    const bool fine = shift || (isSliderMode && leftButton && rightHeld);
    const bool sliderGroupMove = isSliderMode && ctrl;
    // Ctrl alone locks x, and Ctrl with Alt locks y. Both locks are set anew on each move, so
    // letting go of Ctrl frees the axis at the next one.
    if (!isSliderMode && !isSweepRunning && pointDrag.isActive) {
        lockX(ctrl && !alt);
        lockY(ctrl && alt);
    }
    if (isButtonDown && !isSimpleXYMode) {
        // Right button with Ctrl drags the dynamics. The bandwidth needs the left button, with the
        // right one held or with Alt but no Ctrl. The dynamics win when both would fit, and a drag
        // whose keys no longer match is ended before the other can begin.
        const bool wantDyn = rightHeld && ctrl;
        const bool wantBw = !wantDyn && leftButton && (rightHeld || (alt && !ctrl));
        if (isDynDragging && !wantDyn)
            endValueDrag(true);
        if (isBandwidthDragging && !wantBw)
            endValueDrag(false);
        if ((wantDyn || wantBw) && !isSliderMode && !hoverPoints.empty()) {
            if (CError* error = valueDragStep(wantDyn, fine))
                return located(error, __LINE__);
            return nullptr;
        }
    }
    // A value drag that is still on but got no step above takes the move, so that it does not fall
    // through to moving the band.
    if (isBandwidthDragging || isDynDragging)
        return nullptr;
    if (isStroking) {
        strokeStep(x, y, strokeResets);
        return nullptr;
    }
    if (isPanning) {
        // The position is read before the update, so that the difference afterwards is this move
        // alone. The shift is reversed and given as a fraction of the plot: 80 to the right at
        // scale 1 in a plot 800 wide pans by -0.1. A scale of zero is taken as 1.
        const double bx = pointDrag.item(0).x, by = pointDrag.item(0).y;
        pointDrag.update(fine, false);
        pointDrag.enableMouseWrap();
        const double s = pointDrag.valueScale != 0.0 ? pointDrag.valueScale : 1.0;
        if (CError* error =
                panBy(-s * (pointDrag.item(0).x - bx) / plotWidth, -s * (pointDrag.item(0).y - by) / plotHeight))
            return located(error, __LINE__);
        return nullptr;
    }
    if (isAreaSelecting) {
        updateSelectionArea(x, y);
    } else if (!isButtonDown) {
        updateHover(x, y);
    } else if (CError* error = dragStep(sliderGroupMove, fine)) {
        return located(error, __LINE__);
    }
    if (isButtonDown)
        trackDrawnPointChanges();
    requestReadout();
    return nullptr;
}

CError* CControlSurfaceEvents::onMouseCancel()
{
    // The release went elsewhere (outside the view or to a popup): the
    // gesture ends where the pointer was last seen, so that nothing stays
    // held or hidden.
    CAttrMap args;
    args.obtain(CTextString("x"))->value.setReal(pointerX);
    args.obtain(CTextString("y"))->value.setReal(pointerY);
    return onMouseRelease(args);
}

// The right button's counterpart, ending through its own release handler at the last position
// seen.
CError* CControlSurfaceEvents::onMouseCancelR()
{
    CAttrMap args;
    args.obtain(CTextString("x"))->value.setReal(pointerX);
    args.obtain(CTextString("y"))->value.setReal(pointerY);
    return onMouseReleaseR(args);
}

CError* CControlSurfaceEvents::onMouseEnter()
{
    isPointerOutside = false;
    requestReadout();
    return nullptr;
}

// Only the hover state is cleared. The button and drag flags stay as they are, so a gesture can go
// on while the pointer is outside.
CError* CControlSurfaceEvents::onMouseExit()
{
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    hoverSegment = -1;
    snapMarkerX = snapMarkerY = 0.0;
    isPointerOutside = true;
    requestReadout();
    trackDrawnPointChanges();
    return nullptr;
}

// Ends the gesture in steps that depend on each other: the sweep first, then the click test, which
// needs the drag still active, then the area or zoom, and only then the flags. finishGesture does
// the writing and the undo step.
CError* CControlSurfaceEvents::onMouseRelease(CAttrMap& args)
{
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    const bool alt = getMapBoolean(args, "is-alt");
    // Either release ends a stroke.
    isStroking = false;
    // Set by resetSelectedHeights, which has already submitted its undo step. This one release is
    // swallowed whole, without running the mouse-release command.
    if (isClickConsumed) {
        isClickConsumed = false;
        return nullptr;
    }
    if (!isButtonDown) {
        // A release without its press (the press went to another view).
        return runCommand(CTextString("mouse-release"));
    }
    bool sweepEnded = false;
    if (isSweepRunning) {
        // sweepEnded outlives the flag: it skips the click handling below and makes finishGesture
        // cancel the undo group instead of submitting it.
        isSweepRunning = false;
        sweepEnded = true;
        endPointDrag();
        if (CError* error = sweep.end())
            return located(error, __LINE__);
    }
    const bool hasArea = selectionArea.width >= 0.00001 && selectionArea.height >= 0.00001;
    if (!isShiftPress && !sweepEnded) {
        // Less than one scaled unit of travel counts as a click. At a window scale of 2, a
        // distance of 0.4 gives 0.8 and is a click, while 0.6 gives 1.2 and is a drag. A drag that
        // never became active counts as no travel.
        const double moved = pointDrag.isActive ? pointDrag.distanceFromStart() * windowScale : 0.0;
        if (moved < 1.0 && !isBandwidthDragging && !isDynDragging) {
            const std::int32_t i = hitTest(x, y, true, false, 1e10, false);
            if (i < 0 || !selection->contains(graphPoints[std::size_t(i)].ref))
                selection->clear(true);
            if (CError* error = selection->selectAt(x, y, false, true))
                return located(error, __LINE__);
            // The layer's reset parameter is written only for a plain single click on empty
            // ground: no Alt, nothing selected at the press or now, and no area drawn. A click
            // that only deselects therefore leaves it alone.
            if (!alt && !isDoubleClickPress && !hadSelectionAtPress && !hasArea && selection->items(false).empty() &&
                layerCount() > 0)
                if (const CLayerData* data = layerAt(currentLayer))
                    if (CUIParam* reset = data->param(kParamReset)) {
                        CUIParam::Values zero;
                        zero.v[0] = 0.0;
                        reset->setValues(0, zero);
                    }
        }
    }
    hadSelectionAtPress = false;
    // Has to come before the flags and selectionArea are cleared below, since they decide between
    // a finished drag, a zoom and an area selection.
    if (!isAreaSelecting) {
        selection->endGesture();
    } else if (isZoomDragging) {
        if (CError* error = applyZoomRect(x / plotWidth, y / plotHeight))
            return located(error, __LINE__);
    } else {
        addAreaPoints();
    }
    // All three endings run whatever kind of drag it was, so that no drag stays active after the
    // release.
    endPointDrag();
    endValueDrag(false);
    endValueDrag(true);
    isButtonDown = isShiftPress = isAreaSelecting = false;
    isDragSegmentStale = false;
    selectionArea = CHitRect{};
    if (isZoomDragging) {
        isZoomDragging = false;
        if (CTextView* label = zoomInLabel.resolve())
            if (CError* error = label->setAttrInt(CTextString("is-hidden"), 1))
                return located(error, __LINE__);
    }
    return finishGesture(sweepEnded);
}

// The order carries the meaning: edits are committed before the undo group is closed, and the
// mouse-release command runs last, when the selection and the undo state are final. An error on
// the way returns at once and skips the remaining steps.
CError* CControlSurfaceEvents::finishGesture(bool sweepEnded)
{
    if (CError* error = killFocus())
        return located(error, __LINE__);
    // Writes what was marked since the last timer tick, so that the final position belongs to this
    // gesture's undo step and not to the next one.
    if (CError* error = commitEdits())
        return located(error, __LINE__);
    if (sweepEnded) {
        // A sweep leaves no undo step.
        undoGroup.cancel();
        lastUndoText = CTextString();
    } else {
        // The text follows the selection at the release: two or more selected points give the
        // group wording.
        const char* text = selection->items(false).size() > 1 ? "Control points group position change"
                                                              : "Control point position change";
        lastUndoText = CTextString(text);
        undoGroup.submit(lastUndoText);
        ++gestureUndoCount;
    }
    listenUpdateTimer(false);
    if (CError* error = startUnholdTimer())
        return located(error, __LINE__);
    requestReadout();
    trackDrawnPointChanges();
    lastAddedPoint = anchorPoint;
    // The press that began the sweep went through pressSelect, which opened the gesture and may
    // have cleared the selection. Only this path asks for it to be restored.
    if (sweepEnded)
        selection->restoreGesture();
    if (CError* error = runCommand(CTextString("mouse-release")))
        return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
