// What lies under the pointer: the nearest drawn point, segment or slider
// track, and the hover state built from them.
#include "UI/Surface/CControlSurfaceBase.h"

#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>

#include <cmath>

namespace nrv {

namespace {
constexpr double kEpsilon = 2.220446049250313e-16;
/// Ends of a segment belong to its points, not to the segment.
constexpr double kSegmentEndRadiusSquared = 144.0;
constexpr double kSegmentReach = 6.0;
} // namespace

std::int32_t CControlSurfaceBase::hitTest(double x, double y, bool editableOnly, bool byXOnly, double radius,
                                          bool ignoreRects) const
{
    double best = radius * windowScale;
    std::int32_t found = -1;
    // From the last drawn (on top) to the first: equal distances go to the
    // point drawn later.
    for (std::int32_t i = std::int32_t(graphPoints.size()) - 1; i >= 0; --i) {
        const CGraphPoint& g = graphPoints[std::size_t(i)];
        if (editableOnly) {
            const CLayerData* data = layerAt(g.ref.layer);
            if (!data || !data->isEditable || data->isDisconnected || data->isPointsHidden)
                continue;
        }
        double d = 0.0;
        if (byXOnly) {
            d = std::fabs(g.x - x);
        } else {
            if (!ignoreRects && !g.hitRect.contains(x, y))
                continue;
            d = std::hypot(g.x - x, g.y - y);
        }
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

void CControlSurfaceBase::updateHover(double x, double y)
{
    hoverSegment = -1;
    const std::int32_t i = hitTest(x, y, true, false, 1e10, false);
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    if (i >= 0) {
        hoverPoint = graphPoints[std::size_t(i)].ref;
        hoverPoints.push_back(hoverPoint);
    }
    layoutDirty = true;
    requestRedraw();
    if (hoverPoint.isNone())
        hoverSegment = hitTestSegment(x, y, true);
    hoverTrackPoint = CPointRef{};
    for (const CSliderTrack& track : sliderTracks)
        if (track.rect.contains(x, y)) {
            hoverTrackPoint = track.ref;
            break;
        }
    updateSnapMarker();
}

std::int32_t CControlSurfaceBase::hitTestSegment(double x, double y, bool editableOnly) const
{
    // The lines are stored in window pixels.
    x += areaLeft;
    y += areaTop;
    double best = kSegmentReach;
    std::int32_t found = -1;
    for (std::size_t i = 0; i < graphSegments.size(); ++i) {
        const CGraphSegment& s = graphSegments[i];
        if (editableOnly) {
            const CLayerData* data = layerAt(s.from.layer);
            if (!data || !data->isEditable || data->isDisconnected || data->isPointsHidden)
                continue;
        }
        const double e = segmentHitDistance(x, y, s.x0, s.y0, s.x1, s.y1, true);
        if (e < best) {
            best = e;
            found = std::int32_t(i);
        }
    }
    return found;
}

double CControlSurfaceBase::segmentHitDistance(double px, double py, double ax, double ay, double bx, double by,
                                               bool excludeEnds)
{
    if (excludeEnds) {
        auto sq = [](double dx, double dy) { return dx * dx + dy * dy; };
        if (sq(px - ax, py - ay) < kSegmentEndRadiusSquared || sq(px - bx, py - by) < kSegmentEndRadiusSquared)
            return 1e10;
    }
    return distanceToSegment(px, py, ax, ay, bx, by);
}

double CControlSurfaceBase::distanceToSegment(double px, double py, double ax, double ay, double bx, double by,
                                              double* nearestX, double* nearestY)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double e = (px - ax) * dx + (py - ay) * dy;
    double nx = ax;
    double ny = ay;
    if (e > kEpsilon) {
        const double f = dx * dx + dy * dy;
        if (e >= f) {
            nx = bx, ny = by;
        } else if (f <= kEpsilon) {
            if (nearestX)
                *nearestX = 0.0, *nearestY = 0.0;
            return 1e10;
        } else {
            nx = ax + dx * e / f;
            ny = ay + dy * e / f;
        }
    }
    if (nearestX)
        *nearestX = nx, *nearestY = ny;
    return std::hypot(px - nx, py - ny);
}

void CControlSurfaceBase::requestTrackRedraw(const CHitRect& rect)
{
    // Only a view set up in its window has an area to invalidate; outside
    // one the request is kept for whoever drives the surface.
    if (rootView())
        invalidateRect(CRealRect{rect.x, rect.y, rect.width, rect.height});
    else
        trackRedraws.push_back(rect);
}

CControlSurfaceBase::CHitRect CControlSurfaceBase::trackRedrawRect(std::int32_t track, const CLayerData* data) const
{
    // The track across the whole surface, and sideways up to half way to
    // each neighbour (the surface's edge for the first and last): the knob,
    // its shadow and its bar are wider than the track's hit rectangle but
    // stay clear of the next track's knob.
    const bool vertical = data && data->isVertical;
    const auto centre = [&](std::size_t k) {
        const CHitRect& r = sliderTracks[k].rect;
        return vertical ? r.x + r.width / 2.0 : r.y + r.height / 2.0;
    };
    const std::size_t k = std::size_t(track);
    const double extent = vertical ? areaWidth : areaHeight;
    const double own = centre(k);
    // The nearest tracks on either side by position (tracks of another
    // layer at the same place are no neighbours).
    double from = 0.0, to = extent;
    for (std::size_t i = 0; i < sliderTracks.size(); ++i) {
        const double c = centre(i);
        if (c < own - 0.5)
            from = std::max(from, (c + own) / 2.0);
        else if (c > own + 0.5)
            to = std::min(to, (c + own) / 2.0);
    }
    CHitRect r = sliderTracks[k].rect;
    if (vertical)
        r.x = from, r.width = to - from, r.y = 0.0, r.height = areaHeight;
    else
        r.y = from, r.height = to - from, r.x = 0.0, r.width = areaWidth;
    return r;
}

void CControlSurfaceBase::trackDrawnPointChanges()
{
    auto contains = [](const std::vector<CPointRef>& list, const CPointRef& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    const std::vector<CPointRef> none;
    const std::vector<CPointRef>& selected = selection ? selection->selected : none;
    if (isSliderMode && drawnPointStates.size() == graphPoints.size()) {
        for (CDrawnPointState& st : drawnPointStates) {
            const CPointData* p = getPointByRef(st.ref);
            if (!p)
                continue;
            const bool hovered = contains(hoverPoints, st.ref);
            const bool isSel = contains(selected, st.ref);
            const bool moved = std::fabs(p->x - st.x) > kEpsilon || std::fabs(p->y - st.y) > kEpsilon;
            if (hovered == st.isHovered && isSel == st.isSelected && !moved)
                continue;
            st.isHovered = hovered;
            st.isSelected = isSel;
            st.x = p->x;
            st.y = p->y;
            tracksChanged = true;
            if (st.trackIndex < 0 || st.trackIndex >= std::int32_t(sliderTracks.size())) {
                // No track known for this point yet (the states were rebuilt
                // since the last layout): the next draw lays the tracks out
                // again, so redraw the whole surface.
                requestRedraw();
                continue;
            }
            requestTrackRedraw(trackRedrawRect(st.trackIndex, layerAt(st.ref.layer)));
        }
        return;
    }
    if (isSliderMode) {
        drawnPointStates.clear();
        for (const CGraphPoint& g : graphPoints) {
            CDrawnPointState st;
            st.ref = g.ref;
            if (const CPointData* p = getPointByRef(g.ref))
                st.x = p->x, st.y = p->y;
            st.isHovered = contains(hoverPoints, g.ref);
            st.isSelected = contains(selected, g.ref);
            drawnPointStates.push_back(st);
        }
        // The new states learn their tracks at the next layout.
        tracksChanged = true;
    }
    requestRedraw();
}

} // namespace nrv
