// The drags of the selected points: their positions (drag limits, axis
// locks, the proportional scaling of a group, the linked layer following in
// slider mode) and the horizontal drags of their band widths and dynamics.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/Views/CGlobalSettings.h"
#include "UI/ViewArea/CRealRect.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceEvents";
// The spacing of doubles at 1.0. It serves as the tolerance for treating a point as lying on the
// centre line, y = 0.5.
constexpr double kEpsilon = 2.220446049250313e-16;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}
} // namespace

// Adds the source path, line and this control's full name to an error on its way up. The command
// and CSV methods use it too, so they report the same path, with the line of their own call.
CError* CControlSurfaceEvents::located(CError* error, int line)
{
    return passError(error, kSourcePath, line, getFullName());
}

// Gives the pixel position, inside the area, of whatever the drag holds: a place along a segment
// or a single point. Returns false and leaves x and y untouched when the point or a segment end no
// longer exists.
bool CControlSurfaceEvents::grabbedPointPosition(double& x, double& y)
{
    double px = 0.0, py = 0.0;
    if (dragSegment >= 0 && selection && selection->segmentEnds.size() == 2) {
        const CPointRef a = selection->segmentEnds[0], b = selection->segmentEnds[1];
        const CPointData* pa = getPointByRef(a);
        const CPointData* pb = getPointByRef(b);
        if (!pa || !pb)
            return false;
        // The fraction runs from the drawn segment's first point: a segment
        // drawn the other way round measures it from the other end.
        double f = dragSegmentFraction;
        if (std::size_t(dragSegment) < graphSegments.size()) {
            const CGraphSegment& s = graphSegments[std::size_t(dragSegment)];
            // A place 0.25 along the drawn line is then 0.75 along the selected pair.
            if (!(s.from == a) && !(s.to == b))
                f = 1.0 - f;
        }
        px = clamp01(pa->x + (pb->x - pa->x) * f);
        py = clamp01(pa->y + (pb->y - pa->y) * f);
    } else {
        const CPointData* p = getPointByRef(dragPoint);
        if (!p)
            return false;
        px = clamp01(p->x);
        // In glued mode the point is drawn on the curve, so the grab is measured from curveY and
        // not from the point's own value.
        py = clamp01(isGluedToCurve ? p->curveY : p->y);
    }
    x = plotLeft + px * plotWidth;
    // Normalized y grows upward and pixels grow downward. With plotTop 10 and plotHeight 200, y =
    // 0.75 lands at 10 + 0.25 * 200 = 60.
    y = plotTop + (1.0 - py) * plotHeight;
    return true;
}

// Puts the nearest place on the segment in outX and outY and returns how far along it lies, from 0
// at the first end to 1 at the second. For a line from (0, 0) to (100, 0), a pointer at (30, 8)
// gives (30, 0) and 0.3.
double CControlSurfaceEvents::projectOnSegment(double x, double y, const CGraphSegment& segment, double& outX,
                                               double& outY) const
{
    // The lines are stored in window pixels: taken relative to the area.
    const double ax = segment.x0 - areaLeft, ay = segment.y0 - areaTop;
    const double bx = segment.x1 - areaLeft, by = segment.y1 - areaTop;
    distanceToSegment(x, y, ax, ay, bx, by, &outX, &outY);
    const double length = std::hypot(bx - ax, by - ay);
    // A segment this short has no usable direction, and the division below would blow up, so its
    // first end is taken.
    if (length < 0.001)
        return 0.0;
    return std::hypot(outX - ax, outY - ay) / length;
}

