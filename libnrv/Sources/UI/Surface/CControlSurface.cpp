/*
 * Builds the model side of a control surface view: it binds the objects the surface works with,
 * reads its settings from definition attributes, and answers later attribute changes and events.
 * registerClass ties names to handlers; init then fills the fields and targets, and initChilds
 * finishes the set-up and raises the first notices, so the two must run in that order. The
 * handlers mostly store a value and mark work as due through layoutDirty, isReadoutDirty and
 * requestRedraw, leaving the work itself to a later layout or paint. Two gates share this state:
 * isViewReady decides whether the view may be touched, isSetUp whether a colouring change raises
 * its own notice.
 */
#include "UI/Surface/CControlSurface.h"
#include "Core/CHandlerThunk.h"

#include "Audio/Interface/CAudioInterfaceClient.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Params/CMinMax.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Ruler/CSurfaceRuler.h"

#include <algorithm>

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Surface/CControlSurface.h",
                                                          CControlSurface::kControlSurfaceHandlersLine + 1 + Offset};
// Handed to passError together with the line and the view's full name, so that an error passed up
// records each place it went through.
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurface";

// A null value, one that does not convert and a plain false all read as false, so the attribute
// handlers below treat unreadable input as "off" and report no error.
bool valueBool(CAttrValue* value)
{
    bool out = false;
    return value && value->toBoolean(out) && out;
}
} // namespace

void CControlSurface::registerClass(CClassRecord& record)
{
    // The view's own handlers go in first: "dynamic-palette-updated" is entered a second time
    // below, and the surface's entry has to be the later one to take its place.
    CView::registerHandlers(record);
    // The number in kHandlerSite places the handler's declaration relative to the anchor line in
    // the header: kHandlerSite<5> yields the anchor line plus 6, kHandlerSite<-4> the anchor line
    // minus 3. Moving a declaration in the header therefore means changing its number here, or
    // errors are located at the wrong line.
    record.addAttrHandler(
        "colorized-bands-enable",
        &attrHandlerThunk<CControlSurface, &CControlSurface::attrColorizedBandsEnable, kHandlerSite<5>>);
    record.addAttrHandler("is-glued-mode",
                          &attrHandlerThunk<CControlSurface, &CControlSurface::attrGluedMode, kHandlerSite<6>>);
    record.addAttrHandler(
        "is-band-hiding-enabled",
        &attrHandlerThunk<CControlSurface, &CControlSurface::attrBandHidingEnabled, kHandlerSite<12>>);
    record.addAttrHandler("is-crosshair-shown",
                          &attrHandlerThunk<CControlSurface, &CControlSurface::attrCrosshairShown, kHandlerSite<13>>);
    record.addAttrHandler("is-slider-mode",
                          &attrHandlerThunk<CControlSurface, &CControlSurface::attrSliderMode, kHandlerSite<14>>);
    record.addAttrHandler("ui-style-shadow-hidden",
                          &attrHandlerThunk<CControlSurface, &CControlSurface::attrShadowHidden, kHandlerSite<15>>);
    // The pointer side (CControlSurfaceEvents) answers the ticks; the model
    // alone has nothing to scroll.
    record.addEvent("auto-scroll-timer", [](CObject*) -> CError* { return nullptr; });
    // Registered with its arguments, unlike the plain events, because the handler has to read from
    // them which range changed.
    record.addArgEvent("min-max-update",
                       &argHandlerThunk<CControlSurface, &CControlSurface::onMinMaxUpdate, kHandlerSite<0>>);
    record.addEvent("unhold-timer",
                    &plainHandlerThunk<CControlSurface, &CControlSurface::onUnholdTimer, kHandlerSite<2>>);
    // The read-out is refreshed by the paint that follows a refresh request.
    record.addEvent("readout-timer", [](CObject*) -> CError* { return nullptr; });
    // Entered again over the view's entry: the same operation, its errors
    // located at the surface's override (declared before the anchor).
    record.addEvent("dynamic-palette-updated",
                    &plainHandlerThunk<CControlSurface, &CControlSurface::onDynamicPaletteUpdated, kHandlerSite<-4>>);
}

CError* CControlSurface::onUnholdTimer()
{
    return releaseHold();
}

