/*
 * Keeps the layers and their point records, converts between surface positions and normalized
 * parameter values, and switches between selections stored by key. Layer access goes through
 * layerAt, which gives null for a bad index, so the setters and queries quietly do nothing or
 * return a neutral value. Conversions pass through the parameter's display value: paramToSurface
 * goes from parameter to display value to position, and surfaceToParam goes back. A layer's
 * records may outnumber its bands, so a reference has to pass isValidPointRef before its record is
 * taken as a live band.
 */
#include "UI/Surface/CControlSurfaceBase.h"

#include "UI/Params/CMinMax.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceBase";
// The spacing of doubles at 1.0, used below as the tolerance for a power of 1, an empty linear
// range and a band type of 0.
constexpr double kEpsilon = 2.220446049250313e-16;

// Indexed directly by parameter role, so the order here must follow the role values and a new role
// needs its name at the same place.
const char* const kParamNames[] = {
    "ui-param-count",      "ui-param-xy",    "ui-param-x",           "ui-param-y",
    "ui-param-bw",         "ui-param-dyn",   "ui-param-filter-mode", "ui-param-prev-filter-mode",
    "ui-param-sel",        "ui-param-hover", "ui-param-reset",       "ui-param-freeform-drawing",
    "ui-param-hide-points"};
} // namespace

const char* CControlSurfaceStructs::paramChildName(std::int32_t role)
{
    return role >= 0 && role < kParamRoleCount ? kParamNames[role] : nullptr;
}

// Both are defined here because the header only forward-declares CControlSurfaceSelection, and
// destroying the map of owned selections needs the complete type.
CControlSurfaceBase::CControlSurfaceBase() = default;
CControlSurfaceBase::~CControlSurfaceBase() = default;

void CControlSurfaceBase::requestRedraw()
{
    ++redrawCount;
    // A surface outside a window (headless) has no area to invalidate.
    if (rootView())
        invalidate();
}

CError* CControlSurfaceBase::publishInt(const char* name, std::int32_t value)
{
    if (!getParent())
        return nullptr;
    if (CError* error = setAttrInt(CTextString(name), value))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

std::int32_t CControlSurfaceBase::addLayer(const CTextString& name)
{
    // The array reserves 2n + 1 when full, as the layer objects register
    // one by one during init.
    if (layers.size() == layers.capacity())
        layers.reserve(2 * layers.size() + 1);
    // Each layer has its own allocation, so pointers obtained from layerAt stay valid when the
    // vector grows.
    layers.push_back(std::make_unique<CLayerData>());
    layers.back()->name = name;
    return std::int32_t(layers.size()) - 1;
}

std::int32_t CControlSurfaceBase::findLayerByName(const CTextString& name) const
{
    // With duplicate names the first layer added wins.
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->name == name)
            return std::int32_t(i);
    return -1;
}

CControlSurfaceStructs::CLayerData* CControlSurfaceBase::layerAt(std::int32_t layer) const
{
    return layer >= 0 && layer < std::int32_t(layers.size()) ? layers[std::size_t(layer)].get() : nullptr;
}

CControlSurfaceStructs::CPointData* CControlSurfaceBase::getPoint(std::int32_t layer, std::int32_t point)
{
    CLayerData* data = layerAt(layer);
    if (!data || point < 0)
        return nullptr;
    // Growing can move the records, so a CPointData pointer taken earlier from this layer must not
    // be used after asking for a higher index. With 4 records, asking for point 6 leaves 7.
    if (std::int32_t(data->points.size()) <= point)
        data->points.resize(std::size_t(point) + 1, data->pointDefaults);
    return &data->points[std::size_t(point)];
}

CControlSurfaceStructs::CPointData* CControlSurfaceBase::getPointByRef(const CPointRef& ref)
{
    // The check comes first so that a stale reference yields null instead of making getPoint grow
    // the records.
    return isValidPointRef(ref) ? getPoint(ref.layer, ref.point) : nullptr;
}

