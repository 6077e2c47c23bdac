/*
 * Keeps one minimum and maximum in display units and tells listeners when either moves. The
 * attribute handlers write the pair directly, while events of the UI parameter children go through
 * recompute and store, which replace both ends together. Both routes write the same two fields, so
 * the latest write wins. A child has to be announced through onUIParamCreated first, because later
 * events are matched by the pointer recorded there.
 */
#include "UI/Params/CMinMax.h"

#include "Core/CDebugLog.h"
#include "Core/CHandlerThunk.h"
#include "UI/Params/CUIParam.h"

#include <cmath>
#include <limits>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CMinMax";
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr const char* kHeader = "libnrv/Sources/UI/Params/CMinMax.h";

// Index is the handler's distance below the anchor line in the header, so the order of the
// declarations there must match the indices given in registerClass.
template <int Index> constexpr CHandlerSite kAttrSite{kHeader, CMinMax::kMinMaxAttrsLine + 1 + Index};
template <CError* (CMinMax::*Handler)(CAttrValue*), int Index> constexpr auto attrThunk =
    &attrHandlerThunk<CMinMax, Handler, kAttrSite<Index>>;

// A missing value, one that does not convert and NaN all read as 0, so the attribute handlers
// cannot store NaN.
double realOf(CAttrValue* value)
{
    double v = 0.0;
    return value && value->toReal(v) && !std::isnan(v) ? v : 0.0;
}
} // namespace

void CMinMax::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("min", attrThunk<&CMinMax::attrMin, 0>);
    record.addAttrHandler("max", attrThunk<&CMinMax::attrMax, 1>);
}

CError* CMinMax::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    isLog = getAttrBool(CTextString("is-log"));
    scalePower = getAttrDouble(CTextString("scale-power"));
    return nullptr;
}

CError* CMinMax::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("min-max-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CMinMax::attrMin(CAttrValue* value)
{
    const double v = realOf(value);
    // The tolerance is absolute and tiny: from 2 upwards neighbouring doubles lie further apart
    // than this, so there any difference counts as a change.
    if (std::fabs(v - minValue) <= kEpsilon)
        return nullptr;
    minValue = v;
    return notify(CTextString("min-max-update"));
}

CError* CMinMax::attrMax(CAttrValue* value)
{
    const double v = realOf(value);
    if (std::fabs(v - maxValue) <= kEpsilon)
        return nullptr;
    maxValue = v;
    return notify(CTextString("min-max-update"));
}

void CMinMax::onUIParamCreated(CUIParam* param)
{
    const CTextString name = param->getShortName();
    if (name == CTextString("ui-param-min"))
        uiParamMin = param;
    else if (name == CTextString("ui-param-max"))
        uiParamMax = param;
    else if (name == CTextString("ui-param-param-min-max"))
        uiParamParamMinMax = param;
}

void CMinMax::setConnected(CUIParam* param, bool connected)
{
    if (param == uiParamMin)
        isMinConnected = connected;
    else if (param == uiParamMax)
        isMaxConnected = connected;
    else if (param == uiParamParamMinMax)
        isParamMinMaxConnected = connected;
    // The connection callbacks return nothing, so an error ends here: it is logged and then
    // deleted.
    if (CError* error = recompute()) {
        logError(error);
        delete error;
    }
}

void CMinMax::onUIParamConnected(CUIParam* param)
{
    setConnected(param, true);
}

void CMinMax::onUIParamDisconnected(CUIParam* param)
{
    setConnected(param, false);
}

CError* CMinMax::onUIParamUpdate(CUIParam*, std::int32_t, std::int32_t)
{
    return recompute();
}

CError* CMinMax::store(double newMin, double newMax)
{
    if (std::fabs(minValue - newMin) <= kEpsilon && std::fabs(maxValue - newMax) <= kEpsilon)
        return nullptr;
    // Both ends are set before the single notice, so a listener does not see a new minimum with an
    // old maximum.
    minValue = newMin;
    maxValue = newMax;
    return notify(CTextString("min-max-update"));
}

CError* CMinMax::recompute()
{
    // The child that supplies a whole range takes precedence over the min and max pair. Its
    // current value plays no part: a parameter displaying -60 at position 0 and 12 at position 1
    // gives -60 to 12. While it is not connected the range is 0 to 0.
    if (uiParamParamMinMax) {
        const CParamBridge* bridge = uiParamParamMinMax->getBridge();
        if (isParamMinMaxConnected && bridge)
            return store(bridge->normalizedToDisplay(0.0, 0), bridge->normalizedToDisplay(1.0, 0));
        return store(0.0, 0.0);
    }
    // With just one of the two children, or none, the range set by the attributes stays as it is.
    if (!uiParamMin || !uiParamMax)
        return nullptr;
    if (!isMinConnected || !isMaxConnected)
        return store(0.0, 0.0);
    return store(uiParamMin->toDisplayValue(uiParamMin->getNormalizedValues(0).v[0], 0),
                 uiParamMax->toDisplayValue(uiParamMax->getNormalizedValues(0).v[0], 0));
}

bool CMinMax::isFullyConnected() const
{
    // The child that supplies a whole range is not considered here.
    return (!uiParamMin || isMinConnected) && (!uiParamMax || isMaxConnected);
}

} // namespace nrv
