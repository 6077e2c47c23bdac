/*
 * Turns a control surface's model into the rectangles, positions and segments used to draw it.
 * updateSurfacePlotRect fits the plot inside the area; rebuildSurfaceGeometry then maps the
 * points' 0 … 1 coordinates into that plot, so the plot rectangle has to be current before it
 * runs. Both write their results into the surface itself. Graph point positions, hit rectangles
 * and track rectangles are relative to the area, while the pixel, knob, near and far values and
 * the segments are window positions.
 */
#include "UI/Surface/CSurfaceGeometry.h"

#include "Core/NumberText.h"
#include "UI/Resources/CColorSwatch.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CControlSurfaceVisual";
constexpr double kEpsilon = 2.220446049250313e-16;

/// A position rounded to 1/128 pixel.
double grid(double v)
{
    return roundHalfAway(v * 128.0) / 128.0;
}

/// A window position on the 1/128 grid, then on whole pixels.
std::int32_t pixel(double v)
{
    // Rounding twice can change the result: 10.498 becomes 10.5 on the grid and then 11, where one
    // rounding would give 10. The clamp keeps the value inside 32 bits.
    return std::int32_t(std::fmax(-1e9, std::fmin(1e9, roundHalfAway(grid(v)))));
}

void sizeOf(const CSurfaceGeometryInput& input, std::int32_t frame, double& w, double& h)
{
    // Zeroed first, so an input without frameSize, or a callback that writes nothing, gives a 0 ×
    // 0 frame.
    w = h = 0.0;
    if (input.frameSize)
        input.frameSize(frame, w, h);
}

} // namespace

bool updateSurfacePlotRect(CControlSurfaceBase& s, const CSurfaceGeometryInput& input)
{
    double dx = 0.0, dy = 0.0;
    bool needX = false, needY = false;
    if (s.isSliderMode)
        for (const auto& layer : s.layers) {
            if (layer->pointCount < 1)
                continue;
            // Several sliders of one layer are also spread across their travel, so the outer knobs
            // need room on that axis too.
            if (layer->pointCount >= 2)
                (layer->isVertical ? needX : needY) = true;
            double w = 0.0, h = 0.0;
            sizeOf(input, layer->isVertical ? 100 : 200, w, h);
            // Half a knob overhangs the plot at each end of its travel. A single vertical slider
            // with a 30 × 20 knob gives dx 15 and dy 10 but sets only needY, so the plot keeps its
            // full width and loses 20 in height.
            if (w / 2.0 > dx) {
                dx = w / 2.0;
                if (!layer->isVertical)
                    needX = true;
            }
            if (h / 2.0 > dy) {
                dy = h / 2.0;
                if (layer->isVertical)
                    needY = true;
            }
        }
    if (!needX)
        dx = 0.0;
    if (!needY)
        dy = 0.0;
    const double left = dx, top = dy;
    // An area smaller than its knobs would give a zero or negative size; the floor keeps the plot
    // size positive.
    const double width = std::max(0.001, s.areaWidth - 2.0 * dx);
    const double height = std::max(0.001, s.areaHeight - 2.0 * dy);
    const bool changed = std::fabs(left - s.plotLeft) > kEpsilon || std::fabs(top - s.plotTop) > kEpsilon ||
                         std::fabs(width - s.plotWidth) > kEpsilon || std::fabs(height - s.plotHeight) > kEpsilon;
    s.plotLeft = left;
    s.plotTop = top;
    s.plotWidth = width;
    s.plotHeight = height;
    return changed;
}

