#include "UI/Surface/CControlSurface.h"

#include "Audio/Interface/CAudioInterfaceClient.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurface";
} // namespace

void CControlSurface::registerClass(CClassRecord& record)
{
    CView::registerHandlers(record);
}

CError* CControlSurface::init()
{
    if (CError* error = CView::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    isViewReady = true;
    if (CError* error = switchSelection())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (!getAttrText(CTextString("interface-client")).empty()) {
        auto* client = dynamic_cast<CAudioInterfaceClient*>(findObject(getAttrText(CTextString("interface-client"))));
        // A client created later in the definition binds at first use of
        // the undo group by whoever sets it; without one no step is made.
        if (client)
            undoGroup.init(client);
    }
    isSliderMode = getAttrBool(CTextString("is-slider-mode"));
    isSnapAddBand = getAttrBool(CTextString("is-snap-add-band"));
    isColorizedBandsOn = getAttrBool(CTextString("colorized-bands-enable"));
    if (hasAttr(CTextString("unhold-time")))
        unholdTime = std::max(0.0, getAttrDouble(CTextString("unhold-time")));
    layoutDirty = true;
    const std::pair<const char*, const char*> readouts[] = {
        {"curpos-active-color", "Default"}, {"curpos-alignment", "bottom"}, {"curpos-band-sel", "-1"},
        {"curpos-hide-labels", "1"},        {"curpos-hide-spectrum", "1"},  {"curpos-hide-values", "1"},
        {"curpos-hide-td-values", "1"}};
    for (const auto& [name, value] : readouts)
        if (CError* error = setAttrText(CTextString(name), CTextString(value), false))
            return passError(error, kSourcePath, __LINE__, getFullName());
    plotWidth = plotHeight = 0.001;
    autoBandTypes = parseAutoBandTypes(getAttrText(CTextString("add-band-auto-types")).toUtf8());
    return nullptr;
}

CError* CControlSurface::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    isReadoutDirty = true;
    if (CError* error = notify(CTextString("control-surface-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("colorized-bands-enable-changed")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CControlSurface::requestRedraw()
{
    ++redrawCount;
    // Before the view's init (a surface driven headless) there is no area.
    if (isViewReady)
        invalidate();
}

CError* CControlSurface::setLayerPoints(std::int32_t layer, std::vector<CPointData> points)
{
    CLayerData* data = layerAt(layer);
    if (!data)
        return nullptr;
    const std::vector<CPointData> old = data->points;
    for (std::size_t i = 0; i < old.size() && i < points.size(); ++i) {
        CPointData& p = points[i];
        if (!p.isFixedX)
            p.x = old[i].x, p.editX = old[i].editX;
        if (!p.isFixedY)
            p.y = old[i].y, p.editY = old[i].editY;
        p.filterMode = old[i].filterMode;
    }
    data->points = std::move(points);
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    layoutDirty = true;
    requestRedraw();
    if (selection && isValidPointRef(currentPoint))
        selection->add(currentPoint, false);
    return reloadLayer(layer);
}

} // namespace nrv