bool CControlSurfaceBase::isValidPointRef(const CPointRef& ref) const
{
    const CLayerData* data = layerAt(ref.layer);
    // Compared with pointCount and not the number of records, since getPoint can create records
    // beyond the live bands.
    return data && ref.point >= 0 && ref.point < data->pointCount;
}

std::int32_t CControlSurfaceBase::getLayerGroup(std::int32_t layer) const
{
    const CLayerData* data = layerAt(layer);
    if (!data)
        return -1;
    for (ParamRole role : {kParamX, kParamY, kParamXY})
        if (CUIParam* p = data->param(role))
            return p->getCurrentGroup();
    return -1;
}

double CControlSurfaceBase::clampPosition(double value) const
{
    return isGluedToCurve ? value : std::clamp(value, 0.0, 1.0);
}

void CControlSurfaceBase::setLayerEditable(std::int32_t layer, bool on)
{
    if (CLayerData* data = layerAt(layer); data && data->isEditable != on) {
        data->isEditable = on;
        requestRedraw();
    }
}

void CControlSurfaceBase::setLayerVisible(std::int32_t layer, bool on)
{
    if (CLayerData* data = layerAt(layer); data && data->isVisible != on) {
        data->isVisible = on;
        requestRedraw();
    }
}

void CControlSurfaceBase::setLayerSorted(std::int32_t layer, bool on)
{
    if (CLayerData* data = layerAt(layer); data && data->isSorted != on) {
        data->isSorted = on;
        updateOrder(layer);
    }
}

void CControlSurfaceBase::setLayerVertical(std::int32_t layer, bool on)
{
    if (CLayerData* data = layerAt(layer); data && data->isVertical != on) {
        data->isVertical = on;
        updateOrder(layer);
    }
}

void CControlSurfaceBase::setLayerDragSegments(std::int32_t layer, bool on)
{
    if (CLayerData* data = layerAt(layer); data && data->isDragSegments != on) {
        data->isDragSegments = on;
        requestRedraw();
    }
}

void CControlSurfaceBase::setLayerFreeformThreshold(std::int32_t layer, double value)
{
    if (CLayerData* data = layerAt(layer))
        data->freeformThreshold = value;
}

void CControlSurfaceBase::setLayerFreeformPointCount(std::int32_t layer, std::int32_t value)
{
    if (CLayerData* data = layerAt(layer))
        data->freeformPointCount = value;
}

void CControlSurfaceBase::setLayerColorSwatch(std::int32_t layer, CObject* swatch)
{
    CLayerData* data = layerAt(layer);
    if (!data)
        return;
    // The swatch is kept by name, not by pointer, so the layer holds no reference to the object
    // itself.
    const CTextString name = swatch ? swatch->getFullName() : CTextString();
    if (name == data->colorSwatchName)
        return;
    data->colorSwatchName = name;
    requestRedraw();
}

void CControlSurfaceBase::setPlotRect(double left, double top, double width, double height)
{
    plotLeft = left;
    plotTop = top;
    // The lower bound keeps the divisions in pixelToSurfaceX and pixelToSurfaceY defined while the
    // area has no size yet.
    plotWidth = std::max(width, 0.001);
    plotHeight = std::max(height, 0.001);
}

namespace {
double usablePower(double power)
{
    return power > 0.0 && std::isfinite(power) ? power : 1.0;
}
} // namespace

double CControlSurfaceBase::positionToValue(double p, double lo, double hi, bool isLog, double power)
{
    power = usablePower(power);
    // A logarithmic range needs both ends above 0; otherwise every position maps to the low end.
    if (isLog && (lo <= 0.0 || hi <= 0.0))
        return lo;
    // The root undoes the power applied by valueToPosition. For 0..10 with power 2, position 0.25
    // becomes 0.5 and gives the value 5. On a logarithmic 20..20000 with power 1, position 1/3
    // gives 200.
    if (std::fabs(power - 1.0) > kEpsilon)
        p = std::pow(p, 1.0 / power);
    if (isLog)
        return std::exp(std::log(hi / lo) * p + std::log(lo));
    return (hi - lo) * p + lo;
}