CError* CControlSurface::init()
{
    if (CError* error = CView::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // From here on requestRedraw reaches invalidate and movePointerTo moves the cursor. It can be
    // set no earlier, since both rely on the base view's init having succeeded.
    isViewReady = true;
    // Runs before the attributes below are read, so it sees the settings fields as they stood
    // before init.
    if (CError* error = switchSelection())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const auto attr = [](const char* name) { return CTextString(name); };
    globalSettings.init(this, attr("ui.global-settings"), CTextString(), this, CTextString());
    globalSettings.isRequired = true;
    graph.init(this, CTextString(), CTextString(), this, attr("graph"));
    interfaceClient.init(this, CTextString(), CTextString(), this, attr("interface-client"));
    surfaceColorSwatch.init(this, CTextString(), CTextString(), this, attr("color-swatch"));
    surfaceColorSwatch.isRequired = true;
    palette.init(this, attr("ui.palette"), CTextString(), this, CTextString());
    // The first name is the target's event, the second the event it arrives as here. The second
    // must match a name entered in registerClass, which leads it to onDynamicPaletteUpdated.
    palette.listenTargetEvent(attr("dynamic-palette-updated"), attr("dynamic-palette-updated"));
    // A client created later in the definition is not bound: without one
    // the surface's edits make no undo step.
    if (CAudioInterfaceClient* client = interfaceClient.resolve())
        undoGroup.init(client);

    CTextStringArray rulers;
    getAttrText(attr("ruler")).split(rulers, ' ', true, true);
    // Emptied first, so that a repeated init does not bind the same rulers twice.
    hairlineRulers.clear();
    for (std::uint32_t i = 0; i < rulers.count(); ++i) {
        // Held by pointer, so each target stays at one address while the vector grows.
        auto target = std::make_unique<CTarget<CObject*>>();
        // Whether the path really names a ruler is not checked here; ruler() finds that out each
        // time it is asked.
        target->init(this, rulers[i], CTextString(), this, CTextString());
        hairlineRulers.push_back(std::move(target));
    }

    horizonBrush = getAttrDouble(attr("brush-size-horizon-segment"));
    hoveredSegmentBrush = getAttrDouble(attr("brush-size-hovered-segment"));
    segmentBrush = getAttrDouble(attr("brush-size-segment"));
    freehandRightButtonDelta = getAttrDouble(attr("freehand-right-button-delta"));
    // Each attribute name is paired with the field it fills. The loop below writes the fields
    // directly, past the attribute handlers, so this first reading raises no notice and asks for
    // no redraw.
    const std::pair<const char*, bool*> flags[] = {
        {"copy-freq-to-clipboard", &isCopyFreqToClipboard},
        {"is-dblclick-add-point", &isDblClickAddPoint},
        {"is-draw-segments", &isDrawSegments},
        {"is-export-x", &isExportX},
        {"is-export-y", &isExportY},
        {"is-export-bw", &isExportBW},
        {"is-export-dyn", &isExportDyn},
        {"is-freehand-mode-allowed", &isFreehandModeAllowed},
        {"is-gain-shown", &isGainShown},
        {"is-readout-position-fixed", &isReadoutPositionFixed},
        {"is-scale-multiple-points", &isScaleMultiplePoints},
        {"is-selection-area-enabled", &isSelectionAreaEnabled},
        {"is-simple-xy-ignore-minmax", &isSimpleXYIgnoreMinMax},
        {"is-simple-xy-param-mode", &isSimpleXYMode},
        {"is-snap-add-band", &isSnapAddBand},
        {"is-snap-add-band-to-current", &isSnapAddBandToCurrent},
        {"is-sweeping-enabled", &isSweepingEnabled},
        {"is-zooming-enabled", &isZoomingEnabled},
        {"is-slider-mode", &isSliderMode},
        {"is-glued-mode", &isGluedMode},
        {"colorized-bands-enable", &isColorizedBandsOn},
    };
    for (const auto& [name, flag] : flags)
        *flag = getAttrBool(attr(name));
    maxPointNumberShown = getAttrInt(attr("max-point-number-shown"));
    maxPointNumberShownGroups = getAttrInt(attr("max-point-number-shown-groups"));
    // Simple XY lists are drawn freehand whatever the definition says, and
    // never coloured by frequency.
    if (isSimpleXYMode) {
        // Has to come after the loop over the flags, which would otherwise put the definition's
        // values back. A simple XY surface defined with "is-freehand-mode-allowed" off still ends
        // up with freehand drawing allowed.
        isFreehandModeAllowed = true;
        isColorizedBandsOn = false;
    }
    // Without the attribute the field keeps the value it already had. A negative time is raised to
    // 0, so -50 becomes 0.
    if (hasAttr(attr("unhold-time")))
        unholdTime = std::max(0.0, getAttrDouble(attr("unhold-time")));
    layoutDirty = true;
    // These attributes are written, not read: whatever the definition gave them is replaced by a
    // fixed starting state.
    const std::pair<const char*, const char*> readouts[] = {
        {"curpos-active-color", "Default"}, {"curpos-alignment", "bottom"}, {"curpos-band-sel", "-1"},
        {"curpos-hide-labels", "1"},        {"curpos-hide-spectrum", "1"},  {"curpos-hide-values", "1"},
        {"curpos-hide-td-values", "1"}};
    for (const auto& [name, value] : readouts)
        if (CError* error = setAttrText(attr(name), CTextString(value), false))
            return passError(error, kSourcePath, __LINE__, getFullName());
    // Tiny but not zero, so that a division by the plot's size stays finite until a real size is
    // set.
    plotWidth = plotHeight = 0.001;
    // Switches off whatever was set before init; a later "is-crosshair-shown" arrives through
    // attrCrosshairShown.
    isCrosshairShown = false;
    isShowHairlines = getAttrBool(attr("is-show-hairlines"));
    // The colours of the selection rectangle, the segments, the read-out
    // lines and the band colouring, by slot.
    if (CViewColorTable* table = colorTable()) {
        // The position in this array is the slot number in the colour table, so the order must not
        // change: "segment-underlay-color" fills slot 3. That slot and the last take their names
        // from the definition, the others have fixed ones. Raising kColorSlotCount without adding
        // an entry here would give the new slot an empty name.
        const CTextString slots[kColorSlotCount] = {attr("/CSSelectBG"),
                                                    attr("/CSSelectLine"),
                                                    attr("/CSSegment"),
                                                    getAttrText(attr("segment-underlay-color")),
                                                    attr("/CrosshairLine"),
                                                    attr("/GraphCurrentLines"),
                                                    getAttrText(attr("colorized-bands-color-modifier"))};
        for (std::uint32_t i = 0; i < kColorSlotCount; ++i)
            table->setSlotName(i, slots[i]);
    }
    autoBandTypes = parseAutoBandTypes(getAttrText(attr("add-band-auto-types")).toUtf8());
    scrollerBaseViewX.init(this, CTextString(), CTextString(), this, attr("scroller-base-view-x"));
    scrollerBaseViewY.init(this, CTextString(), CTextString(), this, attr("scroller-base-view-y"));
    scrollerBaseViewYAlt.init(this, CTextString(), CTextString(), this, attr("scroller-base-view-y-alt"));
    spectrumContainer.init(this, CTextString(), CTextString(), this, attr("spectrum-container"));
    autoScrollTimer.init(this, CTextString(), CTextString(), this, attr("auto-scroll-timer"));
    autoScrollTimer.isRequired = true;
    // The timer's "tick" arrives as this view's own event "auto-scroll-timer", which keeps it
    // apart from the tick of the read-out timer bound below.
    autoScrollTimer.listenTargetEvent(attr("tick"), attr("auto-scroll-timer"));
    readoutTimer.init(this, CTextString(), CTextString(), this, attr("readout-timer"));
    readoutTimer.isRequired = true;
    readoutTimer.listenTargetEvent(attr("tick"), attr("readout-timer"));
    return nullptr;
}

CError* CControlSurface::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = sweep.init(this))
        return passError(error, kSourcePath, __LINE__, getFullName());
    isReadoutDirty = true;
    // Depends on the flag read in init. The label is marked as required, so it is bound just for
    // surfaces that can zoom, and the others can do without one.
    if (isZoomingEnabled) {
        zoomInLabel.init(this, CTextString(), CTextString(), this, CTextString("zoom-in-label"));
        zoomInLabel.isRequired = true;
    }
    // Set before the notices go out: a listener that switches the colouring in answer to one of
    // them then gets a notice for its change. Set afterwards, a change made during the second
    // notice would pass silently.
    isSetUp = true;
    if (CError* error = notify(CTextString("control-surface-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Raised whether the colouring is on or off, so that listeners learn the starting state,
    // including changes made quietly before this point.
    if (CError* error = notify(CTextString("colorized-bands-enable-changed")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlSurface::attrColorizedBandsEnable(CAttrValue* value)
{
    // A simple XY list is never coloured by frequency: the switch can only
    // turn the colouring off there.
    const bool on = valueBool(value) && !isSimpleXYMode;
    // Compares the value after the simple XY rule: switching the colouring on for such a list
    // gives false, equals the stored false and ends here without a notice.
    if (on == isColorizedBandsOn)
        return nullptr;
    isColorizedBandsOn = on;
    isReadoutDirty = true;
    // Before the children are set up, initChilds raises the notice once.
    if (!isSetUp) {
        requestRedraw();
        return nullptr;
    }
    if (CError* error = notify(CTextString("colorized-bands-enable-changed")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlSurface::attrGluedMode(CAttrValue* value)
{
    isGluedMode = valueBool(value);
    // Leaving the mode also lets go of the curve; entering it does not attach to one.
    if (!isGluedMode)
        isGluedToCurve = false;
    requestRedraw();
    return nullptr;
}

CError* CControlSurface::attrBandHidingEnabled(CAttrValue* value)
{
    const bool on = valueBool(value);
    // Setting the value already held costs no redraw. The crosshair and slider handlers do the
    // same.
    if (on == isBandHidingEnabled)
        return nullptr;
    isBandHidingEnabled = on;
    requestRedraw();
    return nullptr;
}

CError* CControlSurface::attrCrosshairShown(CAttrValue* value)
{
    const bool on = valueBool(value);
    if (on == isCrosshairShown)
        return nullptr;
    isCrosshairShown = on;
    // The read-out places the lines; the paint after this one shows them.
    isReadoutDirty = true;
    requestRedraw();
    return nullptr;
}

CError* CControlSurface::attrSliderMode(CAttrValue* value)
{
    const bool on = valueBool(value);
    if (on == isSliderMode)
        return nullptr;
    isSliderMode = on;
    // Tracks and hit rectangles change with the mode: the next layout pass
    // rebuilds the drawn points.
    layoutDirty = true;
    // Before the view is ready or has an area, layoutDirty alone carries the change, and init sets
    // that flag in any case.
    if (isViewReady && area())
        area()->markChanged();
    requestRedraw();
    return nullptr;
}

CError* CControlSurface::attrShadowHidden(CAttrValue* value)
{
    isShadowHidden = valueBool(value);
    requestRedraw();
    return nullptr;
}

CError* CControlSurface::onDynamicPaletteUpdated()
{
    // Sets the flag directly and not through requestReadout, so no redraw is asked for here even
    // when an export flag is on.
    isReadoutDirty = true;
    return nullptr;
}

// Finds the range object by the sender's name, then compares it by address with the two ranges of
// each layer and runs the parameter update again for those mapped through it.
CError* CControlSurface::onMinMaxUpdate(CAttrMap& args)
{
    CTextString name;
    // Without a "sender" argument the name stays empty and the lookup below is still tried.
    if (auto* sender = args.find(CTextString("sender")))
        sender->value.toText(name);
    CTarget<CMinMax*> range;
    range.init(this, name, CTextString(), this, CTextString());
    CMinMax* found = range.resolve();
    if (!found) {
        const CTextString full = getFullName();
        if (full.empty())
            detail::logTargetLine("Unable to find min/max object: %s", name);
        else
            detail::logTargetLine("Unable to find min/max object: %s // %s", name, &full);
        // A range that cannot be found is logged and the event counts as handled, so the sender
        // gets no error.
        return nullptr;
    }
    // The walk does not stop at the first match, because several layers may share one range.
    for (std::int32_t i = 0; i < layerCount(); ++i) {
        const CLayerData* data = layerAt(i);
        const bool isX = data->minMaxX == found;
        const bool isY = data->minMaxY == found;
        // The combined parameter depends on both axes, the single ones on their own. If the range
        // found is just the layer's y range, kParamXY and kParamY are reloaded and kParamX is left
        // alone; if it serves both axes, each of the three is reloaded once. Roles without a
        // parameter are passed over, and the first error ends the whole walk.
        const std::pair<ParamRole, bool> reloads[] = {{kParamXY, isX || isY}, {kParamX, isX}, {kParamY, isY}};
        for (const auto& [role, isMapped] : reloads)
            if (isMapped && data->param(role))
                if (CError* error = onLayerParamUpdate(i, data->param(role), 0, 0))
                    return passError(error, kSourcePath, __LINE__, getFullName());
    }
    return nullptr;
}

// Gives null for an index past the end, a path that does not resolve and an object that is not a
// ruler, so callers must check. Resolving at the call, not in init, lets a ruler created after the
// surface be found.
CSurfaceRuler* CControlSurface::ruler(std::size_t i)
{
    return i < hairlineRulers.size() ? dynamic_cast<CSurfaceRuler*>(hairlineRulers[i]->resolve()) : nullptr;
}

void CControlSurface::updateRulerRanges()
{
    for (std::size_t i = 0; i < hairlineRulers.size(); ++i)
        if (CSurfaceRuler* r = ruler(i)) {
            // The end is the last pixel inside the plot, hence the minus one: a plot at top 10
            // with height 200 is ruled from 10 to 209.
            if (r->isRulerVertical())
                r->setRuledRange(plotTop, plotTop + plotHeight - 1.0);
            else
                r->setRuledRange(plotLeft, plotLeft + plotWidth - 1.0);
        }
}

void CControlSurface::movePointerTo(double x, double y)
{
    if (isViewReady)
        moveMouseCursorTo(x, y);
}

void CControlSurface::requestRedraw()
{
    // Counted before the check, so the count also rises on a surface that has no view to
    // invalidate.
    ++redrawCount;
    // Before the view's init (a surface driven headless) there is no area.
    if (isViewReady)
        invalidate();
}

void CControlSurface::requestReadout()
{
    isReadoutDirty = true;
    // The read-out is refreshed during a paint. With an export flag on, that paint is requested at
    // once; otherwise the mark waits for the next paint that something else causes.
    if (isExportX || isExportY || isExportBW || isExportDyn)
        requestRedraw();
}

// Replaces a layer's points while carrying over parts of the old ones, matched by index. With 3
// old and 5 new points the first 3 are merged and the last 2 taken as given; with fewer new points
// the surplus old ones are dropped. An unknown layer is ignored without an error.
CError* CControlSurface::setLayerPoints(std::int32_t layer, std::vector<CPointData> points)
{
    CLayerData* data = layerAt(layer);
    if (!data)
        return nullptr;
    const std::vector<CPointData> old = data->points;
    for (std::size_t i = 0; i < old.size() && i < points.size(); ++i) {
        CPointData& p = points[i];
        // The new x counts just where isFixedX is set; elsewhere the old x stays, together with
        // its editX so that the pair keeps matching. The y pair follows the same rule by isFixedY.
        if (!p.isFixedX)
            p.x = old[i].x, p.editX = old[i].editX;
        if (!p.isFixedY)
            p.y = old[i].y, p.editY = old[i].editY;
        // Taken from the old point without a condition, so a filterMode given by the caller has no
        // effect on a matched index.
        p.filterMode = old[i].filterMode;
    }
    data->points = std::move(points);
    // The hover references were made for the old list and might now mean another point or none, so
    // they are dropped.
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    layoutDirty = true;
    requestRedraw();
    // Unlike the hover, the current point survives if it is still valid. The test has to follow
    // the exchange of the lists, so that it is made against the new points.
    if (selection && isValidPointRef(currentPoint))
        selection->add(currentPoint, false);
    // Comes last, so that the reload works on the new points; its error is the result of the whole
    // call.
    return reloadLayer(layer);
}

} // namespace nrv
