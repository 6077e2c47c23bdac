// Adding, removing and resetting bands. A band is element n of every UI
// parameter of its layer; the count parameter says how many are live.
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceBase.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceBase";
using S = CControlSurfaceStructs;

// Puts a scalar into slot 0, the slot the count, position, height and width writes below use. The
// other slots keep whatever a default-constructed Values holds.
CUIParam::Values one(double v)
{
    CUIParam::Values r;
    r.v[0] = v;
    return r;
}

// A count travels as a double, so it is rounded to the nearest integer: 2.9999 reads as 3, where a
// plain cast would give 2. The pointer is used unchecked, so callers test it first.
std::int32_t roundedCount(CUIParam* count, std::int32_t group)
{
    return std::int32_t(std::lround(count->getValues(0, group).v[0]));
}

// Text that does not start with a number gives 0, and trailing characters are ignored, so "12abc"
// gives 12. A value outside 32 bits saturates at the nearest limit instead of wrapping in the
// cast.
std::int32_t parseInt32(const std::string& piece)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(piece.c_str(), &end, 10);
    if (end == piece.c_str())
        return 0;
    return std::int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
} // namespace

// Reads a flat comma list as triples of lower limit, upper limit and type. Empty pieces are
// skipped before the grouping, so "20,,100,3" reads like "20,100,3" and an empty field does not
// hold its place in a triple.
std::vector<CControlSurfaceBase::CAutoBandType> CControlSurfaceBase::parseAutoBandTypes(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The min turns npos into the text's length, so the last piece needs no comma after it. It
        // also ends the loop: start then becomes size + 1.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    std::vector<CAutoBandType> out;
    // Only complete triples are taken: five pieces give one entry, and the last two are dropped.
    for (std::size_t i = 0; i + 3 <= pieces.size(); i += 3) {
        CAutoBandType t;
        t.minHz = parseInt32(pieces[i]);
        t.maxHz = parseInt32(pieces[i + 1]);
        t.type = parseInt32(pieces[i + 2]);
        out.push_back(t);
    }
    return out;
}

// Takes a normalized parameter value, not a surface coordinate; addPoint converts with
// surfaceToParam first. Both limits are inclusive and the first match wins, so with ranges 20 to
// 100 and 100 to 500 a value of 100 gets the first range's type. Without a position parameter, a
// bridge or a match the type is 0.
std::int32_t CControlSurfaceBase::getAutoBandType(std::int32_t layer, double normalizedX) const
{
    const CLayerData* data = layerAt(layer);
    CUIParam* position = data ? data->param(isSimpleXYMode ? kParamXY : kParamX) : nullptr;
    if (!position || !position->getBridge())
        return 0;
    // Rounded to a whole number because the limits are integers: 99.6 becomes 100 and cannot fall
    // between a range ending at 99 and one starting at 100.
    const long long f = std::llround(position->getBridge()->fromNormalized(normalizedX, 0));
    for (const CAutoBandType& t : autoBandTypes)
        if (t.minHz <= f && f <= t.maxHz)
            return t.type;
    return 0;
}

// Gives the distance in octaves from x to the nearest band with a non-zero filter mode, held
// within 0.25 to 2.5. A new band at 2000 beside one at 1000 gets |log(1000 / 2000)| / log 2 = 1.
// The fallback is returned as it is, without that clamp.
double CControlSurfaceBase::getSnapBandwidth(std::int32_t layer, double x, double fallback)
{
    const CLayerData* data = layerAt(layer);
    CUIParam* position = data ? data->param(kParamX) : nullptr;
    if (!position || !position->getBridge())
        return fallback;
    const CParamBridge* bridge = position->getBridge();
    const double c = bridge->fromNormalized(surfaceToParam(x, 0, layer), 0);
    // Keeps zero and negative values out of the division and the logarithm below; the neighbour's
    // value is tested the same way.
    if (c < 1.0)
        return fallback;
    double best = 1e10;
    const CPointData* nearest = nullptr;
    // Bounded by both the live count and the stored vector, so a count ahead of the stored points
    // cannot index past their end.
    for (std::int32_t i = 0; i < data->pointCount && i < std::int32_t(data->points.size()); ++i) {
        const CPointData& p = data->points[std::size_t(i)];
        if (p.filterMode == 0)
            continue;
        // Nearness is judged in surface units, not in octaves. The strict comparison keeps the
        // lower index when two bands are equally far.
        if (std::fabs(x - p.x) < best)
            best = std::fabs(x - p.x), nearest = &p;
    }
    if (!nearest)
        return fallback;
    const double d = bridge->fromNormalized(surfaceToParam(nearest->x, 0, layer), 0);
    if (d < 1.0)
        return fallback;
    return std::clamp(std::fabs(std::log(d / c)) / std::log(2.0), 0.25, 2.5);
}