// The inverse of positionToValue: 5 in 0..10 with power 2 gives 0.5, then 0.25. The result is not
// clamped, so a value above the range lands above 1.
double CControlSurfaceBase::valueToPosition(double v, double lo, double hi, bool isLog, double power)
{
    power = usablePower(power);
    double r = 0.0;
    if (isLog)
        r = (lo <= 0.0 || hi <= 0.0) ? 0.0 : std::log(v / lo) / std::log(hi / lo);
    else
        r = std::fabs(hi - lo) <= kEpsilon ? 0.0 : (v - lo) / (hi - lo);
    if (std::fabs(power - 1.0) <= kEpsilon)
        return r;
    // A negative position has no real root: it stays at the low end.
    return r < 0.0 ? 0.0 : std::pow(r, power);
}

namespace {
/// The axis range and the position parameter of a layer's axis, with the
/// value slot that carries the axis.
struct AxisBinding {
    const CMinMax* range = nullptr;
    CUIParam* param = nullptr;
    std::int32_t slot = 0;
};

AxisBinding axisOf(const CControlSurfaceStructs::CLayerData* data, std::int32_t axis)
{
    AxisBinding b;
    if (!data)
        return b;
    // The range may be null. The callers then return their input unchanged, as they do without a
    // parameter.
    b.range = axis == 0 ? data->minMaxX : data->minMaxY;
    // A combined xy parameter takes precedence over separate ones; slot 0 carries x and slot 1
    // carries y. Separate parameters use slot 0.
    if (CUIParam* xy = data->param(CControlSurfaceStructs::kParamXY)) {
        b.param = xy;
        b.slot = axis;
    } else {
        b.param = data->param(axis == 0 ? CControlSurfaceStructs::kParamX : CControlSurfaceStructs::kParamY);
    }
    return b;
}
} // namespace

double CControlSurfaceBase::paramToSurface(double value, std::int32_t axis, std::int32_t layer) const
{
    if (isSimpleXYMode && isSimpleXYIgnoreMinMax)
        return value;
    const AxisBinding b = axisOf(layerAt(layer), axis);
    if (!b.range || !b.param)
        return value;
    // The parameter's own display span can differ from the visible axis range, hence the two
    // steps. If the parameter spans 0..100 and the axis shows 0..50, both linear with power 1,
    // then 0.25 becomes 25 and lands at position 0.5.
    const double d0 = b.param->toDisplayValue(0.0, b.slot);
    const double d1 = b.param->toDisplayValue(1.0, b.slot);
    const double v = positionToValue(value, d0, d1, b.range->isLog, 1.0);
    return valueToPosition(v, b.range->minValue, b.range->maxValue, b.range->isLog, b.range->scalePower);
}

double CControlSurfaceBase::surfaceToParam(double position, std::int32_t axis, std::int32_t layer) const
{
    if (isSimpleXYMode && isSimpleXYIgnoreMinMax)
        return position;
    const AxisBinding b = axisOf(layerAt(layer), axis);
    if (!b.range || !b.param)
        return position;
    const double d0 = b.param->toDisplayValue(0.0, b.slot);
    const double d1 = b.param->toDisplayValue(1.0, b.slot);
    // The same two steps reversed: in that example position 0.5 is 25 on the axis, which is 0.25
    // of the parameter. The scale power belongs to the axis, so the parameter side uses 1.
    const double v =
        positionToValue(position, b.range->minValue, b.range->maxValue, b.range->isLog, b.range->scalePower);
    return valueToPosition(v, d0, d1, b.range->isLog, 1.0);
}

