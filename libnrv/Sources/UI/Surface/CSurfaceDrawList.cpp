/*
 * Turns the state of a control surface into an ordered list of draw operations, without painting
 * anything itself. Slider tracks or the crosshair and segments come first, then the points, the
 * snap marker, the outlines and last the selection area. The point pass and the outline pass share
 * one highlight rule, so they agree on which points stand out. Tints are kept by the caller
 * between calls and recomputed only when their inputs change.
 */
#include "UI/Surface/CSurfaceDrawList.h"

#include "Core/NumberText.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

// The gap between 1.0 and the next double, so values compared with it must be practically
// identical.
constexpr double kEpsilon = 2.220446049250313e-16;

bool isSelected(const CControlSurfaceBase& s, const CControlSurfaceBase::CPointRef& ref)
{
    const CControlSurfaceSelection* sel = s.getSelection();
    return sel && std::find(sel->selected.begin(), sel->selected.end(), ref) != sel->selected.end();
}

bool contains(const std::vector<CControlSurfaceBase::CPointRef>& list, const CControlSurfaceBase::CPointRef& ref)
{
    return std::find(list.begin(), list.end(), ref) != list.end();
}

std::uint8_t toByte(double c)
{
    // Clamping before scaling keeps the product within 0 to 255, so the cast cannot overflow.
    return std::uint8_t(roundHalfAway(std::clamp(c, 0.0, 1.0) * 255.0));
}

} // namespace

void CPointTint::hueColor(double h, double& r, double& g, double& b)
{
    const double a = std::floor(6.0 * h);
    const double f = 6.0 * h - a;
    // The second modulo handles negative hues, for which % gives a negative remainder: -0.25 has a
    // = -2 and lands in sector 4, the same colour as 0.75.
    const int s = ((int(a) % 6) + 6) % 6;
    switch (s) {
    case 0:
        r = 1, g = f, b = 0;
        break;
    case 1:
        r = 1 - f, g = 1, b = 0;
        break;
    case 2:
        r = 0, g = 1, b = f;
        break;
    case 3:
        r = 0, g = 1 - f, b = 1;
        break;
    case 4:
        r = f, g = 0, b = 1;
        break;
    default:
        r = 1, g = 0, b = 1 - f;
        break;
    }
}

// Divides the colour by its perceived brightness, taken with a gamma of 2.2. For channels within 0
// to 1 a full channel stays at 1 through the clamp while partial ones rise: (1, 0.5, 0) has L of
// about 0.68 and becomes about (1, 0.74, 0).
void CPointTint::normalise(double& r, double& g, double& b)
{
    const double L =
        std::pow(0.299 * std::pow(r, 2.2) + 0.587 * std::pow(g, 2.2) + 0.114 * std::pow(b, 2.2), 1.0 / 2.2);
    // Black has L = 0 and is left as it is instead of being divided by zero. Written this way, the
    // test also catches NaN.
    if (!(L > 0.0))
        return;
    r = std::clamp(r / L, 0.0, 1.0);
    g = std::clamp(g / L, 0.0, 1.0);
    b = std::clamp(b / L, 0.0, 1.0);
}

void CPointTint::toHsv(double r, double g, double b, double& h, double& s, double& v)
{
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double d = mx - mn;
    v = mx;
    s = mx > 0.0 ? d / mx : 0.0;
    // Greys have no hue. They report 0, which also avoids dividing by d = 0.
    if (d <= 0.0) {
        h = 0.0;
        return;
    }
    if (mx == r)
        h = (g - b) / d + (g < b ? 6.0 : 0.0);
    else if (mx == g)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    h /= 6.0;
}

void CPointTint::fromHsv(double h, double s, double v, double& r, double& g, double& b)
{
    double hr = 0, hg = 0, hb = 0;
    hueColor(h, hr, hg, hb);
    // Saturation blends from white to the pure hue and v scales the result, so s = 0 gives the
    // grey (v, v, v).
    r = v * (1.0 - s + s * hr);
    g = v * (1.0 - s + s * hg);
    b = v * (1.0 - s + s * hb);
}

