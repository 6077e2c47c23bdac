// Simple XY mode's write path: the layer's (x, y) list is kept sorted by x,
// written whole from element 0, and the references to points that moved in
// the list follow them to their new index.
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceBase.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nrv {

namespace {
// Passed with the line number and the surface's full name wherever an error is handed up from this
// file.
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceBase";

/// The first entry equal to from, in the original list, takes to in the copy.
template <typename List, typename Ref>
void redirectFirst(const List& original, List& copy, const Ref& from, const Ref& to)
{
    for (std::size_t i = 0; i < original.size(); ++i)
        if (original[i] == from) {
            copy[i] = to;
            return;
        }
}
} // namespace

// Gathers the layer's points in a map ordered by x, then walks it and gives each entry the next
// index from 0. Points and references are brought into line on the way. The parameter is written
// only when at least one entry changed index or extra was added; otherwise only the points'
// surface positions are refreshed.
CError* CControlSurfaceBase::rewriteXYList(std::int32_t layer, bool enabled, std::int32_t group,
                                           const CUIParam::Values* extra)
{
    CLayerData* data = layerAt(layer);
    CUIParam* xy = data ? data->param(kParamXY) : nullptr;
    if (!isSimpleXYMode || !xy || !enabled)
        return nullptr;
    std::int32_t n = 0, max = 0;
    if (CError* error = getPointCount(layer, n, max, group))
        return passError(error, kSourcePath, __LINE__, getFullName());
    struct Entry {
        // Index before the rewrite, or -1 for extra. As -1 equals no new index, an extra point
        // always counts as a change and has no references to redirect.
        std::int32_t source;
        double x, y;
    };
    // Keyed by x to four places: two points that close are one.
    std::map<long long, Entry> list;
    for (std::int32_t i = 0; i < n; ++i) {
        double x = 0.0, y = 0.0;
        // During a drag the edit positions on the surface are the source, converted back to
        // parameter values; otherwise the parameter itself is.
        if (isDragStarted) {
            const CPointData* p = getPoint(layer, i);
            x = surfaceToParam(p->editX, 0, layer);
            y = surfaceToParam(p->editY, 1, layer);
        } else {
            const CUIParam::Values v = xy->getNormalizedValues(i, group);
            x = v.v[0];
            y = v.v[1];
        }
        // The later entry replaces the earlier one under the same key: x of 0.50001 and 0.50004
        // both give 5000, so the point with the higher index survives. The extra point goes in
        // last and so replaces a point already at its x.
        list[std::llround(10000.0 * x)] = Entry{i, x, y};
    }
    if (extra)
        list[std::llround(10000.0 * extra->v[0])] = Entry{-1, extra->v[0], extra->v[1]};

    // References are matched in the unchanged members and redirected in these copies. When points
    // 0 and 1 swap, a reference moved from 1 to 0 in place would match again at the next entry and
    // be sent back to 1.
    const bool isDragging = isPointDragActive();
    CPointRef drag = dragPoint, hover = hoverPoint;
    std::vector<CPointRef> hovers = hoverPoints;
    std::vector<CPointRef> selected = selection ? selection->selected : std::vector<CPointRef>{};
    std::vector<CPointRef> ends = selection ? selection->segmentEnds : std::vector<CPointRef>{};
    const bool hasSegment = ends.size() == 2;
    bool isChanged = false;
    std::vector<CUIParam::Values> values;
    values.reserve(list.size());
    std::int32_t j = 0;
    for (const auto& [key, e] : list) {
        CUIParam::Values v;
        v.v[0] = e.x;
        v.v[1] = e.y;
        values.push_back(v);
        // Point j can be overwritten here because the loop above has already copied the
        // coordinates of every point into the map.
        CPointData* p = getPoint(layer, j);
        p->x = p->editX = paramToSurface(e.x, 0, layer);
        p->y = p->editY = paramToSurface(e.y, 1, layer);
        if (e.source != j) {
            isChanged = true;
            if (e.source >= 0) {
                const CPointRef from{layer, e.source}, to{layer, j};
                if (isDragging) {
                    if (dragPoint == from)
                        drag = to;
                    if (hoverPoint == from)
                        hover = to;
                }
                redirectFirst(hoverPoints, hovers, from, to);
                if (selection) {
                    redirectFirst(selection->selected, selected, from, to);
                    if (hasSegment)
                        redirectFirst(selection->segmentEnds, ends, from, to);
                }
            }
        }
        ++j;
    }
    if (!isChanged)
        return nullptr;
    dragPoint = drag;
    hoverPoint = hover;
    hoverPoints = hovers;
    if (selection) {
        selection->selected = selected;
        if (hasSegment)
            selection->segmentEnds = ends;
    }
    // Compares the dragged segment's stored ends with the redirected ones. A difference means that
    // the index dragSegment no longer names the segment being dragged.
    if (dragSegment >= 0 && std::size_t(dragSegment) < graphSegments.size() && hasSegment) {
        const CGraphSegment& s = graphSegments[std::size_t(dragSegment)];
        isDragSegmentStale = s.from != ends[0] || s.to != ends[1];
    }
    xy->setNormalizedRange(0, std::int32_t(values.size()), values.data(), true, group);
    return nullptr;
}

// Returns one point's y to the parameter's default and leaves its x alone, then drops selection
// and hover. If the commit fails, both are left untouched here.
CError* CControlSurfaceBase::resetEndPointY(const CPointRef& ref)
{
    CLayerData* data = layerAt(ref.layer);
    CUIParam* xy = data ? data->param(kParamXY) : nullptr;
    if (!isSimpleXYMode || !isValidPointRef(ref) || !xy)
        return nullptr;
    CPointData* p = getPoint(ref.layer, ref.point);
    // Both y and editY are set, so the plain and the edited position agree when the edit is
    // committed.
    p->y = p->editY = std::clamp(paramToSurface(xy->getDefaultNormalized(ref.point, 1), 1, ref.layer), 0.0, 1.0);
    // Must come before commitEdits, which takes no argument naming the point.
    markPointForRewrite(ref);
    if (CError* error = commitEdits())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (selection) {
        selection->clear(false);
        selection->setCurrent(CPointRef{});
    }
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    layoutDirty = true;
    requestRedraw();
    return nullptr;
}

} // namespace nrv
