// What lies under the pointer (or under the point being worked on),
// published as the surface's "curpos-" attributes for read-out labels: the
// frequency with its note and detune, the gain, the bandwidth and the
// dynamics of a band, and whether the labels are hidden.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "Audio/Params/ParamNumberText.h"
#include "UI/CViewArea.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CParamBridge.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nrv {

namespace {
constexpr double kSemitonesPerLog = 17.312340490667562; // 12 / ln 2

std::int64_t roundHalfAway(double v)
{
    return std::int64_t(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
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
    const double sx = std::max(1.1, plotWidth) - 1.0, sy = std::max(1.1, plotHeight) - 1.0;
    const bool quiet = isPointerOutside || isPanning;
    double px = pointerX, py = pointerY;
    double gx = 0.0, gy = 0.0;
    if (dragSegment >= 0 && grabbedPointPosition(gx, gy))
        px = gx, py = gy;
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
    for (const char* name : {"curpos-hide-labels", "curpos-hide-spectrum"})
        if (CError* error = setAttrInt(CTextString(name), quiet ? 1 : 0))
            return located(error, __LINE__);
    crosshairH = lineH;
    crosshairV = lineV;
    return nullptr;
}

} // namespace nrv