// Works as a cache of one result: the colour is rebuilt only if the hue, the modifier or its
// change number differs from the last call.
void CPointTint::compute(double hue, bool hasModifier, const double (&modifier)[4], std::int64_t modifierChange)
{
    // A negative lastHue never matches, so it forces a computation.
    bool same = lastHue >= 0.0 && std::fabs(hue - lastHue) <= kEpsilon && hasModifier == hasLastModifier &&
                modifierChange == lastModifierChange;
    for (int i = 0; i < 4 && same; ++i)
        same = std::fabs(modifier[i] - lastModifier[i]) <= kEpsilon;
    if (same)
        return;
    lastHue = hue;
    hasLastModifier = hasModifier;
    lastModifierChange = modifierChange;
    for (int i = 0; i < 4; ++i)
        lastModifier[i] = modifier[i];
    ++computeCount;
    double r = 0, g = 0, b = 0;
    hueColor(hue, r, g, b);
    normalise(r, g, b);
    opacity = 1.0;
    if (hasModifier) {
        double h1 = 0, s1 = 0, v1 = 0, h2 = 0, s2 = 0, v2 = 0;
        toHsv(r, g, b, h1, s1, v1);
        toHsv(modifier[0], modifier[1], modifier[2], h2, s2, v2);
        // The modifier shifts the hue and supplies saturation and value outright; the point's own
        // s1 and v1 are not used. Hues 0.8 and 0.5 add up to 1.3 and wrap to 0.3. Neither exceeds
        // 1, so one subtraction is enough.
        double h = h1 + h2;
        if (h > 1.0)
            h -= 1.0;
        fromHsv(h, s2, v2, r, g, b);
        opacity = modifier[3];
    }
    red = toByte(r);
    green = toByte(g);
    blue = toByte(b);
}

// During an area selection, points near the rectangle count as highlighted before they are
// actually selected. A zoom drag selects nothing, so it is excluded.
bool isSurfacePointHighlighted(const CControlSurfaceBase& s, const CSurfaceDrawState& st,
                               const CControlSurfaceBase::CGraphPoint& g)
{
    const bool selected = isSelected(s, g.ref);
    const bool current = g.ref == s.currentPoint;
    if (st.isAreaSelecting && !st.isZoomDragging) {
        const CControlSurfaceBase::CHitRect& r = st.selectionRect;
        const bool near =
            g.x >= r.x - 7.0 && g.x <= r.x + r.width + 7.0 && g.y >= r.y - 7.0 && g.y <= r.y + r.height + 7.0;
        if (near) {
            // In a disconnected layer or one with hidden points, nearness and selection do not
            // count and only the current point is highlighted.
            const CControlSurfaceBase::CLayerData* layer = s.layerAt(g.ref.layer);
            if (layer && (layer->isDisconnected || layer->isPointsHidden))
                return current;
            return selected || (layer && layer->isEditable) || current;
        }
    }
    return selected || current;
}

