// Loading the points from the layers' UI parameters: counts, positions,
// band values, the drawing order, the connection state, the selection key
// and the current band.
#include "Core/CDebugLog.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceBase.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceBase";

std::int32_t roundedValue(CUIParam* p, std::int32_t element = 0, std::int32_t group = -1)
{
    return std::int32_t(std::lround(p->getValues(element, group).v[0]));
}
} // namespace

// Sorts an update by the parameter it came from. Switches, the count and the selection are handled
// first and return; only band values reach the range logic and the reading of points. A count of 0
// or less asks for the whole list. The method calls itself, directly for the selection and through
// setPointCount for new points. An unknown layer or a null parameter is ignored without error.
CError* CControlSurfaceBase::onLayerParamUpdate(std::int32_t layer, CUIParam* param, std::int32_t start,
                                                std::int32_t count)
{
    CLayerData* data = layerAt(layer);
    if (!data || !param)
        return nullptr;
    // updateReadout writes this parameter itself to name the band under the pointer, so its update
    // holds nothing to load.
    if (param == data->param(kParamHover))
        return nullptr;
    if (param == data->param(kParamFreeformDrawing)) {
        data->isFreeformDrawing = param->getValues(0).v[0] > 0.5;
        requestRedraw();
        return nullptr;
    }
    if (param == data->param(kParamHidePoints)) {
        data->isPointsHidden = param->getValues(0).v[0] > 0.5;
        // Hidden points can be neither selected nor current, so both are dropped here. Showing the
        // points again does not bring them back.
        if (data->isPointsHidden && selection)
            selection->clear(false), selection->setCurrent(CPointRef{});
        requestRedraw();
        return nullptr;
    }
    // The key names the channel group and bridge of the position parameter, in the form
    // "Group=1,Bridge=<full name>". It is renewed only for the editable current layer, and keeps
    // its old text while that parameter has no bridge.
    if (data->isEditable && layer == currentLayer) {
        CUIParam* position = data->param(isSimpleXYMode ? kParamXY : kParamX);
        if (position && position->getBridge())
            selectionKey = CTextString(("Group=" + std::to_string(position->getCurrentGroup()) +
                                        ",Bridge=" + position->getBridge()->getFullName().toUtf8())
                                           .c_str());
    }
    // The selection parameter is read again after the count, because the band it names may be one
    // that the new count has just added.
    if (param == data->param(kParamCount)) {
        if (CError* error = setPointCount(layer, roundedValue(param)))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CUIParam* sel = data->param(kParamSel))
            if (CError* error = onLayerParamUpdate(layer, sel, 0, 0))
                return passError(error, kSourcePath, __LINE__, getFullName());
        return nullptr;
    }
    if (isSimpleXYMode) {
        // A simple XY list is as long as its position parameter.
        std::int32_t n = 0, max = 0;
        // setPointCount can lead back here when the list grows. It stores the new count before it
        // does so, hence the nested pass finds equal counts and the recursion ends.
        if (CError* error = getPointCount(layer, n, max, -1))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CError* error = setPointCount(layer, n))
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    if (param == data->param(kParamSel)) {
        // The parameter counts bands from 1 and uses 0 for none: a value of 3 makes point 2 the
        // pending current one. A 0 clears the current point only if that point is on this layer,
        // so one layer's reset leaves another layer's band current.
        const std::int32_t v = roundedValue(param);
        if (v != 0) {
            setPendingCurrent(CPointRef{layer, v - 1});
        } else if (currentPoint.layer == layer) {
            pendingCurrentPoint = CPointRef{};
            // A simple XY list keeps its current point.
            if (isSimpleXYMode)
                return nullptr;
            currentPoint = CPointRef{};
            currentBandSel = -1;
            if (CError* error = publishInt("curpos-band-sel", -1))
                return passError(error, kSourcePath, __LINE__, getFullName());
        }
        return nullptr;
    }
    const bool isBandParam = param == data->param(kParamXY) || param == data->param(kParamX) ||
                             param == data->param(kParamY) || param == data->param(kParamBW) ||
                             param == data->param(kParamDyn) || param == data->param(kParamFilterMode) ||
                             param == data->param(kParamPrevFilterMode);
    // Parameters of other roles have nothing to load into the points.
    if (!isBandParam)
        return nullptr;

    std::int32_t first = 0;
    std::int32_t last = -1;
    // The range is inclusive: start 4 with count 3 gives 4 to 6. If it does not fit the points, as
    // with a pointCount of 5, the whole list 0 to 4 is read instead. With no points, last becomes
    // -1 and the loops do not run.
    if (count > 0) {
        first = start;
        last = start + count - 1;
        if (start < 0 || last >= data->pointCount)
            first = 0, last = data->pointCount - 1;
    } else {
        // The parameter may hold more elements than there are points, so last can lie beyond
        // pointCount. The loops below therefore check each index, here or in readPointValues.
        last = std::max(data->pointCount, param->getElementCount()) - 1;
    }
    if (param == data->param(kParamFilterMode)) {
        // This can run before the cached modes are renewed, since getPointFilterMode asks the
        // parameter and not the points.
        if (CError* error = updateCurrentGraphPoint(false))
            return passError(error, kSourcePath, __LINE__, getFullName());
        for (std::int32_t i = first; i <= last && i < data->pointCount; ++i)
            getPoint(layer, i)->filterMode = roundedValue(param, i);
    }
    CUIParam* xy = data->param(kParamXY);
    if (isSimpleXYMode && first > last && xy && xy->getIsConnected() && xy->getBridge()) {
        // The current channel group holds no list: the first group that
        // holds one is shown as it is, without the axis mapping.
        isDirectXYList = true;
        const CParamBridge* bridge = xy->getBridge();
        const std::int32_t groups = bridge->getStorage().getGroupCount();
        for (std::int32_t g = 0; g < groups; ++g) {
            // The first group with elements wins and the search stops there; its list is cut at
            // kSimpleXYMaxPoints. If all groups are empty, the points stay as they were.
            const std::int32_t n = std::min(bridge->getElementCount(g), kSimpleXYMaxPoints);
            if (n <= 0)
                continue;
            data->pointCount = n;
            getPoint(layer, n - 1);
            for (std::int32_t j = 0; j < n; ++j) {
                CParamBridge::Values v;
                bridge->getNormalizedValues(g, j, v);
                CPointData* p = getPoint(layer, j);
                p->x = p->editX = v.v[0];
                p->y = p->editY = v.v[1];
            }
            updateOrder(layer);
            requestRedraw();
            break;
        }
        return nullptr;
    }
    // A range with points in it means the list is read through the axis mapping again.
    if (first <= last)
        isDirectXYList = false;
    bool xChanged = false;
    for (std::int32_t i = first; i <= last; ++i)
        readPointValues(CPointRef{layer, i}, param, xChanged);
    isReadoutDirty = true;
    trackDrawnPointChanges();
    // The order is sorted by the positions just read, so it has to follow the loop above.
    updateOrder(layer);
    for (std::int32_t i = first; i <= last && i < data->pointCount; ++i) {
        CPointData* p = getPoint(layer, i);
        if (!p->isMoved)
            continue;
        // A point pressed in glued mode moved under the pointer: the pointer
        // follows it, and it becomes the only selected and the current point.
        p->isMoved = false;
        movePointerTo(surfaceToPixelX(p->x), surfaceToPixelY(p->y));
        if (selection)
            selection->selectOnly(CPointRef{layer, i});
    }
    requestRedraw();
    updateScrollers();
    return nullptr;
}