// Appends a band by writing element n of the layer's parameters, where n is the old count, then
// reloads the layer and rebuilds the graph points. A null return does not prove that a band was
// added; lastAddedPoint tells that. The maximum is not tested here, so a caller compares the count
// with it first, as onMousePress does.
CError* CControlSurfaceBase::addPoint(std::int32_t layer, double pixelX, double pixelY, bool isTemp, std::int32_t group)
{
    // Cleared before anything can return, so that a refused or failed add does not leave the
    // previous add's band here.
    lastAddedPoint = CPointRef{};
    CLayerData* data = layerAt(layer);
    if (!data || (!data->param(kParamCount) && !isSimpleXYMode))
        return nullptr;
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    layoutDirty = true;
    requestRedraw();
    if (selection) {
        selection->clear(false);
        selection->setCurrent(CPointRef{});
    }
    // Pending list edits are written before the new point is worked out, and an error stops the
    // add before it writes anything of its own.
    if (isSimpleXYMode && isDirectXYList) {
        markLayerForRewrite(layer);
        if (CError* error = commitEdits())
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    const double x = pixelToSurfaceX(pixelX);
    const double y = pixelToSurfaceY(pixelY);
    // Only a lasting point goes into the sorted list. A temporary one in simple XY mode continues
    // below as an ordinary appended band, for which the layer must have a count parameter.
    if (isSimpleXYMode && !isTemp)
        return addListPoint(layer, x, y, group);
    if (!data->param(kParamCount))
        return nullptr;
    // The old count is also the new band's zero-based index: with three live bands, n is 3 and the
    // count is written as 4.
    const std::int32_t n = roundedCount(data->param(kParamCount), group);
    bool isSnapped = false;
    // The count comes last, so element n has its values before the count makes it live. Keep it at
    // the end when adding a role.
    for (ParamRole role :
         {kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode, kParamCount}) {
        CUIParam* u = data->param(role);
        if (!u)
            continue;
        if (!isTemp)
            undoGroup.addParam(u);
        switch (role) {
        case kParamCount:
            u->setValues(0, one(double(n) + 1.0), group);
            break;
        case kParamX:
            u->setNormalizedValues(n, one(surfaceToParam(x, 0, layer)), group);
            break;
        case kParamY:
            u->setNormalizedValues(n, one(surfaceToParam(y, 1, layer)), group);
            break;
        case kParamFilterMode:
            if (data->param(kParamX)) {
                // A lasting band takes its type from its position, and so does a temporary one
                // when the sweep's type is -1. Otherwise the sweep's own type is written.
                const bool isAuto = !isTemp || sweep.tempFilterMode == -1;
                const double type = isAuto ? getAutoBandType(layer, surfaceToParam(x, 0, layer)) : sweep.tempFilterMode;
                u->setValues(n, one(type), group);
                break;
            }
            u->setNormalizedValues(n, one(u->getDefaultNormalized(n, 0)), group);
            break;
        case kParamBW:
            if (isTemp) {
                u->setValues(n, one(sweep.tempBandwidth), group);
                break;
            }
            if (isSnapAddBand) {
                // The 2.5 is used when no neighbour gives a width. The flag keeps the reset after
                // the loop from replacing this width with the default.
                u->setValues(n, one(getSnapBandwidth(layer, x, 2.5)), group);
                isSnapped = true;
                break;
            }
            u->setNormalizedValues(n, one(u->getDefaultNormalized(n, 0)), group);
            break;
        default:
            u->setNormalizedValues(n, one(u->getDefaultNormalized(n, 0)), group);
            break;
        }
    }
    if (!isTemp) {
        undoGroup.submit(CTextString("Control point add"));
        if (CUIParam* bw = data->param(kParamBW); bw && !isSnapped)
            bw->resetToDefault(n, false, false, group, -1);
    }
    if (CUIParam* dyn = data->param(kParamDyn))
        dyn->resetToDefault(n, false, false, group, undoGroup.getUndoId());
    if (CError* error = reloadLayer(layer))
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CPointRef added{layer, n};
    // A simple XY sweep's band does not become the current point.
    if (selection && !isSimpleXYMode)
        selection->setCurrent(added);
    if (CError* error = rebuildGraphPoints())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Set only after the reload and the rebuild have succeeded, so a failed add reports no band.
    lastAddedPoint = added;
    return nullptr;
}

// Needs a layer that exists, since data is used unchecked; addPoint has tested it. The new pair
// goes to rewriteXYList in normalized form, and the point's index is looked up afterwards because
// it depends on the sorting.
CError* CControlSurfaceBase::addListPoint(std::int32_t layer, double x, double y, std::int32_t group)
{
    CLayerData* data = layerAt(layer);
    CUIParam* xy = data->param(kParamXY);
    // The first and the last point are the list's ends and stay its ends.
    if (!xy || data->pointCount < 2)
        return nullptr;
    const double first = getPoint(layer, 0)->x;
    const double last = getPoint(layer, data->pointCount - 1)->x;
    // The new point must lie at least 0.001 inside both ends: with ends at 0 and 1, x may run from
    // 0.001 to 0.999. The negated form also refuses a NaN, for which both comparisons are false.
    if (!(first + 0.001 <= x && x <= last - 0.001))
        return nullptr;
    std::int32_t n = 0, max = 0;
    if (CError* error = getPointCount(layer, n, max, group))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CUIParam::Values pair;
    pair.v[0] = surfaceToParam(x, 0, layer);
    pair.v[1] = surfaceToParam(y, 1, layer);
    undoGroup.addParam(xy);
    if (CError* error = rewriteXYList(layer, true, group, &pair))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = reloadLayer(layer))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // The new point is wherever the sorted list put it.
    const double px = std::clamp(paramToSurface(pair.v[0], 0, layer), 0.0, 1.0);
    const double py = std::clamp(paramToSurface(pair.v[1], 1, layer), 0.0, 1.0);
    CPointRef added;
    // Finds the new index by distance, comparing each reloaded point with the written pair
    // converted back to surface coordinates. Of two points equally near, the lower index is taken.
    double best = 1e10;
    for (std::int32_t i = 0; i < data->pointCount; ++i) {
        const CPointData* p = getPoint(layer, i);
        const double d = std::hypot(p->x - px, p->y - py);
        if (d < best)
            best = d, added = CPointRef{layer, i};
    }
    if (CError* error = rebuildGraphPoints())
        return passError(error, kSourcePath, __LINE__, getFullName());
    lastAddedPoint = added;
    return nullptr;
}

