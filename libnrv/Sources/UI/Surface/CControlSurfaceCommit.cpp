// The write path: queued moves and marked points become range writes of
// normalized values, one run per stretch of consecutive elements, each
// written parameter joining the undo group; and the hold that keeps the
// surface's own writes from echoing into the points during a gesture.
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceBase.h"

#include <algorithm>
#include <map>
#include <set>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceBase";

using WriteMap = std::map<CUIParam*, std::map<std::int32_t, CUIParam::Values>>;

CUIParam::Values one(double v)
{
    CUIParam::Values r;
    r.v[0] = v;
    return r;
}

constexpr CControlSurfaceStructs::ParamRole kHeldRoles[] = {CControlSurfaceStructs::kParamXY,
                                                            CControlSurfaceStructs::kParamX,
                                                            CControlSurfaceStructs::kParamY,
                                                            CControlSurfaceStructs::kParamBW,
                                                            CControlSurfaceStructs::kParamDyn,
                                                            CControlSurfaceStructs::kParamFilterMode,
                                                            CControlSurfaceStructs::kParamPrevFilterMode};
} // namespace

void CControlSurfaceBase::markPointForRewrite(const CPointRef& ref)
{
    // A list taken straight from the parameter is written whole.
    if (isSimpleXYMode && isDirectXYList) {
        markLayerForRewrite(ref.layer);
        return;
    }
    if (layersToRewrite.count(ref.layer))
        return;
    pointsToRewrite[ref.layer].insert(ref.point);
}

void CControlSurfaceBase::markLayerForRewrite(std::int32_t layer)
{
    layersToRewrite.insert(layer);
    pointsToRewrite.erase(layer);
}