// Loads one point from the layer's parameters, using the point's index as the element. A non-null
// param limits the reading to that parameter; with null all five roles are read, and a separate X
// or Y then overrides what XY gave. xChanged is only ever set to true here, so the caller must
// start it at false.
void CControlSurfaceBase::readPointValues(const CPointRef& ref, CUIParam* param, bool& xChanged)
{
    if (!isValidPointRef(ref))
        return;
    CLayerData* data = layerAt(ref.layer);
    CPointData* p = getPoint(ref.layer, ref.point);
    auto readX = [&](double v) {
        // editX keeps the mapped position as it came, while x holds the clamped one; y is treated
        // alike.
        p->editX = paramToSurface(v, 0, ref.layer);
        p->x = clampPosition(p->editX);
        xChanged = true;
    };
    auto readY = [&](double v) {
        p->editY = paramToSurface(v, 1, ref.layer);
        p->y = clampPosition(p->editY);
    };
    for (ParamRole role : {kParamXY, kParamX, kParamY, kParamBW, kParamDyn}) {
        CUIParam* u = data->param(role);
        if (!u || (param && param != u))
            continue;
        const CUIParam::Values v = u->getNormalizedValues(ref.point);
        switch (role) {
        case kParamXY:
            readX(v.v[0]);
            readY(v.v[1]);
            break;
        case kParamX:
            readX(v.v[0]);
            break;
        case kParamY:
            readY(v.v[0]);
            break;
        case kParamBW:
            p->bw = v.v[0];
            break;
        default:
            p->dyn = v.v[0];
            break;
        }
    }
}

// Growing loads only the added points: from 3 to 5, each value parameter is asked for 2 elements
// starting at 3. Shrinking just lowers pointCount and rebuilds the order. An unchanged count
// returns at once, which also ends the recursion through onLayerParamUpdate.
CError* CControlSurfaceBase::setPointCount(std::int32_t layer, std::int32_t n)
{
    CLayerData* data = layerAt(layer);
    if (!data || n == data->pointCount)
        return nullptr;
    // A negative count from outside data means no points.
    n = std::max(n, 0);
    const std::int32_t old = data->pointCount;
    // Must be stored before the loads below, because onLayerParamUpdate checks its range against
    // it.
    data->pointCount = n;
    if (n > old) {
        getPoint(layer, n - 1);
        for (ParamRole role : {kParamXY, kParamX, kParamY, kParamBW, kParamDyn})
            if (CUIParam* u = data->param(role))
                if (CError* error = onLayerParamUpdate(layer, u, old, n - old))
                    return passError(error, kSourcePath, __LINE__, getFullName());
    }
    updateOrder(layer);
    requestRedraw();
    return nullptr;
}