// Starts the drag, decides what is held and records where the selection stood. A running sweep's
// point wins, then the point passed in, then a point under the pointer, and last a segment. The
// selection must exist, since its items are read without a check. dragStep does the moving
// afterwards.
CError* CControlSurfaceEvents::startPointDrag(double x, double y, double startX, double startY, const CPointRef* point)
{
    // The drag measures from (startX, startY): the pointer is put there
    // while the drag starts and back afterwards.
    const bool shifted = startX != x || startY != y;
    double wx = 0.0, wy = 0.0;
    pointDrag.view = this;
    pointDrag.getPointerPosition(wx, wy);
    const double scale = windowScale > 0.0 ? windowScale : 1.0;
    // Surface distances are divided by the window scale to become pointer distances: at a scale of
    // 2, a shift of 10 moves the pointer by 5.
    if (shifted)
        moveMouseCursor(wx + (startX - x) / scale, wy + (startY - y) / scale);
    pointDrag.start(this, nullptr, false, true, false);
    if (shifted)
        moveMouseCursor(wx, wy);
    // Lets the next dragStep run its first-step work: switching bands on and adding the parameters
    // to the undo group.
    isDragStarted = false;
    dragSegment = -1;
    if (isSweepRunning) {
        dragPoint = sweep.currentTempPoint;
    } else if (point) {
        dragPoint = *point;
    } else {
        const std::int32_t i = hitTest(x, y, true, false, 1e10, false);
        if (i >= 0) {
            dragPoint = graphPoints[std::size_t(i)].ref;
        } else {
            dragPoint = CPointRef{};
            dragSegment = hitTestSegment(x, y, true);
            dragSegmentFraction = 0.0;
            if (dragSegment >= 0) {
                double nx = 0.0, ny = 0.0;
                dragSegmentFraction = projectOnSegment(x, y, graphSegments[std::size_t(dragSegment)], nx, ny);
            }
        }
    }
    // The offset between pointer and point is kept only when the hit test chose the target. A
    // point passed in or a swept point starts with an offset of zero.
    recordDragStart(!point && !isSweepRunning);
    scaleReference = CPointRef{};
    const auto& sel = selection->items(false);
    // The sizes must match because the loops below use one index for both lists. recordDragStart
    // leaves out points it can't find, which would shift the pairs.
    if (isScaleMultiplePoints && !isSimpleXYMode && sel.size() > 1 && dragStart.size() == sel.size()) {
        // The point farthest from the centre becomes the reference for scaling: of 0.6 and 0.1 it
        // is 0.1. On a tie the first one stays.
        double far = -1.0;
        for (std::size_t i = 0; i < sel.size(); ++i)
            if (std::fabs(dragStart[i].second - 0.5) > far) {
                far = std::fabs(dragStart[i].second - 0.5);
                scaleReference = sel[i];
            }
        double refY = 0.5;
        for (std::size_t i = 0; i < sel.size(); ++i)
            if (sel[i] == scaleReference)
                refY = dragStart[i].second;
        const bool below = refY < 0.5;
        // The anchor point, or else the current one, sets the direction, so that this point
        // follows the pointer even when the reference lies across the centre. With the reference
        // at 0.9 and this point at 0.3 the direction is -1: dragging down widens the group and
        // moves this point down. A point on the centre counts as being on the reference's side.
        const CPointRef own = isValidPointRef(anchorPoint) ? anchorPoint : currentPoint;
        bool side = false;
        for (std::size_t i = 0; i < sel.size(); ++i)
            if (sel[i] == own) {
                const double sy = dragStart[i].second;
                side = std::fabs(sy - 0.5) <= kEpsilon ? below : sy < 0.5;
                break;
            }
        scaleDirection = side == below ? 1.0 : -1.0;
    }
    hoverPoints = sel;
    // Remembered for endPointDrag, which forgets the held point or segment only when the drag
    // began outside an area selection.
    restoreCursor = !isAreaSelecting;
    return nullptr;
}

