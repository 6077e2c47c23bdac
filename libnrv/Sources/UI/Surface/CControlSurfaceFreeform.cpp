// Freeform drawing of a layer: its (x, y) list replaced by the dense curve
// through it, which the user then draws over, and thinned back into a few
// points when the mode ends.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CCurveResampler.h"

#include <algorithm>
#include <cmath>

namespace nrv {

double CControlSurfaceEvents::distanceToLine(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double q = dx * dx + dy * dy;
    // No line through one point: the distance from it, never a division by 0.
    if (!(q > 0.0))
        return std::hypot(px - ax, py - ay);
    return std::fabs((ay - py) * dx - (ax - px) * dy) / std::sqrt(q);
}

void CControlSurfaceEvents::thinFreeformPoints(std::vector<std::pair<double, double>>& points, double threshold)
{
    std::size_t i = 0;
    while (i + 2 < points.size()) {
        const auto& a = points[i];
        const auto& p = points[i + 1];
        const auto& b = points[i + 2];
        if (distanceToLine(p.first, p.second, a.first, a.second, b.first, b.second) < threshold)
            points.erase(points.begin() + std::ptrdiff_t(i + 1));
        else
            ++i;
    }
}

CError* CControlSurfaceEvents::setFreeformDrawing(std::int32_t layer, bool on)
{
    CLayerData* data = layerAt(layer);
    if (!data || data->isFreeformDrawing == on)
        return nullptr;
    data->isFreeformDrawing = on;
    requestRedraw();
    if (selection) {
        if (const CLayerData* own = layerAt(currentPoint.layer))
            if (CUIParam* sel = own->param(kParamSel)) {
                CUIParam::Values none;
                none.v[0] = 0.0;
                sel->setValues(0, none);
            }
        selection->clear(false);
    }
    CUIParam* xy = data->param(kParamXY);
    if (xy)
        undoGroup.addParam(xy);
    if (CUIParam* flag = data->param(kParamFreeformDrawing)) {
        undoGroup.addParam(flag);
        CUIParam::Values v;
        v.v[0] = on ? 1.0 : 0.0;
        flag->setValues(0, v);
    }
    std::int32_t n = 0, max = 0;
    if (CError* error = getPointCount(layer, n, max))
        return located(error, __LINE__);
    if (xy && n > 0) {
        std::vector<std::pair<double, double>> list;
        for (std::int32_t i = 0; i < n; ++i) {
            const CUIParam::Values v = xy->getNormalizedValues(i);
            list.emplace_back(v.v[0], v.v[1]);
        }
        if (on) {
            // The count comes from the definition: kept to a sane range.
            const std::int32_t count = std::clamp(data->freeformPointCount, 2, kMaxFreeformPoints);
            std::vector<double> xs, ys, values(std::size_t(count), 0.0);
            for (const auto& [x, y] : list)
                xs.push_back(x), ys.push_back(y);
            CCurveResampler resampler;
            resampler.init(count, 0.5, true);
            resampler.resample(xs.data(), ys.data(), n, values.data(), count, 0.0, 1.0);
            list.clear();
            for (std::int32_t j = 0; j < count; ++j)
                list.emplace_back(double(j) / double(count - 1), std::clamp(values[std::size_t(j)], 0.0, 1.0));
        } else {
            thinFreeformPoints(list, data->freeformThreshold);
        }
        std::vector<CUIParam::Values> records(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            records[i].v[0] = list[i].first;
            records[i].v[1] = list[i].second;
        }
        // Written from element 0, the list's length becomes the count written.
        xy->setNormalizedRange(0, std::int32_t(records.size()), records.data(), true);
    }
    lastUndoText = CTextString("Freeform drawing mode toggle");
    undoGroup.submit(lastUndoText);
    ++gestureUndoCount;
    return nullptr;
}

} // namespace nrv