// A count parameter takes precedence. Without one, a simple XY list uses the element count of the
// first parameter present among XY, X and Y, and gives 0 if there is none; in other modes its
// absence is an error. An unknown layer gives 0 and 0 without error.
CError* CControlSurfaceBase::getPointCount(std::int32_t layer, std::int32_t& count, std::int32_t& max,
                                           std::int32_t group)
{
    count = max = 0;
    CLayerData* data = layerAt(layer);
    if (!data)
        return nullptr;
    CUIParam* counter = data->param(kParamCount);
    if (!counter && isSimpleXYMode) {
        for (ParamRole role : {kParamXY, kParamX, kParamY})
            if (CUIParam* u = data->param(role)) {
                count = u->getElementCount(group);
                max = kSimpleXYMaxPoints;
                return nullptr;
            }
        return nullptr;
    }
    if (!counter)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CControlSurfaceBase_getPointCount_NoUIParamCount UIParamCount not "
                                    "defined."));
    count = roundedValue(counter, 0, group);
    max = std::int32_t(std::lround(counter->getMaxValue(0)));
    return nullptr;
}

CError* CControlSurfaceBase::reloadLayer(std::int32_t layer)
{
    CLayerData* data = layerAt(layer);
    if (!data)
        return nullptr;
    updateOrder(layer);
    // The count first, so that the band values load into the new points; the
    // current-band, hover, reset and mode switches are not band values and
    // keep what their own updates set.
    for (ParamRole role :
         {kParamCount, kParamXY, kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode})
        if (CUIParam* u = data->param(role))
            // A parameter that cannot be read leaves the others loaded.
            logAndDiscardError(onLayerParamUpdate(layer, u, 0, 0));
    requestRedraw();
    return nullptr;
}

// Fills order with point indices and leaves the points in place, so existing CPointRef values keep
// their meaning. Unsorted layers get 0, 1, 2 and so on.
void CControlSurfaceBase::updateOrder(std::int32_t layer)
{
    CLayerData* data = layerAt(layer);
    if (!data)
        return;
    data->order.resize(std::size_t(data->pointCount));
    std::iota(data->order.begin(), data->order.end(), 0);
    if (!data->isSorted)
        return;
    getPoint(layer, data->pointCount - 1);
    const bool byY = data->isVertical;
    // Ascending by position; the stable sort keeps equal positions in index order, so x values
    // 0.7, 0.2, 0.7 give the order 1, 0, 2.
    std::stable_sort(data->order.begin(), data->order.end(), [&](std::int32_t a, std::int32_t b) {
        const CPointData& pa = data->points[std::size_t(a)];
        const CPointData& pb = data->points[std::size_t(b)];
        return byY ? pa.y < pb.y : pa.x < pb.x;
    });
}

void CControlSurfaceBase::onLayerParamConnected(std::int32_t layer)
{
    CLayerData* data = layerAt(layer);
    if (!data)
        return;
    bool disconnected = false;
    // One parameter connecting says nothing about the others, so all present ones are checked
    // again. Roles the layer lacks do not count as disconnected.
    for (ParamRole role : {kParamXY, kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode})
        if (CUIParam* u = data->param(role); u && !u->checkConnected())
            disconnected = true;
    data->isDisconnected = disconnected;
    requestRedraw();
}

void CControlSurfaceBase::onLayerParamDisconnected(std::int32_t layer)
{
    if (CLayerData* data = layerAt(layer)) {
        // A single loss is enough to mark the layer; only onLayerParamConnected can find it whole
        // again.
        data->isDisconnected = true;
        requestRedraw();
    }
}

// Reads the parameter itself, not the point's cached filterMode. Gives -1 for an unknown layer or
// one without filter modes.
std::int32_t CControlSurfaceBase::getPointFilterMode(const CPointRef& ref)
{
    CLayerData* data = layerAt(ref.layer);
    CUIParam* mode = data ? data->param(kParamFilterMode) : nullptr;
    return mode ? roundedValue(mode, ref.point) : -1;
}

// The hovered point goes before the current one. Its index is published if its layer has filter
// modes and its mode is above 0, or force is set; otherwise -1 is.
CError* CControlSurfaceBase::updateCurrentGraphPoint(bool force)
{
    const CPointRef ref = hoverPoint.isNone() ? currentPoint : hoverPoint;
    std::int32_t value = -1;
    // The validity check has to come first, as layerAt's result is used without a null check.
    if (isValidPointRef(ref) && layerAt(ref.layer)->param(kParamFilterMode) && (force || getPointFilterMode(ref) > 0))
        value = ref.point;
    currentGraphPoint = value;
    if (CError* error = publishInt("current-graph-point", value))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