// Takes the selection's present positions as the base that every later step measures from.
// dragStart and dragStartRefs are filled side by side and must keep the same length and order. It
// runs again in mid-drag when a glued band is put back on the centre.
void CControlSurfaceEvents::recordDragStart(bool withGrabOffset)
{
    grabOffsetX = grabOffsetY = 0.0;
    double gx = 0.0, gy = 0.0;
    if (withGrabOffset && grabbedPointPosition(gx, gy)) {
        grabOffsetX = pressX - gx;
        grabOffsetY = pressY - gy;
    }
    dragStart.clear();
    dragStartRefs.clear();
    // The minimums start at the largest double and the maximums at its negative, so the first
    // point found sets all four.
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const CPointRef& ref : selection->items(false)) {
        CPointData* p = getPointByRef(ref);
        if (!p)
            continue;
        dragStart.push_back({clamp01(p->x), clampPosition(p->y)});
        dragStartRefs.push_back(ref);
        minX = std::min(minX, clamp01(p->x));
        maxX = std::max(maxX, clamp01(p->x));
        // The box is in pixels from the top, so y is flipped before the extremes are taken.
        minY = std::min(minY, 1.0 - clamp01(p->y));
        maxY = std::max(maxY, 1.0 - clamp01(p->y));
    }
    // With no point found there is no box to build, and the drag's earlier limits stay in force.
    if (dragStart.empty())
        return;
    const CRealRect box{minX * plotWidth + plotLeft, minY * plotHeight + plotTop, (maxX - minX) * plotWidth,
                        (maxY - minY) * plotHeight};
    const CRealRect limit{plotLeft, plotTop, plotWidth, plotHeight};
    // The group may be pushed until its last point reaches a border; the
    // points that reach it first stay there through the per-point clamp.
    pointDrag.setLimitsByRects(limit, box);
}

// Remembers where each drag item stood when the lock came on. The early return matters: repeating
// the same state must not take a new hold position, or a locked axis would creep along with the
// pointer.
void CControlSurfaceEvents::lockX(bool on)
{
    if (pointDrag.isHoldX == on)
        return;
    pointDrag.isHoldX = on;
    for (std::uint32_t i = 0; i < pointDrag.itemCount(); ++i) {
        CDragInfo::Item& it = pointDrag.item(i);
        it.holdX = it.x;
        it.holdTotalX = it.totalX;
    }
}

// The same for y. The two locks are independent of each other.
void CControlSurfaceEvents::lockY(bool on)
{
    if (pointDrag.isHoldY == on)
        return;
    pointDrag.isHoldY = on;
    for (std::uint32_t i = 0; i < pointDrag.itemCount(); ++i) {
        CDragInfo::Item& it = pointDrag.item(i);
        it.holdY = it.y;
        it.holdTotalY = it.totalY;
    }
}