// A list's middle point is closed over in order by removeListPoint, while an ordinary band is
// replaced by the last one, which changes the order of the bands. A given groups list is used
// instead of the single group.
CError* CControlSurfaceBase::removePoint(const CPointRef& ref, bool isTemp, std::int32_t group, bool submitUndo,
                                         const std::vector<std::int32_t>* groups)
{
    CLayerData* data = layerAt(ref.layer);
    if (!data)
        return nullptr;
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    layoutDirty = true;
    requestRedraw();
    if (selection) {
        selection->clear(false);
        selection->setCurrent(CPointRef{});
    }
    if (isSimpleXYMode && isDirectXYList) {
        markLayerForRewrite(ref.layer);
        if (CError* error = commitEdits())
            return passError(error, kSourcePath, __LINE__, getFullName());
        return nullptr;
    }
    const std::vector<std::int32_t> work = groups ? *groups : std::vector<std::int32_t>{group};
    // A simple XY list other than the sweep's closes over a removed middle
    // point; its ends only return to their default height.
    const bool isList = isSimpleXYMode && ref.layer != sweep.tempLayer;
    if (isList && ref.point >= 0) {
        if (ref.point == 0 || ref.point == data->pointCount - 1) {
            if (CError* error = resetEndPointY(ref))
                return passError(error, kSourcePath, __LINE__, getFullName());
            return nullptr;
        }
        return removeListPoint(ref, isTemp, submitUndo, work);
    }
    CUIParam* count = data->param(kParamCount);
    if (!count || ref.point < 0)
        return nullptr;
    // The temporary band exists only in the groups where it has the sweep's
    // filter type.
    std::vector<std::pair<std::int32_t, std::int32_t>> taking;
    // The old counts are collected for all groups before anything is written, because the copies
    // below need the number of bands as it was before the removal.
    for (std::int32_t g : work) {
        if (isTemp && sweep.tempFilterMode != -1 && ref.point < data->pointCount)
            if (CUIParam* mode = data->param(kParamFilterMode))
                if (std::lround(mode->getValues(ref.point, g).v[0]) != sweep.tempFilterMode)
                    continue;
        taking.emplace_back(g, roundedCount(count, g));
    }
    // Removing band 1 of five copies element 4 to element 1 and then lowers the count to 4.
    // Element 4 keeps its old values but is no longer live. When the removed band is itself the
    // last, it is copied onto itself and only the count matters.
    for (ParamRole role :
         {kParamXY, kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode, kParamCount}) {
        CUIParam* u = data->param(role);
        if (!u)
            continue;
        if (!isTemp)
            undoGroup.addParam(u);
        for (const auto& [g, c] : taking) {
            if (role == kParamCount) {
                u->setValues(0, one(double(std::max(0, c - 1))), g);
                continue;
            }
            // The last band takes the removed band's index.
            if (c > 0 && ref.point < c)
                u->setNormalizedValues(ref.point, u->getNormalizedValues(c - 1, g), g);
        }
    }
    // A caller removing several bands passes false until its final call, so that the parameters
    // gathered so far end up in one undo step.
    if (submitUndo && !isTemp)
        undoGroup.submit(CTextString("Control point remove"));
    if (CError* error = reloadLayer(ref.layer))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Keeps the order of the remaining points: removing point 2 of five writes old elements 0, 1, 3
// and 4 to 0 through 3 and the count as 4. The layer must exist, as removePoint has made sure.
CError* CControlSurfaceBase::removeListPoint(const CPointRef& ref, bool isTemp, bool submitUndo,
                                             const std::vector<std::int32_t>& groups)
{
    CLayerData* data = layerAt(ref.layer);
    std::vector<std::pair<std::int32_t, std::int32_t>> counts;
    for (std::int32_t g : groups) {
        std::int32_t c = 0, max = 0;
        if (CError* error = getPointCount(ref.layer, c, max, g))
            return passError(error, kSourcePath, __LINE__, getFullName());
        counts.emplace_back(g, c);
    }
    std::vector<CUIParam::Values> kept;
    for (ParamRole role :
         {kParamXY, kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode, kParamCount}) {
        CUIParam* u = data->param(role);
        if (!u)
            continue;
        if (!isTemp)
            undoGroup.addParam(u);
        for (const auto& [g, c] : counts) {
            if (role == kParamCount) {
                u->setValues(0, one(double(std::max(0, c - 1))), g);
                continue;
            }
            if (ref.point >= c)
                continue;
            // The remaining values are all read before the range is written back, so no element is
            // overwritten before it has been copied.
            kept.clear();
            for (std::int32_t i = 0; i < c; ++i)
                if (i != ref.point)
                    kept.push_back(u->getNormalizedValues(i, g));
            u->setNormalizedRange(0, std::int32_t(kept.size()), kept.data(), true, g);
        }
    }
    if (submitUndo && !isTemp)
        undoGroup.submit(CTextString("Control point remove"));
    if (CError* error = reloadLayer(ref.layer))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// The count is left out of the roles, so the band stays live and only returns to its defaults. An
// invalid reference is ignored.
void CControlSurfaceBase::resetPoint(const CPointRef& ref)
{
    if (!isValidPointRef(ref))
        return;
    for (ParamRole role : {kParamXY, kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode})
        if (CUIParam* u = layerAt(ref.layer)->param(role))
            u->resetToDefault(ref.point, true, false);
}

void CControlSurfaceBase::resetPointAt(double pixelX, double pixelY, bool withLinked)
{
    if (!isSliderMode)
        return;
    const std::int32_t i = hitTest(pixelX, pixelY, true, false, 1e10, false);
    if (i >= 0) {
        // The hit index counts graph points, not bands, so it must be translated to a layer and
        // band before use.
        const CPointRef hit = graphPoints[std::size_t(i)].ref;
        resetPoint(hit);
        if (withLinked) {
            // The linked layer's band is the one with the same index. A name that matches no layer
            // gives a negative index and is passed over.
            const std::int32_t linked = findLayerByName(layerAt(hit.layer)->linkedLayerName);
            if (linked >= 0)
                resetPoint(CPointRef{linked, hit.point});
        }
    }
    // The hover state is dropped even when nothing was hit, since a reset can move a band away
    // from under the pointer.
    hoverPoints.clear();
    hoverPoint = CPointRef{};
    layoutDirty = true;
    requestRedraw();
    hoverTrackPoint = CPointRef{};
}

} // namespace nrv
