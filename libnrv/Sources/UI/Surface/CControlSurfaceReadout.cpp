// What lies under the pointer (or under the point being worked on),
// published as the surface's "curpos-" attributes for read-out labels: the
// frequency with its note and detune, the gain, the bandwidth and the
// dynamics of a band, and whether the labels are hidden.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "Audio/Params/ParamNumberText.h"
#include "Core/CColorRamp.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CParamBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace nrv {

namespace {
constexpr double kSemitonesPerLog = 17.312340490667562; // 12 / ln 2

std::int64_t roundHalfAway(double v)
{
    return std::int64_t(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

/// A parameter there whose bridge lost its audio side (a bridged one only
/// when bridged is set, an unbridged one only when it is not).
bool isLost(const CUIParam* u, bool bridged)
{
    return u && (u->getBridge() != nullptr) == bridged && !u->getIsConnected();
}

bool isRangeLost(const CMinMax* range)
{
    return range && !range->isFullyConnected();
}
} // namespace

bool CControlSurfaceEvents::noteOf(double frequency, std::string& note, std::string& detune)
{
    note.clear();
    detune.clear();
    // No logarithm of 0 or less (or of a frequency beyond any note) ever
    // reaches an integer: the texts stay empty.
    if (!(frequency > 0.0) || !std::isfinite(frequency))
        return false;
    const double t = std::log(frequency / 440.0) * kSemitonesPerLog;
    if (!(std::fabs(t) < 1e6))
        return false;
    const std::int64_t n = roundHalfAway(t);
    const std::int64_t k = n >= 0 ? n % 12 : ((n + 1) % 12) + 11;
    note += "AABCCDDEFFGG"[k];
    if (" #  # #  # #"[k] == '#')
        note += '#';
    const std::int64_t octave = n >= 0 ? (n + 9) / 12 + 4 : (n - 2) / 12 + 4;
    note += std::to_string(octave);
    detune = std::to_string(roundHalfAway((t - double(n)) * 100.0));
    return true;
}

CError* CControlSurfaceEvents::publishText(const char* name, const std::string& text)
{
    if (CError* error = setAttrText(CTextString(name), CTextString(text.c_str()), true))
        return located(error, __LINE__);
    return nullptr;
}

CError* CControlSurfaceEvents::placeReadout(bool hasHeight, double height)
{
    const std::string alignment = getAttrText(CTextString("curpos-alignment")).toUtf8();
    bool bottom = alignment == "bottom";
    const bool wasBottom = bottom;
    if (isReadoutPositionFixed) {
        // Kept at the top: only ever moved there.
        bottom = false;
    } else if (hasHeight && area()) {
        // The panel leaves the edge the read-out comes within 30 pixels of.
        const CRealRect total = area()->totalRect();
        const CRealRect visible = area()->clipRect();
        const double py = total.y + (1.0 - height) * total.height;
        if (bottom && py > visible.y + visible.height - 30.0)
            bottom = false;
        else if (!bottom && py < visible.y + 30.0)
            bottom = true;
    }
    if (bottom == wasBottom)
        return nullptr;
    return publishText("curpos-alignment", bottom ? "bottom" : "top");
}

std::string CControlSurfaceEvents::alternateY(const CLayerData& data, const CPointData* point, double sy)
{
    const CMinMax* range = data.minMaxYAlt;
    CView* view = scrollerBaseViewYAlt.resolve();
    if (!range || !view || !view->area() || !area())
        return std::string();
    // The read-out height measured in the view that scrolls with the
    // alternate range: the band's height, else the pointer's.
    const CRealRect alt = view->area()->totalRect();
    const double shift = area()->totalRect().y - alt.y;
    const double h = point ? (1.0 - point->y) * sy + plotTop + shift : pointerY + shift;
    const double u = std::fabs(alt.height - 1.0) <= 2.220446049250313e-16 ? 0.0 : 1.0 - h / (alt.height - 1.0);
    CTextString text;
    formatReal(
        text,
        positionToValue(std::clamp(u, 0.0, 1.0), range->minValue, range->maxValue, range->isLog, range->scalePower), 1);
    return text.toUtf8();
}

CError* CControlSurfaceEvents::updateReadout()
{
    isReadoutDirty = false;
    if ((!isExportX && !isExportY && !isExportBW && !isExportDyn) || layers.empty()) {
        crosshairH = crosshairV = CRealRect{0.0, 0.0, 0.0, 0.0};
        return nullptr;
    }
    // Both lines start just outside the area; a group that reads out moves
    // its line onto the read-out position.
    CRealRect lineH{0.0, -1.0, areaWidth, 1.0}, lineV{-1.0, 0.0, 1.0, areaHeight};
    const double sx = std::max(1.1, plotWidth) - 1.0;
    const bool quiet = isPointerOutside || isPanning;
    double px = pointerX, py = pointerY;
    double sy = std::max(1.1, plotHeight) - 1.0;
    double gx = 0.0, gy = 0.0;
    if (dragSegment >= 0 && grabbedPointPosition(gx, gy)) {
        px = gx, py = gy;
        // The grabbed point stands on the plot's full height.
        sy += 1.0;
    } else if (hoverSegment >= 0 && std::size_t(hoverSegment) < graphSegments.size()) {
        // Over a segment the read-out is of its point under the pointer.
        projectOnSegment(px, py, graphSegments[std::size_t(hoverSegment)], px, py);
    }
    CPointRef r;
    if (!sweep.tempPoints.empty())
        r = sweep.currentTempPoint;
    else if (isValidPointRef(hoverPoint))
        r = hoverPoint;
    else if (isValidPointRef(currentPoint) && pointDrag.isActive && !isAreaSelecting)
        r = currentPoint;
    const bool hasPoint = isValidPointRef(r);
    const std::int32_t layer = hasPoint ? r.layer : currentLayer;
    const CLayerData* data = layerAt(layer);
    if (!data)
        return nullptr;
    const CPointData* p = hasPoint ? getPointByRef(r) : nullptr;
    // A read-out of values whose parameters lost their audio side would
    // show stale numbers: every read-out group hides instead.
    if (!quiet) {
        bool hide = false;
        if (isExportX) {
            hide = isLost(data->param(kParamXY), true) || isLost(data->param(kParamX), true);
            if (!hide)
                hide = isRangeLost(data->minMaxX);
        }
        if (isExportY) {
            if (isLost(data->param(kParamXY), true) || isLost(data->param(kParamY), false))
                hide = true;
            else
                hide = hide || isRangeLost(data->minMaxY);
            hide = hide || isRangeLost(data->minMaxYAlt);
        }
        if (isExportBW && hasPoint && data->param(kParamBW) && !data->param(kParamBW)->getIsConnected())
            hide = true;
        if (hide) {
            for (const char* name :
                 {"curpos-hide-labels", "curpos-hide-spectrum", "curpos-hide-values", "curpos-hide-td-values"})
                if (CError* error = setAttrInt(CTextString(name), 1))
                    return located(error, __LINE__);
            crosshairH = crosshairV = CRealRect{0.0, 0.0, 0.0, 0.0};
            return nullptr;
        }
    }
    // The read-out height, for the placement of the read-out panel.
    bool hasHeight = false;
    double height = 0.0;
    if (isExportX && !quiet) {
        const double l = p ? p->x : std::clamp((px - plotLeft) / sx, 0.0, 1.0);
        lineV.x = plotLeft + sx * l;
        std::string x, note, detune;
        if (const CMinMax* range = data->minMaxX) {
            const double f = positionToValue(l, range->minValue, range->maxValue, range->isLog, range->scalePower);
            CTextString text;
            if (CUIParam* u = data->param(kParamXY) ? data->param(kParamXY) : data->param(kParamX); u && u->getBridge())
                u->getBridge()->valueToText(text, f, 0, -1);
            else
                formatFrequency(text, f, 0);
            x = text.toUtf8();
            noteOf(f, note, detune);
        }
        for (const auto& [name, value] :
             {std::pair{"curpos-x", &x}, {"curpos-note", &note}, {"curpos-detune", &detune}})
            if (CError* error = publishText(name, *value))
                return error;
    }
    if (const CPointData* current = isValidPointRef(currentPoint) ? getPointByRef(currentPoint) : nullptr)
        if (CError* error = setAttrDouble(CTextString("curpos-x-norm"), current->x))
            return located(error, __LINE__);
    if (isExportY && !quiet) {
        const double m = p ? (isGluedToCurve ? p->curveY : p->y) : std::clamp(1.0 - (py - plotTop) / sy, 0.0, 1.0);
        lineH.y = p && p->kind == 3 ? sy + plotTop - 15.0 * windowScale : (1.0 - m) * sy + plotTop;
        hasHeight = true;
        height = m;
        const double v = surfaceToParam(m, 1, layer);
        CTextString text;
        if (CUIParam* xy = data->param(kParamXY); xy && xy->getBridge())
            xy->getBridge()->normalizedToText(text, v, 1, -1);
        else if (CUIParam* y = data->param(kParamY); y && y->getBridge())
            y->getBridge()->normalizedToText(text, v, 0, -1);
        else if (const CMinMax* range = data->minMaxY)
            formatReal(text, positionToValue(m, range->minValue, range->maxValue, range->isLog, range->scalePower), 1);
        const bool shown = isGainShown || isShiftHeld;
        if (CError* error = publishText("curpos-y", shown ? text.toUtf8() : std::string()))
            return error;
        if (CError* error = setAttrDouble(CTextString("curpos-y-opacity"), shown && !text.empty() ? 1.0 : 0.0))
            return located(error, __LINE__);
        if (CError* error = publishText("curpos-y-alt", alternateY(*data, p, sy)))
            return error;
    }
    const struct {
        bool on;
        ParamRole role;
        const char *name, *opacity;
        bool isDyn;
    } values[] = {{isExportBW, kParamBW, "curpos-bw", "curpos-bw-opacity", false},
                  {isExportDyn, kParamDyn, "curpos-dyn", "curpos-dyn-opacity", true}};
    for (const auto& g : values) {
        if (!g.on || quiet)
            continue;
        CTextString text;
        if (CUIParam* u = data->param(g.role); p && u && u->getBridge())
            u->getBridge()->normalizedToText(text, g.isDyn ? p->dyn : p->bw, 0, -1);
        if (CError* error = publishText(g.name, text.toUtf8()))
            return error;
        if (CError* error = setAttrDouble(CTextString(g.opacity), text.empty() ? 0.0 : 1.0))
            return located(error, __LINE__);
    }
    if (CError* error = placeReadout(hasHeight, height))
        return error;
    for (const char* name : {"curpos-hide-labels", "curpos-hide-spectrum"})
        if (CError* error = setAttrInt(CTextString(name), quiet ? 1 : 0))
            return located(error, __LINE__);
    // Which read-out values the current band shows: those of the current
    // layer's bands, or those of another layer's.
    bool own = false, other = false;
    if (isValidPointRef(currentPoint)) {
        std::int32_t count = 0, max = 0;
        if (CError* error = getPointCount(currentPoint.layer, count, max))
            return located(error, __LINE__);
        const bool counts = currentPoint.point < count;
        own = counts && currentPoint.layer == currentLayer;
        other = counts && currentPoint.layer != currentLayer;
    }
    if (CError* error = setAttrInt(CTextString("curpos-hide-values"), own ? 0 : 1))
        return located(error, __LINE__);
    if (CError* error = setAttrInt(CTextString("curpos-hide-td-values"), other ? 0 : 1))
        return located(error, __LINE__);
    if (own || other)
        for (const CGraphPoint& g : graphPoints) {
            if (!(g.ref == currentPoint))
                continue;
            std::string color = g.colorName.toUtf8();
            if (isColorizedBandsOn && areaWidth > 0.0 && !g.isOff) {
                const double left = area() ? area()->totalRect().x : 0.0;
                double rgb[3] = {0.0, 0.0, 0.0};
                hueToRgb((g.pixelX - left) / areaWidth, rgb[0], rgb[1], rgb[2]);
                char text[8];
                std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned(roundHalfAway(rgb[0] * 255.0)) & 255u,
                              unsigned(roundHalfAway(rgb[1] * 255.0)) & 255u,
                              unsigned(roundHalfAway(rgb[2] * 255.0)) & 255u);
                color = text;
            }
            if (CError* error = publishText("curpos-active-color", color))
                return error;
            break;
        }
    // The current layer's hover parameter names the band under the pointer
    // (1-based; 0 for none).
    if (CUIParam* hover = data->param(kParamHover)) {
        CUIParam::Values v;
        v.v[0] = hasPoint ? double(r.point + 1) : 0.0;
        hover->setValues(0, v);
    }
    crosshairH = lineH;
    crosshairV = lineV;
    return nullptr;
}

} // namespace nrv