// Turns the pointer's travel into new point positions. Each position is worked out from the
// recorded start plus the whole travel, so distance lost at a border comes back when the pointer
// returns. Changed points are only marked here; commitEdits writes them to the parameters.
// sliderGroupMove also queues a move for the matching point of the linked layer.
CError* CControlSurfaceEvents::dragStep(bool sliderGroupMove, bool fine)
{
    if (plotWidth < 1.0 || plotHeight < 1.0)
        return nullptr;
    // Read before the update, because the linked layer's moves need the travel of this step alone.
    const double beforeX = pointDrag.item(0).x, beforeY = pointDrag.item(0).y;
    pointDrag.update(fine, false);
    // Travel of less than 1 is ignored, so a plain click neither moves a point nor switches a band
    // on.
    if (pointDrag.distanceFromStart() < 1.0)
        return nullptr;
    pointDrag.enableMouseWrap();
    // A copy, where the other drag methods hold a reference: the list stays the same through the
    // step even if a call below alters the selection.
    const auto sel = selection->items(false);
    if (!isDragStarted && (!dragPoint.isNone() || dragSegment >= 0)) {
        isDragStarted = true;
        // A band that is off comes back on when it is dragged.
        std::vector<CPointRef> valid;
        // The valid points are collected first because toggleBandType is told which call is the
        // last one.
        for (const CPointRef& ref : sel)
            if (isValidPointRef(ref))
                valid.push_back(ref);
        for (std::size_t i = 0; i < valid.size(); ++i) {
            // Must be read before the toggle, which switches the band on.
            const bool wasOff = !isBandOn(valid[i]);
            bool glued = false;
            if (CError* error = toggleBandType(valid[i], true, i + 1 == valid.size(), glued))
                return located(error, __LINE__);
            // A glued band that was off starts again from the centre. Its y parameter joins the
            // undo group before it is written, and the start positions are taken anew, or the drag
            // would go on from the old y.
            if (wasOff && isGluedToCurve)
                if (CPointData* p = getPointByRef(valid[i])) {
                    if (CUIParam* y = layerAt(valid[i].layer)->param(kParamY)) {
                        undoGroup.addParam(y);
                        CUIParam::Values half;
                        half.v[0] = 0.5;
                        y->setNormalizedValues(valid[i].point, half);
                    }
                    p->y = p->editY = 0.5;
                    recordDragStart(true);
                    markPointForRewrite(valid[i]);
                }
        }
        // A held segment stands for its first point. Only that point's layer supplies the
        // parameters of the gesture.
        const CPointRef grabbed = dragSegment >= 0 && std::size_t(dragSegment) < graphSegments.size()
                                      ? graphSegments[std::size_t(dragSegment)].from
                                      : dragPoint;
        gestureParams.clear();
        if (const CLayerData* data = layerAt(grabbed.layer))
            for (ParamRole role : {kParamXY, kParamX, kParamY, kParamBW, kParamDyn})
                if (CUIParam* u = data->param(role)) {
                    gestureParams.push_back(u);
                    undoGroup.addParam(u);
                }
    }
    // A scale of 0 would freeze the points, so it counts as 1.
    const double s = pointDrag.valueScale != 0.0 ? pointDrag.valueScale : 1.0;
    const double ax = pointDrag.item(0).x, ay = pointDrag.item(0).y;
    const double stepX = ax - beforeX, stepY = ay - beforeY;
    double g = 1.0;
    bool proportional = false;
    if (isScaleMultiplePoints && !isSimpleXYMode && sel.size() > 1) {
        for (std::size_t i = 0; i < dragStartRefs.size(); ++i)
            if (dragStartRefs[i] == scaleReference && selection->contains(scaleReference)) {
                proportional = true;
                const double u = dragStart[i].second - 0.5;
                // g is how much farther from the centre the reference now lies. Starting at 0.9 (u
                // = 0.4) on a plot 200 high, 20 pixels up give (0.4 + 0.1) / 0.4 = 1.25, so a
                // point at 0.3 goes to 0.25. A reference on the centre has no distance to scale,
                // and g stays 1.
                g = std::fabs(u) <= kEpsilon ? 1.0 : (u - s * ay / plotHeight * scaleDirection) / u;
            }
    }
    for (const CPointRef& ref : sel) {
        CPointData* p = getPointByRef(ref);
        // A point that lost its band during the drag (the count shrank), or
        // one selected after it began, has no start: it stays.
        const auto started = std::find(dragStartRefs.begin(), dragStartRefs.end(), ref);
        // The index is checked against the count as well, since a reference can still resolve to a
        // point beyond the bands in use.
        if (!p || started == dragStartRefs.end() || ref.point >= layerAt(ref.layer)->pointCount)
            continue;
        const auto [sx, sy] = dragStart[std::size_t(started - dragStartRefs.begin())];
        const CLayerData* L = layerAt(ref.layer);
        const auto neighbour = [&](std::int32_t index) -> const CPointData* {
            return index >= 0 && index < L->pointCount ? getPointByRef(CPointRef{ref.layer, index}) : nullptr;
        };
        // A simple XY list's ends stay its ends: fixed in x, and the points
        // between them stay 0.001 inside (the sweep's layer is no list).
        const bool isList = isSimpleXYMode && ref.layer != sweep.tempLayer;
        const bool isListEnd = isList && (ref.point == 0 || ref.point == L->pointCount - 1);
        if (!p->isFixedX && !isListEnd) {
            double nx = sx + s * ax / plotWidth;
            if (isSimpleXYMode && !isSweepRunning && L->pointCount > 0) {
                nx = std::max(nx, getPoint(ref.layer, 0)->x + 0.001);
                nx = std::min(nx, getPoint(ref.layer, L->pointCount - 1)->x - 0.001);
            }
            // Points keep their distance along one axis only: x here, y further down when the
            // layer is vertical. The next neighbour is applied last and wins when the gap is too
            // small for both: between 0.4 and 0.45 with a distance of 0.03, the point ends at
            // 0.42.
            if (!L->isVertical && L->minDistance > 0.0) {
                if (const CPointData* prev = neighbour(ref.point - 1))
                    nx = std::max(nx, prev->x + L->minDistance);
                if (const CPointData* next = neighbour(ref.point + 1))
                    nx = std::min(nx, next->x - L->minDistance);
            }
            nx = clamp01(nx);
            // The ends of the parameter's range may lie inside the surface. Comparing by hand also
            // gives a definite result when lo is above hi, a case std::clamp doesn't allow.
            const double lo = paramToSurface(0.0, 0, ref.layer), hi = paramToSurface(1.0, 0, ref.layer);
            nx = nx < lo ? lo : std::min(nx, hi);
            // An unchanged position is not written: a held axis leaves no
            // undo step.
            if (nx != p->editX) {
                p->x = p->editX = nx;
                markPointForRewrite(ref);
            }
        }
        if (!p->isFixedY) {
            // Pixels grow downward, hence the minus: 40 pixels up on a plot 200 high take 0.5 to
            // 0.7. A proportional drag scales the distance from the centre instead.
            double ny = proportional ? (sy - 0.5) * g + 0.5 : sy - s * ay / plotHeight;
            if (L->isVertical && L->minDistance > 0.0) {
                if (const CPointData* prev = neighbour(ref.point - 1))
                    ny = std::max(ny, prev->y + L->minDistance);
                if (const CPointData* next = neighbour(ref.point + 1))
                    ny = std::min(ny, next->y - L->minDistance);
            }
            // In glued mode y is not held to the surface or to the parameter's range here.
            if (!isGluedToCurve) {
                ny = clampPosition(ny);
                const double lo = paramToSurface(0.0, 1, ref.layer), hi = paramToSurface(1.0, 1, ref.layer);
                ny = ny < lo ? lo : std::min(ny, hi);
            }
            if (ny != p->editY) {
                p->y = p->editY = ny;
                markPointForRewrite(ref);
            }
        }
        if (sliderGroupMove) {
            // The linked point has the same index in the other layer. If the name finds no valid
            // layer, commitEdits skips the move.
            const std::int32_t linked = findLayerByName(L->linkedLayerName);
            auto it = std::find_if(pendingMoves.begin(), pendingMoves.end(), [&](const CPointMove& m) {
                return m.ref.layer == linked && m.ref.point == ref.point;
            });
            if (it == pendingMoves.end()) {
                CPointMove m;
                m.ref = CPointRef{linked, ref.point};
                pendingMoves.push_back(m);
                it = pendingMoves.end() - 1;
            }
            // Steps add up in one entry per point until commitEdits applies the sum to the
            // parameter's value and clears the list. That is why the step is used and not the
            // whole travel. The linked x goes against the pointer; in y the minus only turns
            // downward pixels into falling values.
            it->dx -= s * stepX / plotWidth;
            it->dy -= s * stepY / plotHeight;
            it->moveX = it->moveX || !p->isFixedX;
            it->moveY = it->moveY || !p->isFixedY;
        }
    }
    bool isSegmentList = false;
    for (std::int32_t layer : layersToRewrite) {
        // Each changed layer is put in order before a commit, which empties both sets.
        updateOrder(layer);
        isSegmentList = isSegmentList || (layerAt(layer) && layerAt(layer)->isDragSegments);
    }
    for (const auto& [layer, points] : pointsToRewrite) {
        updateOrder(layer);
        isSegmentList = isSegmentList || (layerAt(layer) && layerAt(layer)->isDragSegments);
    }
    updateScrollers();
    // A list drawn as segments follows the drag at once.
    if (isSimpleXYMode && isSegmentList)
        if (CError* error = commitEdits())
            return located(error, __LINE__);
    layoutDirty = true;
    // A slider surface whose drawn points know their tracks repaints only
    // the tracks of the knobs that moved: the move's trackDrawnPointChanges,
    // which follows every step, invalidates them (a band dragged at 40 steps
    // a second would otherwise draw the whole surface each step).
    if (isSliderMode && drawnPointStates.size() == graphPoints.size())
        ++redrawCount;
    else
        requestRedraw();
    return nullptr;
}