CError* rebuildSurfaceGeometry(CControlSurfaceBase& s, const CSurfaceGeometryInput& input, bool& sliderCountChanged)
{
    sliderCountChanged = false;
    s.graphPoints.clear();
    s.graphSegments.clear();
    const std::size_t oldTracks = s.sliderTracks.size();
    s.sliderTracks.clear();
    for (std::int32_t l = s.layerCount() - 1; l >= 0; --l) {
        const auto& layer = *s.layers[std::size_t(l)];
        // A layer's own swatch wins, and a missing or null entry falls back to the surface's. This
        // comes before the visibility test, so a hidden or empty layer with neither swatch also
        // ends the rebuild.
        const CColorSwatch* swatch = std::size_t(l) < input.layerSwatches.size() && input.layerSwatches[std::size_t(l)]
                                         ? input.layerSwatches[std::size_t(l)]
                                         : input.surfaceSwatch;
        if (!swatch)
            return addError(nullptr, kSourcePath, __LINE__, s.getFullName(),
                            CTextString("Unable to locate color swatch"));
        if (!layer.isVisible || layer.order.empty())
            continue;
        for (std::size_t k = 0; k < layer.order.size(); ++k) {
            const std::int32_t i = layer.order[k];
            if (i < 0 || std::size_t(i) >= layer.points.size())
                continue;
            const CControlSurfaceBase::CPointData& p = layer.points[std::size_t(i)];
            const std::int32_t frameBase = s.isSliderMode ? (layer.isVertical ? 100 : 200) : p.kind * 10;
            double w = 0.0, h = 0.0;
            sizeOf(input, frameBase, w, h);
            // Shrinks only the hit rectangle made from w and h below: a point frame 20 wide gives
            // 17, a vertical slider's knob 13 at its full height.
            if (s.isSliderMode)
                (layer.isVertical ? w : h) *= 0.65;
            else
                w *= 0.85, h *= 0.85;

            CControlSurfaceBase::CGraphPoint g;
            const double v = s.isGluedToCurve ? p.curveY : p.y;
            const double vEdit = s.isGluedToCurve ? p.curveY : p.editY;
            // The range test reads the edited values, while the position below clamps the current
            // ones, so a point beyond the plot is placed on its edge and still marked as out of
            // range.
            g.isInRange = p.editX > -0.00001 && p.editX < 1.00001 && vEdit > -0.00001 && vEdit < 1.00001;
            // The largest x falls on the last pixel column: with plotWidth 200 and plotLeft 0, x =
            // 1 lands at 199. The y axis is flipped, so 1 is the plot's top.
            g.x = std::clamp(p.x, 0.0, 1.0) * (s.plotWidth - 1.0) + s.plotLeft;
            g.y = (1.0 - std::clamp(v, 0.0, 1.0)) * s.plotHeight + s.plotTop;
            g.hasBar = p.kind == 3;
            if (g.hasBar && p.isFixedY)
                g.y = s.plotTop + s.plotHeight - 15.0 * s.windowScale;
            if (const CTextString* name = swatch->findColor(p.colorIndex))
                g.colorName = *name;
            if (layer.param(CControlSurfaceBase::kParamFilterMode) && p.filterMode == 0) {
                const CTextString* off = swatch->findColor(0);
                g.colorName = off ? *off : CTextString();
                g.isOff = true;
            }
            g.pixelX = pixel(input.areaLeft + g.x);
            g.pixelY = pixel(input.areaTop + g.y);
            if (s.isSliderMode && layer.isEditable) {
                CControlSurfaceBase::CSliderTrack t;
                t.ref = {l, i};
                t.frameBase = frameBase;
                t.knobX = t.farX = t.nearX = g.pixelX;
                t.knobY = t.farY = t.nearY = g.pixelY;
                double w2 = 0.0, h2 = 0.0, w4 = 0.0, h4 = 0.0;
                sizeOf(input, frameBase + 2, w2, h2);
                sizeOf(input, frameBase + 4, w4, h4);
                if (layer.isVertical) {
                    t.rect = {grid(g.x - w2 / 2.0), s.plotTop, w2, s.plotHeight};
                    t.farY = pixel(input.areaTop + s.plotTop + s.plotHeight);
                    t.nearY = pixel(input.areaTop + s.plotTop);
                    // Starts h2 / 2 below the plot's top and ends h4 / 2 above its bottom: a plot
                    // height of 200 with h2 = 10 and h4 = 20 leaves 185.
                    t.body = {0.0, s.plotTop + h2 / 2.0, s.areaWidth, s.plotHeight - (h2 + h4) / 2.0};
                } else {
                    t.rect = {s.plotLeft, grid(g.y - h2 / 2.0), s.plotWidth, h2};
                    t.farX = pixel(input.areaLeft + s.plotLeft + s.plotWidth);
                    t.nearX = pixel(input.areaLeft + s.plotLeft);
                    t.body = {s.plotLeft + w2 / 2.0, 0.0, s.plotWidth - (w2 + w4) / 2.0, s.areaHeight};
                }
                s.sliderTracks.push_back(t);
            }
            g.frameBase = frameBase;
            g.ref = {l, i};
            g.hitRect = {g.x - w / 2.0, g.y - h / 2.0, w, h};
            s.graphPoints.push_back(g);
            if (layer.isDragSegments && k + 1 < layer.order.size() && layer.order[k + 1] < layer.pointCount) {
                const std::int32_t n = layer.order[k + 1];
                if (n >= 0 && std::size_t(n) < layer.points.size()) {
                    const CControlSurfaceBase::CPointData& q = layer.points[std::size_t(n)];
                    CControlSurfaceBase::CGraphSegment seg;
                    seg.from = {l, i};
                    seg.to = {l, n};
                    // Unlike the graph point's position, the ends are not clamped, so a line to a
                    // point outside the plot keeps its slope.
                    seg.x0 = p.x * (s.plotWidth - 1.0) + input.areaLeft + s.plotLeft;
                    seg.y0 = (1.0 - p.y) * s.plotHeight + input.areaTop + s.plotTop;
                    seg.x1 = q.x * (s.plotWidth - 1.0) + input.areaLeft + s.plotLeft;
                    seg.y1 = (1.0 - q.y) * s.plotHeight + input.areaTop + s.plotTop;
                    s.graphSegments.push_back(seg);
                }
            }
        }
    }
    // Each drawn state learns the track that shows its point, so a drag
    // redraws only that track.
    for (CControlSurfaceBase::CDrawnPointState& st : s.drawnPointStates) {
        // Stays -1 for a point without a track, as outside slider mode or in a layer that is not
        // editable.
        st.trackIndex = -1;
        for (std::size_t t = 0; t < s.sliderTracks.size(); ++t)
            if (s.sliderTracks[t].ref == st.ref)
                st.trackIndex = std::int32_t(t);
    }
    // Compares counts only: tracks that moved or now show other points leave it false.
    sliderCountChanged = s.sliderTracks.size() != oldTracks;
    s.isReadoutDirty = true;
    return nullptr;
}

} // namespace nrv