CError* CControlSurfaceBase::commitEdits()
{
    WriteMap writes;
    for (const CPointMove& m : pendingMoves) {
        if (!isValidPointRef(m.ref))
            continue;
        const CLayerData* data = layerAt(m.ref.layer);
        const std::int32_t e = m.ref.point;
        // A later move of the same element replaces the earlier one: each
        // move is relative to the parameter's value, not to earlier moves.
        if (CUIParam* xy = data->param(kParamXY); xy && (m.moveX || m.moveY)) {
            CUIParam::Values v = xy->getNormalizedValues(e);
            v.v[0] = std::clamp(v.v[0] + m.dx, 0.0, 1.0);
            v.v[1] = std::clamp(v.v[1] + m.dy, 0.0, 1.0);
            writes[xy][e] = v;
        }
        if (CUIParam* x = data->param(kParamX); x && m.moveX)
            writes[x][e] = one(std::clamp(x->getNormalizedValues(e).v[0] + m.dx, 0.0, 1.0));
        if (CUIParam* y = data->param(kParamY); y && m.moveY)
            writes[y][e] = one(std::clamp(y->getNormalizedValues(e).v[0] + m.dy, 0.0, 1.0));
    }
    pendingMoves.clear();

    // The layers whose xy lists were written, sorted again afterwards.
    std::set<std::int32_t> xyLayers;
    auto collect = [&](std::int32_t layer, std::int32_t point) {
        CPointData* p = getPoint(layer, point);
        const CLayerData* data = layerAt(layer);
        const double x = surfaceToParam(p->editX, 0, layer);
        const double y = surfaceToParam(p->editY, 1, layer);
        if (CUIParam* u = data->param(kParamXY)) {
            CUIParam::Values v;
            v.v[0] = x;
            v.v[1] = y;
            writes[u][point] = v;
            xyLayers.insert(layer);
        }
        if (CUIParam* u = data->param(kParamX))
            writes[u][point] = one(x);
        if (CUIParam* u = data->param(kParamY))
            writes[u][point] = one(y);
        if (CUIParam* u = data->param(kParamBW))
            writes[u][point] = one(p->bw);
        if (CUIParam* u = data->param(kParamDyn))
            writes[u][point] = one(p->dyn);
        // A swept band edits every channel group it was added in, at once.
        if (CPointRef{layer, point} != sweep.currentTempPoint)
            return;
        const std::int32_t own = getLayerGroup(layer);
        for (const auto& [group, ref] : sweep.tempPoints) {
            if (group == own)
                continue;
            CUIParam::Values xy;
            xy.v[0] = x;
            xy.v[1] = y;
            const std::pair<ParamRole, CUIParam::Values> copies[] = {
                {kParamXY, xy}, {kParamX, one(x)}, {kParamY, one(y)}, {kParamBW, one(p->bw)}, {kParamDyn, one(p->dyn)}};
            for (const auto& [role, values] : copies)
                if (CUIParam* u = data->param(role))
                    u->setNormalizedValues(ref.point, values, group);
        }
    };
    for (std::int32_t layer : layersToRewrite)
        if (const CLayerData* data = layerAt(layer))
            for (std::int32_t i = 0; i < data->pointCount; ++i)
                collect(layer, i);
    layersToRewrite.clear();
    for (const auto& [layer, points] : pointsToRewrite)
        for (std::int32_t point : points)
            if (isValidPointRef(CPointRef{layer, point}))
                collect(layer, point);
    pointsToRewrite.clear();

    std::vector<CUIParam::Values> run;
    for (auto& [param, elements] : writes) {
        auto it = elements.begin();
        while (it != elements.end()) {
            const std::int32_t first = it->first;
            run.clear();
            std::int32_t next = first;
            for (; it != elements.end() && it->first == next; ++it, ++next)
                run.push_back(it->second);
            undoGroup.addParam(param);
            param->setNormalizedRange(first, std::int32_t(run.size()), run.data(), false);
        }
    }
    if (isSimpleXYMode)
        for (std::int32_t layer : xyLayers)
            if (CError* error = rewriteXYList(layer, true, -1, nullptr))
                return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CControlSurfaceBase::holdLayerParams()
{
    for (const auto& data : layers) {
        if (!data->isEditable)
            continue;
        for (ParamRole role : kHeldRoles)
            if (CUIParam* u = data->param(role); u && !u->getIsDeferring())
                u->hold();
    }
}

CError* CControlSurfaceBase::startUnholdTimer()
{
    if (isUnholdPending())
        if (CError* error = releaseHold())
            return passError(error, kSourcePath, __LINE__, getFullName());
    unholdDeadline = (clock ? clock() : getTime()) + unholdTime;
    // In a definition that gives an interval timer template, a timer child
    // ends the hold; elsewhere the surface clock's deadline does.
    const CTextString tag = getAttrText(CTextString("interval-timer-tag"));
    if (tag.empty() || !hasTemplate(tag))
        return nullptr;
    // The interval timer ticks only from an update timer's ticks: the
    // surface's own (its "update-fps") drives it. Without one nothing would
    // ever end the hold, and the points would stop following their
    // parameters: the hold ends at once instead.
    CObject* source = findObject(CTextString(".update-timer"));
    if (!source)
        return releaseHold();
    CAttrMap initAttrs;
    initAttrs.obtain(CTextString("interval"))->value.setReal(unholdTime);
    initAttrs.obtain(CTextString("update-timer"))->value.setText(source->getFullName());
    CObject* timer = nullptr;
    if (CError* error = createChild(timer, tag, CTextString("unhold-timer"), true, &initAttrs))
        return passError(error, kSourcePath, __LINE__, getFullName());
    unholdTimer.init(this, timer->getFullName(), CTextString(), this, CTextString());
    unholdTimer.isRequired = true;
    unholdTimer.listenTargetEvent(CTextString("tick"), CTextString("unhold-timer"));
    return nullptr;
}

CError* CControlSurfaceBase::onUnholdTick()
{
    if (!isUnholdPending() || (clock ? clock() : getTime()) < unholdDeadline)
        return nullptr;
    return releaseHold();
}

CError* CControlSurfaceBase::releaseHold()
{
    unholdDeadline = -1.0;
    // The timer goes first: the release may run from its own tick, whose
    // dispatch tolerates a listener and sender leaving meanwhile.
    if (!unholdTimer.fullPath().empty()) {
        CObject* timer = unholdTimer.resolve();
        unholdTimer.reset();
        destroyTree(timer);
    }
    for (const auto& data : layers) {
        if (!data->isEditable)
            continue;
        for (ParamRole role : kHeldRoles)
            if (CUIParam* u = data->param(role))
                if (CError* error = u->release())
                    return passError(error, kSourcePath, __LINE__, getFullName());
    }
    return nullptr;
}

} // namespace nrv