bool CControlSurfaceBase::isElementSelected(CUIParam* param, std::int32_t element)
{
    // Before switchSelection has created a selection, every element counts as selected.
    return !selection || selection->isElementSelected(param, element);
}

double CControlSurfaceBase::getPointX(std::int32_t point)
{
    const CLayerData* data = layerAt(currentLayer);
    if (!data || point < 0 || point >= std::int32_t(data->points.size()))
        return 0.0;
    const double x = data->points[std::size_t(point)].x;
    // The stored x may lie outside 0..1, for example while glued to the curve, where clampPosition
    // lets it through; callers get it clamped.
    return x < 0.0 ? 0.0 : std::min(x, 1.0);
}

bool CControlSurfaceBase::getActiveBands(std::int32_t extra, std::vector<std::int32_t>& current,
                                         std::vector<std::int32_t>& previous)
{
    // Collects the selected bands of the current layer that are switched on, then extra. With 1
    // and 3 selected, 3 off and extra 5, the result is 1, 5.
    std::vector<std::int32_t> bands;
    const CLayerData* data = layerAt(currentLayer);
    if (data && selection) {
        CUIParam* mode = data->param(kParamFilterMode);
        for (const CPointRef& ref : selection->selected) {
            if (ref.layer != currentLayer)
                continue;
            // A band whose type is 0 is switched off.
            if (mode && std::fabs(mode->getValues(ref.point).v[0]) <= kEpsilon)
                continue;
            bands.push_back(ref.point);
        }
    }
    // A negative extra means none. It is added without looking at its type, so a band that is off
    // can enter the list this way.
    if (extra >= 0 && std::find(bands.begin(), bands.end(), extra) == bands.end())
        bands.push_back(extra);
    // The comparison includes order, so the same bands selected in another order count as a
    // change. Without a change both lists stay untouched; with one, previous receives the old list
    // so that the caller can compare the two.
    if (bands == current)
        return false;
    previous = current;
    current = bands;
    return true;
}

CError* CControlSurfaceBase::updateGraphTracking()
{
    // No response graph exists to follow: nothing is glued to a curve.
    updateSnapMarker();
    return nullptr;
}

CError* CControlSurfaceBase::switchSelection()
{
    // hasSelection is tested too because the stored key starts out empty: without it, a first call
    // with the empty key would return before any selection exists.
    if (hasSelection && currentSelectionKey == selectionKey.toUtf8())
        return nullptr;
    // Selections stay in the map once created, so returning to a key brings back its earlier
    // points and the raw selection pointer remains valid while other keys are added.
    std::unique_ptr<CControlSurfaceSelection>& slot = selections[selectionKey.toUtf8()];
    if (!slot)
        slot = std::make_unique<CControlSurfaceSelection>(this);
    CControlSurfaceSelection* old = hasSelection ? selection : nullptr;
    currentSelectionKey = selectionKey.toUtf8();
    hasSelection = true;
    selection = slot.get();
    if (old && old != selection) {
        for (std::int32_t i = 0; i < layerCount(); ++i) {
            CUIParam* sel = layers[std::size_t(i)]->param(kParamSel);
            const CParamBridge* bridge = sel ? sel->getBridge() : nullptr;
            if (!sel || !sel->getIsConnected() || !bridge || !bridge->getParamInfo() ||
                !bridge->getParamInfo()->isSingleGroup)
                continue;
            // One current band for every group: the picked points carry over.
            const std::vector<CPointRef> own = selection->selected;
            // Walks a copy because remove changes the list being read. This layer's own points go
            // first, so the carried ones replace them instead of joining them.
            for (const CPointRef& r : own)
                if (r.layer == i)
                    selection->remove(r);
            for (const CPointRef& r : old->picked)
                if (r.layer == i)
                    selection->add(r, true);
        }
    }
    // A selection that was not current may still refer to bands removed in the meantime, so it is
    // pruned each time the key changes.
    selection->dropInvalid();
    return nullptr;
}

} // namespace nrv