// One routine for band width and dynamics, with isDyn choosing the drag, flag and start values.
// The first call starts the drag and records each selected point's value; every call then adds the
// horizontal travel as a share of the plot width. The values are marked for commitEdits, not
// written.
CError* CControlSurfaceEvents::valueDragStep(bool isDyn, bool fine)
{
    CDragInfo& drag = isDyn ? dynDrag : bandwidthDrag;
    bool& flag = isDyn ? isDynDragging : isBandwidthDragging;
    std::vector<double>& start = isDyn ? dynStart : bandwidthStart;
    const auto& sel = selection->items(false);
    if (!flag) {
        flag = true;
        drag.start(this, nullptr, false, true, false);
        start.clear();
        for (const CPointRef& ref : sel)
            if (const CPointData* p = getPointByRef(ref))
                start.push_back(isDyn ? p->dyn : p->bw);
        if (CLayerData* data = layerAt(sel.empty() ? currentLayer : sel.front().layer))
            if (CUIParam* u = data->param(isDyn ? kParamDyn : kParamBW))
                undoGroup.addParam(u);
    }
    if (plotWidth < 1.0)
        return nullptr;
    drag.update(fine, true);
    drag.enableMouseWrap();
    const double s = drag.valueScale != 0.0 ? drag.valueScale : 1.0;
    CDragInfo::Item& item = drag.item(0);
    std::size_t k = 0;
    bool pinned = false;
    for (const CPointRef& ref : sel) {
        CPointData* p = getPointByRef(ref);
        // k moves on only for points that are found, matching how the start values were collected.
        // Points beyond the recorded values are left alone.
        if (!p || k >= start.size())
            continue;
        const double value = start[k++] + s * item.x / plotWidth;
        // Past a border the drag is pinned there, so that turning back
        // changes the value at once.
        if (!pinned && (value < -0.0001 || value > 1.0001)) {
            pinned = true;
            const double border = value < 0.0 ? 0.0 : 1.0;
            // From 0.9, 40 pixels on a plot 200 wide would give 1.1. The travel is set back to (1
            // - 0.9) * 200 = 20, so the first pixel back lowers the value.
            const double at = (border - start[k - 1]) * plotWidth / s;
            // item refers to the drag's own entry, so the shortened travel lasts into the next
            // step and already applies to the points that follow in this loop. Only the first
            // point past a border sets it.
            item.x = at;
            item.rawX = at;
        }
        (isDyn ? p->dyn : p->bw) = clamp01(value);
        markPointForRewrite(ref);
    }
    requestRedraw();
    return nullptr;
}

