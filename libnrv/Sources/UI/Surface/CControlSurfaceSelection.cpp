/*
 * Keeps the lists of selected and picked points and steers which point is current. A change of the
 * current point takes two stages: setCurrent writes the choice into the layer's kParamSel
 * parameter, and applyCurrentPoint, called directly or through applyPendingCurrent, stores it in
 * the surface and adds the point to the selection. Callers of setCurrent should therefore not
 * count on surface->currentPoint having changed when it returns. Hit tests and stepping read the
 * surface's drawn points, so they see just what is laid out. beginGesture has to run before
 * restoreGesture, which puts back what it saved.
 */
#include "UI/Surface/CControlSurfaceSelection.h"

#include "Core/CDebugLog.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceBase.h"

#include <algorithm>
#include <map>

namespace nrv {

namespace {
using CPointRef = CControlSurfaceSelection::CPointRef;

// Erasing one match is enough because add() refuses duplicates.
bool eraseFirst(std::vector<CPointRef>& list, const CPointRef& p)
{
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Writes element 0 of the parameter: 0 means no current point, n + 1 means point n.
void writeSel(CUIParam* sel, std::int32_t value)
{
    CUIParam::Values v;
    v.v[0] = double(value);
    sel->setValues(0, v);
}
} // namespace

bool CControlSurfaceSelection::contains(const CPointRef& p) const
{
    return std::find(selected.begin(), selected.end(), p) != selected.end();
}

void CControlSurfaceSelection::add(const CPointRef& p, bool isPicked)
{
    // This test comes first because the layer data is used below without a null check.
    if (!surface->isValidPointRef(p))
        return;
    const auto* data = surface->layerAt(p.layer);
    if (data->isDisconnected || data->isFreeformDrawing || data->isPointsHidden)
        return;
    if (!contains(p))
        selected.push_back(p);
    // Reached for points already selected too, so a second add() can change the picked state
    // alone.
    const bool wasPicked = std::find(picked.begin(), picked.end(), p) != picked.end();
    if (isPicked && !wasPicked)
        picked.push_back(p);
    else if (!isPicked && wasPicked)
        eraseFirst(picked, p);
}

void CControlSurfaceSelection::remove(const CPointRef& p)
{
    eraseFirst(selected, p);
    eraseFirst(picked, p);
}

void CControlSurfaceSelection::clear(bool restoreAnchor)
{
    selected.clear();
    picked.clear();
    if (restoreAnchor)
        setCurrent(surface->anchorPoint);
    surface->layoutDirty = true;
    surface->requestRedraw();
}

// Clears without restoring the anchor, so setCurrent is called once, for p. An invalid p leaves
// the selection empty.
void CControlSurfaceSelection::selectOnly(const CPointRef& p)
{
    clear(false);
    add(p, false);
    setCurrent(p);
}

void CControlSurfaceSelection::setCurrent(const CPointRef& p)
{
    using S = CControlSurfaceStructs;
    const auto* oldLayer = surface->layerAt(surface->currentPoint.layer);
    CUIParam* oldSel = oldLayer ? oldLayer->param(S::kParamSel) : nullptr;
    const auto* newLayer = surface->layerAt(p.layer);
    CUIParam* newSel = newLayer ? newLayer->param(S::kParamSel) : nullptr;
    const bool oldBridged = oldSel && oldSel->getBridge();
    // Without a target that has a selection parameter, the old one is set to 0 if it is bridged
    // and nothing else is written.
    if (p.layer < 0 || !newSel) {
        if (oldBridged)
            writeSel(oldSel, 0);
        return;
    }
    // When both layers share a bridge the 0 is left out, since the write below replaces the old
    // value anyway.
    if (oldBridged && oldSel->getBridge() != newSel->getBridge())
        writeSel(oldSel, 0);
    writeSel(newSel, p.point + 1);
}

CError* CControlSurfaceSelection::applyCurrentPoint(const CPointRef& p, bool clearPending)
{
    // p may refer to pendingCurrentPoint itself, as in applyPendingCurrent. Clearing it here would
    // empty p before it is read, so that caller passes false and clears it afterwards.
    if (clearPending)
        surface->pendingCurrentPoint = CPointRef{};
    // A simple XY list has no current band.
    if (surface->isSimpleXYMode)
        return nullptr;
    const CPointRef old = surface->currentPoint;
    if (surface->isValidPointRef(p)) {
        surface->currentPoint = p;
        surface->currentBandSel = p.point;
        // The current point is selected too, but as not picked: this takes it off the picked list
        // if it was there.
        add(p, false);
    } else {
        surface->currentBandSel = -1;
        surface->currentPoint = CPointRef{};
    }
    // The attribute is published just when the surface has a parent. On an error the current point
    // has already changed.
    if (surface->getParent())
        if (CError* error = surface->setAttrInt(CTextString("curpos-band-sel"), surface->currentBandSel))
            return passError(error, "libnrv/Sources/UI/Surface/CControlSurfaceSelection", __LINE__,
                             surface->getFullName());
    if (surface->currentPoint != old)
        surface->requestRedraw();
    return nullptr;
}

void CControlSurfaceSelection::applyPendingCurrent()
{
    if (surface->pendingCurrentPoint.isNone())
        return;
    // Failures of the published attributes only cost the read-outs.
    logAndDiscardError(applyCurrentPoint(surface->pendingCurrentPoint, false));
    surface->requestReadout();
    logAndDiscardError(surface->updateCurrentGraphPoint(false));
    surface->pendingCurrentPoint = CPointRef{};
}

CError* CControlSurfaceSelection::selectAt(double x, double y, bool toggle, bool editableOnly)
{
    surface->layoutDirty = true;
    surface->requestRedraw();
    if (surface->graphPoints.empty())
        return nullptr;
    // Points win over segments; the segments are tested when no point is hit.
    const std::int32_t i = surface->hitTest(x, y, editableOnly, false, 1e10, false);
    if (i < 0) {
        clickedSegment = surface->hitTestSegment(x, y, editableOnly);
        // Selects both ends of the segment. clickedSegment stays set so that endGesture knows to
        // replace this selection. A miss on both leaves the selection alone.
        if (clickedSegment >= 0) {
            const auto& s = surface->graphSegments[std::size_t(clickedSegment)];
            add(s.from, false);
            add(s.to, false);
            segmentEnds = {s.from, s.to};
        }
        return nullptr;
    }
    const CPointRef p = surface->graphPoints[std::size_t(i)].ref;
    // Toggling off the current point first hands the current role to the anchor, then drops the
    // point from both lists.
    if (toggle && contains(p)) {
        if (p == surface->currentPoint)
            setCurrent(surface->anchorPoint);
        remove(p);
    } else {
        setCurrent(p);
        add(p, true);
    }
    return nullptr;
}

CError* CControlSurfaceSelection::selectNeighbour(std::int32_t step)
{
    if (surface->layerCount() == 0)
        return nullptr;
    CPointRef n{surface->currentLayer, 0};
    if (!surface->currentPoint.isNone()) {
        n = surface->currentPoint;
        // Ordered by pixel x; equal x keep their drawing order.
        std::map<double, CPointRef> byX;
        for (const auto& g : surface->graphPoints) {
            // The map holds one point per key, so an equal key is raised by 1, a thousandth of a
            // pixel. Two points at x = 120 get 120000 and 120001.
            double key = g.x * 1000.0;
            while (byX.count(key))
                key += 1.0;
            byX.emplace(key, g.ref);
        }
        std::vector<CPointRef> order;
        for (const auto& [key, ref] : byX)
            order.push_back(ref);
        if (!order.empty()) {
            auto it = std::find(order.begin(), order.end(), surface->currentPoint);
            // A current point that is not drawn counts as index -1: step 1 then gives the first
            // point and step -1 the last. Of 5 points, index 4 plus 1 wraps to 0, and 0 minus 1
            // wraps to 4.
            std::int32_t d = (it == order.end() ? -1 : std::int32_t(it - order.begin())) + step;
            if (d < 0)
                d = std::int32_t(order.size()) - 1;
            else if (d >= std::int32_t(order.size()))
                d = 0;
            n = order[std::size_t(d)];
        }
        // Reached with an invalid reference, for example when nothing is drawn and the current
        // point no longer exists. Falls back to the first point of the current layer going
        // forwards, or its last going backwards.
        if (!surface->isValidPointRef(n)) {
            const auto* data = surface->layerAt(surface->currentLayer);
            n = CPointRef{surface->currentLayer, step > 0 ? 0 : (data ? data->pointCount - 1 : 0)};
        }
    }
    selectOnly(n);
    return nullptr;
}

// True when a selected point's hit rectangle holds the position, even if an unselected point
// overlaps it there.
bool CControlSurfaceSelection::containsPosition(double x, double y) const
{
    for (const auto& g : surface->graphPoints)
        if (g.hitRect.contains(x, y) && contains(g.ref))
            return true;
    return false;
}

void CControlSurfaceSelection::beginGesture()
{
    surface->previousCurrentPoint = surface->currentPoint;
    savedSelected = selected;
}

void CControlSurfaceSelection::restoreGesture()
{
    selected = savedSelected;
    // The saved list is used up, so each restore needs its own beginGesture.
    savedSelected.clear();
    setCurrent(surface->previousCurrentPoint);
}

void CControlSurfaceSelection::endGesture()
{
    // Without a clicked segment the selection stays as the gesture left it.
    if (clickedSegment == -1)
        return;
    selected = previousSelected;
    clickedSegment = -1;
    segmentEnds.clear();
}

void CControlSurfaceSelection::dropInvalid()
{
    // Filters both lists, so neither hands out references to points that are gone. The current
    // point is not touched.
    auto invalid = [this](const CPointRef& p) { return !surface->isValidPointRef(p); };
    selected.erase(std::remove_if(selected.begin(), selected.end(), invalid), selected.end());
    picked.erase(std::remove_if(picked.begin(), picked.end(), invalid), picked.end());
}

bool CControlSurfaceSelection::isElementSelected(CUIParam* param, std::int32_t element) const
{
    using S = CControlSurfaceStructs;
    // An empty selection counts as everything selected, so callers need no special case for it.
    if (selected.empty())
        return true;
    for (const CPointRef& p : selected) {
        const auto* data = surface->layerAt(p.layer);
        if (data && p.point == element && (data->param(S::kParamXY) == param || data->param(S::kParamY) == param))
            return true;
    }
    return false;
}

} // namespace nrv
