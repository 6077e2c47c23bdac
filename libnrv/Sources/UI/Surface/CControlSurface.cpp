#include "UI/Surface/CControlSurface.h"

#include "UI/Surface/CControlSurfaceSelection.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CControlSurface";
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
    isSliderMode = getAttrBool(CTextString("is-slider-mode"));
    isColorizedBandsOn = getAttrBool(CTextString("colorized-bands-enable"));
    if (CError* error = switchSelection())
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