// Drops the axis locks along with the drag, so that the next one starts free. Points still marked
// for rewriting are not touched.
void CControlSurfaceEvents::endPointDrag()
{
    pointDrag.stop();
    pointDrag.isHoldX = pointDrag.isHoldY = false;
    gestureParams.clear();
    if (restoreCursor) {
        restoreCursor = false;
        dragPoint = CPointRef{};
        dragSegment = -1;
    }
}

// Does nothing unless that kind of drag is running, so it can be called for both kinds at the end
// of a gesture.
void CControlSurfaceEvents::endValueDrag(bool isDyn)
{
    bool& flag = isDyn ? isDynDragging : isBandwidthDragging;
    if (!flag)
        return;
    flag = false;
    (isDyn ? dynDrag : bandwidthDrag).stop();
    CGlobalSettings* settings = dynamic_cast<CGlobalSettings*>(findObject(CTextString("ui.global-settings")));
    const bool tablet = settings && settings->tabletMode();
    // A point drag still in progress gets the pointer back where it last saw it; otherwise the
    // travel of the value drag would count as a jump of the points. In tablet mode the pointer is
    // not moved. Without global settings the mode counts as off.
    if (pointDrag.isActive && !tablet)
        moveMouseCursor(pointDrag.lastX, pointDrag.lastY);
}

} // namespace nrv