// Returns false before ops is cleared, so the list then still holds its earlier contents. On true
// it has been rebuilt from scratch. The surface and the draw state are only read.
bool buildSurfaceDrawList(const CControlSurfaceBase& s, const CSurfaceDrawState& st, std::vector<CPointTint>& tints,
                          CPointTint& snapTint, std::vector<CDrawOp>& ops)
{
    const bool simpleXY = s.isSimpleXYMode;
    if (!(s.isSliderMode || st.isAreaSelecting || !s.graphSegments.empty() || simpleXY || !s.graphPoints.empty() ||
          st.isCrosshairShown))
        return false;
    // A sweep in simple-XY mode rewrites the list as it goes: the picture
    // waits for its end.
    if (simpleXY && !s.sweep.tempPoints.empty())
        return false;
    // While a point is dragged with band hiding on, points that are not highlighted are skipped,
    // and so are all outlines.
    const bool hiding = st.isBandHidingEnabled && st.isPointDragging && !st.isAreaSelecting;
    ops.clear();
    CTextString color;
    // Uses whatever color holds at the time of the call, so color must be set first. The returned
    // reference points into ops and is invalid after the next push_back; finish changing the
    // operation before adding another.
    auto image = [&](std::int32_t frame, std::int32_t x, std::int32_t y, double opacity) -> CDrawOp& {
        CDrawOp op;
        op.kind = CDrawOp::kImage;
        op.frame = frame;
        op.colorName = color;
        op.x = x;
        op.y = y;
        op.opacity = opacity;
        ops.push_back(op);
        return ops.back();
    };
    if (s.isSliderMode) {
        color = CTextString("CSSliderBarPit");
        for (std::size_t t = 0; t < s.sliderTracks.size(); ++t) {
            const CControlSurfaceBase::CSliderTrack& track = s.sliderTracks[t];
            image(track.frameBase + 2, track.nearX, track.nearY, 1.0);
            CDrawOp& body = image(track.frameBase + 3, track.nearX, track.nearY, 1.0);
            body.layer = CDrawOp::kTrackBody;
            body.layerIndex = std::int32_t(t);
            image(track.frameBase + 4, track.farX, track.farY, 1.0);
        }
    } else {
        if (st.isCrosshairShown && !st.isPanning)
            for (CDrawOp::Layer layer : {CDrawOp::kCrosshairH, CDrawOp::kCrosshairV}) {
                CDrawOp op;
                op.kind = CDrawOp::kLayerFill;
                op.layer = layer;
                op.colorSlot = 4;
                ops.push_back(op);
            }
        if (st.isDrawSegments)
            for (std::size_t i = 0; i < s.graphSegments.size(); ++i) {
                const CControlSurfaceBase::CGraphSegment& seg = s.graphSegments[i];
                const CControlSurfaceBase::CLayerData* layer = s.layerAt(seg.from.layer);
                CDrawOp op;
                op.kind = CDrawOp::kPolyline;
                op.colorSlot = layer && layer->isEditable ? 2 : 3;
                op.points = {seg.x0, seg.y0, seg.x1, seg.y1};
                // With a stale drag segment the hover index may name a different segment, so none
                // is drawn with the hover width.
                const bool hovered = std::int32_t(i) == s.hoverSegment && !st.isDragSegmentStale;
                op.brushWidth = (hovered ? st.brushHoveredSegment : st.brushSegment) * s.windowScale;
                ops.push_back(op);
            }
        // A simple-XY layer without segments still shows where its list
        // lies: the horizon across the plot at half height.
        if (simpleXY && s.graphSegments.empty() && s.layerAt(s.currentLayer)) {
            const CUIParam* xy = s.layerAt(s.currentLayer)->param(CControlSurfaceBase::kParamXY);
            if (xy && xy->getBridge()) {
                const double y = st.areaTop + s.plotTop + s.plotHeight / 2.0;
                CDrawOp op;
                op.kind = CDrawOp::kPolyline;
                op.colorSlot = 2;
                op.points = {st.areaLeft + s.plotLeft, y, st.areaLeft + s.plotLeft + s.plotWidth, y};
                op.brushWidth = st.brushHorizon * s.windowScale;
                ops.push_back(op);
            }
        }
    }
    for (std::size_t i = 0; i < s.graphPoints.size(); ++i) {
        const CControlSurfaceBase::CGraphPoint& g = s.graphPoints[i];
        const CControlSurfaceBase::CLayerData* layer = s.layerAt(g.ref.layer);
        if (!layer || layer->isFreeformDrawing || layer->isPointsHidden)
            continue;
        // The sweep's band of the current group is drawn by the sweep.
        if (!s.sweep.currentTempPoint.isNone() && g.ref == s.sweep.currentTempPoint)
            continue;
        const bool highlighted = isSurfacePointHighlighted(s, st, g);
        if (hiding && !highlighted)
            continue;
        if (g.hasBar) {
            CDrawOp op;
            op.kind = CDrawOp::kLayerFill;
            op.layer = CDrawOp::kBar;
            op.layerIndex = std::int32_t(i);
            op.colorSlot = 5;
            op.x = g.pixelX;
            ops.push_back(op);
        }
        // Kept apart from color because the shadow below overwrites color before the point's own
        // image is added.
        CTextString pointColor(g.colorName);
        const bool strokeHover = st.isStroking && layer->isEditable && !layer->isDisconnected;
        if (strokeHover || contains(s.hoverPoints, g.ref))
            pointColor.appendNarrow("_Hover");
        std::int32_t frame = g.frameBase;
        const bool selected = isSelected(s, g.ref);
        if (s.isSliderMode) {
            // The shadow is added before the point so that it precedes it in the list. A selected
            // slider has no shadow and uses the next frame instead.
            if (!selected && !st.isShadowHidden) {
                color = CTextString("Shadow");
                image(g.frameBase + 5, g.pixelX, g.pixelY, 1.0);
            }
            if (selected)
                frame = g.frameBase + 1;
        } else if (st.isBandHidingEnabled && highlighted && frame >= 0 && frame <= 9) {
            // Frame 3 becomes 303, for example; frames outside 0 to 9 keep their number.
            frame += 300;
        }
        color = pointColor;
        // The two reductions multiply: an out-of-range point in a disconnected layer ends up at
        // 0.125.
        double opacity = layer->isDisconnected ? 0.25 : 1.0;
        if (!s.isSliderMode && !g.isInRange)
            opacity *= 0.5;
        CDrawOp& op = image(frame, g.pixelX, g.pixelY, opacity);
        if (s.isColorizedBandsOn && s.areaWidth > 0.0 && !g.isOff) {
            // tints runs parallel to graphPoints by index. If another point now sits at an index,
            // compute notices the different hue and rebuilds that entry.
            if (tints.size() != s.graphPoints.size())
                tints.resize(s.graphPoints.size());
            // The hue is the point's horizontal share of the area: pixel 300 with areaLeft 100 and
            // areaWidth 400 gives 0.5.
            tints[i].compute((g.pixelX - st.areaLeft) / s.areaWidth, st.hasModifier, st.modifier, st.modifierChange);
            op.hasTint = true;
            op.tint = tints[i];
        }
    }
    // A marker at exactly (0, 0) counts as no marker. With the button down it is shown only while
    // an add is pending.
    if (s.isSnapAddBand && !(std::fabs(s.snapMarkerX) <= kEpsilon && std::fabs(s.snapMarkerY) <= kEpsilon) &&
        (!st.isButtonDown || st.isSnapAddPending)) {
        color = CTextString("CSPoint");
        const auto x = std::int32_t(roundHalfAway((s.plotWidth - 1.0) * s.snapMarkerX + s.plotLeft + st.areaLeft));
        // Marker y runs upwards and pixels run downwards, hence the 1 - y: a marker at 1 lies on
        // the plot's top edge.
        const auto y = std::int32_t(roundHalfAway((1.0 - s.snapMarkerY) * s.plotHeight + s.plotTop + st.areaTop));
        CDrawOp& op = image(0, x, y, 0.5);
        // The marker shows the band a click adds there in that band's own
        // colour: the same rule as the points, the marker's x as the hue.
        if (s.isColorizedBandsOn && s.areaWidth > 0.0) {
            snapTint.compute(s.snapMarkerX, st.hasModifier, st.modifier, st.modifierChange);
            op.hasTint = true;
            op.tint = snapTint;
        }
    }
    if (!s.isSliderMode) {
        color = CTextString("CSSelectLine");
        // A pass of its own, so that the outlines follow all point images in the list and not just
        // their own.
        if (!hiding)
            for (const CControlSurfaceBase::CGraphPoint& g : s.graphPoints) {
                const CControlSurfaceBase::CLayerData* layer = s.layerAt(g.ref.layer);
                if (!layer || layer->isFreeformDrawing || !isSurfacePointHighlighted(s, st, g))
                    continue;
                // The sweep outlines its own band of the current group.
                if (!s.sweep.currentTempPoint.isNone() && g.ref == s.sweep.currentTempPoint)
                    continue;
                std::int32_t frame = 0;
                double opacity = 1.0;
                if (g.ref == s.currentPoint) {
                    // The current point's frame depends on its base: 3 gives 23, while 35 gives 45
                    // and then 75 through the next step. Other highlighted points just add 10 and
                    // are drawn at half opacity.
                    frame = g.frameBase >= 0 && g.frameBase <= 9 ? g.frameBase + 20 : g.frameBase + 10;
                    if (frame >= 40 && frame <= 49)
                        frame += 30;
                } else {
                    frame = g.frameBase + 10;
                    opacity = 0.5;
                }
                // Applied after the outline frame is chosen, so it tests the shifted number: base
                // 3 gives 323 for the current point and 313 for the others.
                if (st.isBandHidingEnabled && frame >= 10 && frame <= 29)
                    frame += 300;
                image(frame, g.pixelX, g.pixelY, opacity);
            }
        if (st.isAreaSelecting) {
            CDrawOp fill;
            fill.kind = CDrawOp::kLayerFill;
            fill.layer = CDrawOp::kSelectionArea;
            fill.colorSlot = 0;
            ops.push_back(fill);
            const CControlSurfaceBase::CHitRect& r = st.selectionRect;
            // Each edge is rounded from its own position rather than adding a rounded width to
            // left, so all four frame strips use the same pixel edges.
            const auto left = std::int32_t(roundHalfAway(st.areaLeft + r.x));
            const auto top = std::int32_t(roundHalfAway(st.areaTop + r.y));
            const auto right = std::int32_t(roundHalfAway(st.areaLeft + r.x + r.width));
            const auto bottom = std::int32_t(roundHalfAway(st.areaTop + r.y + r.height));
            // Both horizontal strips start at left and both vertical ones at top; the tile flags
            // mark the direction in which each repeats.
            for (std::int32_t y : {top, bottom}) {
                CDrawOp& e = image(50, left, y, 1.0);
                e.layer = CDrawOp::kSelectionArea;
                e.tileH = true;
            }
            for (std::int32_t x : {left, right}) {
                CDrawOp& e = image(60, x, top, 1.0);
                e.layer = CDrawOp::kSelectionArea;
                e.tileV = true;
            }
        }
    }
    return true;
}

} // namespace nrv
