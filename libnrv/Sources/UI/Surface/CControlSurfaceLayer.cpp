#include "UI/Surface/CControlSurfaceLayer.h"

#include "UI/Params/CMinMax.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurface.h"

#include <cmath>
#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceLayer";
using S = CControlSurfaceStructs;
} // namespace

void CControlSurfaceLayer::registerClass(CClassRecord& record)
{
    (void)record;
}

std::int32_t CControlSurfaceLayer::parseKind(const CTextString& text) const
{
    const std::string t = text.toUtf8();
    if (t == "anchor")
        return 3;
    if (t == "point")
        return 0;
    return pointTemplate.kind;
}

CError* CControlSurfaceLayer::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    surface = dynamic_cast<CControlSurface*>(getParent());
    if (!surface)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_findObjectChecked_CastError Incompatible type of object '%1' "
                                    "('%2')"),
                        CTextString("^"), getFullName());
    layerIndex = surface->addLayer(getShortName());
    S::CLayerData* data = surface->layerAt(layerIndex);

    const std::string base = getAttrText(CTextString("base-point-num")).toUtf8();
    if (!base.empty())
        pointTemplate.numberBase = static_cast<unsigned char>(base[0]);
    pointTemplate.colorIndex = getAttrInt(CTextString("color"));
    pointTemplate.kind = parseKind(getAttrText(CTextString("kind")));
    pointTemplate.isFixedX = getAttrBool(CTextString("is-fixed-x"));
    pointTemplate.isFixedY = getAttrBool(CTextString("is-fixed-y"));
    isBalanced = getAttrBool(CTextString("is-balanced"));
    isVertical = getAttrBool(CTextString("is-vertical"));
    surface->setLayerVertical(layerIndex, isVertical);
    surface->setLayerEditable(layerIndex, getAttrBool(CTextString("is-editable")));
    surface->setLayerSorted(layerIndex, getAttrBool(CTextString("is-sorted")));
    surface->setLayerVisible(layerIndex, !getAttrBool(CTextString("is-hidden")));
    data->isDragSegments = getAttrBool(CTextString("is-drag-segments"));
    data->linkedLayerName = getAttrText(CTextString("linked-layer"));
    if (hasAttr(CTextString("min-distance")))
        data->minDistance = getAttrDouble(CTextString("min-distance"));
    if (hasAttr(CTextString("freeform-drawing-distance-threshold")))
        data->freeformThreshold = getAttrDouble(CTextString("freeform-drawing-distance-threshold"));
    if (hasAttr(CTextString("freeform-drawing-point-count")))
        data->freeformPointCount = getAttrInt(CTextString("freeform-drawing-point-count"));
    data->filterModeValueList = getAttrText(CTextString("filter-mode-value-list"));
    // The axis ranges; an empty text leaves the axis mapped one to one.
    const std::pair<const char*, CMinMax**> ranges[] = {
        {"min-max-x", &data->minMaxX}, {"min-max-y", &data->minMaxY}, {"min-max-y-alt", &data->minMaxYAlt}};
    for (const auto& [attr, slot] : ranges) {
        if (getAttrText(CTextString(attr)).empty())
            continue;
        CMinMax* range = nullptr;
        if (CError* error = findObjectByAttr(CTextString(attr), range))
            return passError(error, kSourcePath, __LINE__, getFullName());
        *slot = range;
    }
    return nullptr;
}

CError* CControlSurfaceLayer::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = buildPoints())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlSurfaceLayer::buildPoints()
{
    if (!surface)
        return nullptr;
    std::int32_t n = getAttrInt(CTextString("point-count"));
    // A negative count from the definition builds nothing.
    if (n < 0)
        n = 0;
    const double step = n > 1 ? 1.0 / double(n - 1) : 0.0;
    double p = n > 1 ? 0.0 : 0.5;
    std::vector<S::CPointData> points;
    points.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i, p += step) {
        S::CPointData d;
        d.numberBase = pointTemplate.numberBase;
        d.colorIndex = pointTemplate.colorIndex;
        d.isFixedX = pointTemplate.isFixedX;
        d.isFixedY = pointTemplate.isFixedY;
        d.kind = pointTemplate.kind;
        d.x = d.editX = isBalanced && isVertical ? p : 0.0;
        d.y = d.editY = isBalanced && !isVertical ? p : 0.0;
        points.push_back(d);
    }
    surface->layerAt(layerIndex)->pointDefaults = pointTemplate;
    if (CError* error = surface->setPointCount(layerIndex, n))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = surface->setLayerPoints(layerIndex, std::move(points)))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CControlSurfaceLayer::onUIParamCreated(CUIParam* param)
{
    if (!surface)
        return;
    const std::string name = param->getShortName().toUtf8();
    for (std::int32_t role = 0; role < S::kParamRoleCount; ++role)
        if (name == S::paramChildName(role)) {
            surface->layerAt(layerIndex)->params[role] = param;
            if (role == S::kParamCount)
                countParam = param;
        }
}

void CControlSurfaceLayer::onUIParamConnected(CUIParam* param)
{
    (void)param;
    if (surface)
        surface->onLayerParamConnected(layerIndex);
}

void CControlSurfaceLayer::onUIParamDisconnected(CUIParam* param)
{
    (void)param;
    if (surface)
        surface->onLayerParamDisconnected(layerIndex);
}

CError* CControlSurfaceLayer::onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count)
{
    if (!surface)
        return nullptr;
    if (param == countParam) {
        const double v = param->getValues(0).v[0];
        if (CError* error = setAttrDouble(CTextString("point-count"), v))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CError* error = buildPoints())
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    if (CError* error = surface->onLayerParamUpdate(layerIndex, param, first, count))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
