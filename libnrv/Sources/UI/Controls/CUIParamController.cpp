/*
 * Drag writes follow one path: beginDrag snapshots the run's start values, dragMove recomputes
 * values from that snapshot and the total travel, and endDrag flushes and closes. While an update
 * timer exists, drag values collect in a map that flushPending writes at the timer's tick; without
 * one they are written at once. Both routes open the edit through beginEditOnce, so endDrag closes
 * it only when this controller opened it. The event handlers are thin wrappers over the operations
 * an owner control calls directly. The value helpers dereference the UI parameter unchecked, so
 * operations call resolveLinks and test it first.
 */
#include "UI/Controls/CUIParamController.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/Views/CDragModifier.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceExtern.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Views/CViewWindowService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{
    "libnrv/Sources/UI/Controls/CUIParamController.h", CUIParamController::kUIParamControllerHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CUIParamController";
// Tolerance for the two floating-point tests below: whether a factor is -1, and whether a start
// value sits on the scale centre.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

/// The window's zoom (window coordinates per screen pixel); 1 without one.
double windowScaleOf(CView* view)
{
    auto* service = view ? dynamic_cast<CViewWindowService*>(view->windowClock()) : nullptr;
    CObject* window = view ? view->findWindow() : nullptr;
    CViewWindowInfo info;
    // Written as a negated "greater than" so that a NaN scale is rejected along with zero and
    // negative ones; beginDrag divides by the result.
    if (!service || !window || !service->windowInfo(window, info) || !(info.scale > 0.0))
        return 1.0;
    return info.scale;
}

/// The object a path attribute names as class T: unbound without a message
/// when the attribute is empty, logged when missing or of another class.
template <typename T> T* lookUp(CObject& owner, const char* attrName)
{
    T* found = nullptr;
    // An empty attribute means the link is optional and not wanted, so it must not reach the
    // lookup, whose failure is logged.
    if (owner.getAttrText(CTextString(attrName)).empty())
        return nullptr;
    if (CError* error = owner.findObjectByAttr(CTextString(attrName), found)) {
        logAndDiscardError(error);
        return nullptr;
    }
    return found;
}

} // namespace

CObject* CUIParamController::create()
{
    return new CUIParamController();
}

void CUIParamController::registerHandlers(CClassRecord& record)
{
    // The offsets passed to kHandlerSite are line distances in the header's handler block, so a
    // declaration inserted or moved there shifts the ones after it and these numbers must follow.
    CView::registerHandlers(record);
    record.addAttrHandler("update-fps",
                          &attrHandlerThunk<CUIParamController, &CUIParamController::attrUpdateFps, kHandlerSite<0>>);
    // Both advance events share one handler because the mode stored by the start event already
    // tells dragMove whether to scale or shift.
    record.addArgEvent("advance-scale",
                       &argHandlerThunk<CUIParamController, &CUIParamController::onAdvance, kHandlerSite<1>>);
    record.addArgEvent("advance-shift",
                       &argHandlerThunk<CUIParamController, &CUIParamController::onAdvance, kHandlerSite<1>>);
    record.addEvent("finish-scale",
                    &plainHandlerThunk<CUIParamController, &CUIParamController::onFinishScale, kHandlerSite<2>>);
    record.addEvent("finish-shift",
                    &plainHandlerThunk<CUIParamController, &CUIParamController::onFinishShift, kHandlerSite<3>>);
    record.addArgEvent("scale", &argHandlerThunk<CUIParamController, &CUIParamController::onScale, kHandlerSite<4>>);
    record.addArgEvent("start-scale",
                       &argHandlerThunk<CUIParamController, &CUIParamController::onStartScale, kHandlerSite<5>>);
    record.addArgEvent("start-shift",
                       &argHandlerThunk<CUIParamController, &CUIParamController::onStartShift, kHandlerSite<6>>);
    record.addEvent("update-timer",
                    &plainHandlerThunk<CUIParamController, &CUIParamController::onUpdateTimer, kHandlerSite<7>>);
}

CError* CUIParamController::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CUIParamController::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    mIsAxisZero = getAttrBool(CTextString("is-axis-zero"));
    mIsParamMinMaxEnabled = getAttrBool(CTextString("is-param-min-max-enabled"));
    mUseFirstElementReset = getAttrBool(CTextString("use-first-element-reset"));
    mIsVertical = getAttrBool(CTextString("is-vertical"));
    mSensitivity = getAttrDouble(CTextString("sensitivity"));
    // An infinite or NaN sensitivity would spread through the drag factor into the written values;
    // zero makes the factor zero instead.
    if (!std::isfinite(mSensitivity))
        mSensitivity = 0.0;
    mForcedMaster.init(this, CTextString(), CTextString(), nullptr, CTextString("forced-master-controller"));
    mGlobalSettings.init(this, CTextString("ui.global-settings"), CTextString(), nullptr, CTextString());
    mGlobalSettings.isRequired = true;
    return nullptr;
}

// Links still unbound are looked up again on every call, so an object that appears later is picked
// up by the next operation. What is derived from a link, the timer rate and the value slot, is set
// only at the moment of binding and does not follow later changes.
void CUIParamController::resolveLinks()
{
    if (!mControlSurface) {
        mControlSurface = lookUp<CControlSurfaceExtern>(*this, "control-surface");
        // The surface's rate paces the writes; read once, when it binds.
        if (mControlSurface)
            logAndDiscardError(setUpdateFps(mControlSurface->getAttrInt(CTextString("update-fps"))));
    }
    if (!mDragModifier)
        mDragModifier = lookUp<CDragModifier>(*this, "drag-modifier");
    if (!mUiParam) {
        mUiParam = lookUp<CUIParam>(*this, "ui-param");
        if (mUiParam)
            mIsSecondValue = mUiParam->getValueCount() == 2;
    }
    if (!mUiParamCount)
        mUiParamCount = lookUp<CUIParam>(*this, "ui-param-count");
}

std::int32_t CUIParamController::getElementCount()
{
    // The count is itself a parameter value held as a double, so it is rounded rather than
    // truncated: 15.9999 means 16 elements. A negative value counts as none.
    if (mUiParamCount)
        return std::max(0, std::int32_t(roundHalfAway(mUiParamCount->getValues(0).v[0])));
    return mUiParam ? mUiParam->getElementCount() : 0;
}

double CUIParamController::getElementValue(std::int32_t element)
{
    return mUiParam->getNormalizedValues(element).v[slot()];
}

// Reads the whole value set first and replaces one slot, so that the other value of a two-value
// parameter is written back unchanged.
void CUIParamController::setElementValue(std::int32_t element, double value)
{
    CUIParam::Values values = mUiParam->getNormalizedValues(element);
    values.v[slot()] = value;
    mUiParam->setNormalizedValues(element, values);
}

void CUIParamController::beginEditOnce()
{
    // Callers invoke this before every write, so repeated calls during one drag must do nothing.
    if (mIsEditBegun)
        return;
    // A master editing the same parameter already holds the edit.
    if (mMaster && mMaster->mUiParam && mMaster->mUiParam->getBridge() &&
        mMaster->mUiParam->getBridge() == mUiParam->getBridge())
        return;
    mUiParam->beginEdit(false, -1);
    mIsEditBegun = true;
}

double CUIParamController::getScaleCenter(bool invert)
{
    // The value written as "0" is the centre here, wherever it falls in the range: on a linear
    // -12..12 converter that is 0.5. Mirroring asks for invert and skips this, because it turns
    // about the middle of the values.
    if (mIsAxisZero && !invert) {
        CParamBridge* bridge = mUiParam ? mUiParam->getBridge() : nullptr;
        if (!bridge)
            return 0.5;
        return bridge->toNormalized(bridge->textToValue(CTextString("0"), 0), 0);
    }
    // The bounds start reversed so that the first value in 0..1 replaces both. The result is the
    // midpoint of the extremes, not the mean: 0.2, 0.4 and 0.9 give 0.55. It spans all elements,
    // even when the gesture covers a shorter run.
    double low = 1.0, high = 0.0;
    const std::int32_t n = getElementCount();
    if (n <= 0)
        return 0.5;
    for (std::int32_t e = 0; e < n; ++e) {
        const double v = getElementValue(e);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return (low + high) * 0.5;
}

void CUIParamController::runOf(std::int32_t first, std::int32_t count, std::int32_t& start, std::int32_t& n)
{
    // One -1 is enough to select all elements. An explicit run is only kept from going negative;
    // it is not cut to the element count here, so callers that need that do it themselves.
    if (first == -1 || count == -1) {
        start = 0;
        n = getElementCount();
    } else {
        start = std::max(0, first);
        n = std::max(0, count);
    }
}

// Gives the travel in the sign dragMove subtracts: moving up makes y negative, so d is negative
// and s - d rises. With s = 0.4 and y = -0.1 the value becomes 0.5.
double CUIParamController::dragOffset(bool invert) const
{
    const CDragInfo::Item& item = dragInfo.item(0);
    // Screen y grows downwards: up and right both raise the values.
    double d = mIsVertical ? item.y : -item.x;
    return invert ? -d : d;
}

void CUIParamController::beginDrag(std::int32_t mode, std::int32_t first, std::int32_t count,
                                   CUIParamController* master)
{
    // The order matters below: a drag still open must be ended before the mode, run and start
    // values are replaced, because endDrag may still flush that drag's pending values and clears
    // the snapshot.
    resolveLinks();
    if (!mUiParam)
        return;
    // A second press without a release (the release went elsewhere) closes
    // the first gesture's edit rather than leaving it open.
    if (mIsDragActive)
        endDrag();
    mMode = mode;
    std::int32_t n = 0;
    runOf(first, count, mFirstElement, n);
    mStartValues.clear();
    for (std::int32_t i = 0; i < n; ++i)
        mStartValues.push_back(getElementValue(mFirstElement + i));
    // Taken once at the press. Recomputing it during the drag would let the centre wander with the
    // values being scaled.
    mScaleCenter = getScaleCenter(false);
    // An explicit master wins over the one named by "forced-master-controller". A controller that
    // resolves to itself is dropped, so its drag record is never linked to itself.
    mMaster = master ? master : dynamic_cast<CUIParamController*>(mForcedMaster.resolve());
    if (mMaster == this)
        mMaster = nullptr;
    logAndDiscardError(dragInfo.start(parentCView() ? parentCView() : this, mMaster ? &mMaster->dragInfo : nullptr, mIsVertical,
                              true, true));
    // The edit stays closed until the first write, so a press released without any change opens no
    // edit.
    mIsEditBegun = false;
    mIsDragActive = true;
    // Normalized value per pixel: a precision of 0.004 at window scale 2 and sensitivity 0.5 gives
    // 0.001. Without settings the factor is 0. Only a master passed as argument lends its
    // sensitivity; a forced one does not.
    const CGlobalSettings* settings = mGlobalSettings.resolve();
    const double precision = settings ? settings->dragFactor() : 0.0;
    const double sensitivity = master ? master->mSensitivity : mSensitivity;
    const double factor = precision / windowScaleOf(this) * sensitivity;
    dragInfo.item(0).factorX = dragInfo.item(0).factorY = factor;
}

void CUIParamController::dragMove(bool isFine, bool invert, bool stopAtLimit)
{
    if (!mIsDragActive || mMode == kModeRadial)
        return;
    resolveLinks();
    if (!mUiParam)
        return;
    const std::int32_t n = std::int32_t(mStartValues.size());
    // The element count may have shrunk since the press: only elements that
    // still exist are written (all of them when the owner names its own).
    const std::int32_t count = mIsElementsFixed ? n : std::min(n, std::max(0, getElementCount() - mFirstElement));
    // The modifier receives the current value of the run's first element, and must have it before
    // update() computes the new travel.
    if (mDragModifier) {
        dragInfo.dragModifier = mDragModifier;
        dragInfo.modifierValue = count > 0 ? getElementValue(mFirstElement) : 0.0;
    }
    dragInfo.update(isFine, true);
    if (!mMaster)
        dragInfo.enableMouseWrap();
    double d = dragOffset(invert);
    // Read back from the record on each move, since an owner may have replaced the factors after
    // beginDrag.
    const double factor = mIsVertical ? dragInfo.item(0).factorY : dragInfo.item(0).factorX;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t e = mFirstElement + i;
        const double s = mStartValues[std::size_t(i)];
        double f = 0.0;
        if (mMode == kModeOffset) {
            f = s - d;
        } else {
            // Skipping comes before the limit test, so an unselected element neither changes nor
            // stops the travel of the selected ones.
            if (mControlSurface && !mControlSurface->isElementSelected(mUiParam, e))
                continue;
            // With centre 0.5, start 0.7 and d = -0.5, g is 1.5, the value becomes 0.8 and the
            // read-out shows 150%.
            const double g = 1.0 - d;
            f = mScaleCenter + (s - mScaleCenter) * g;
            if (mScaleReadout) {
                const std::string percent = std::to_string(std::int64_t(roundHalfAway(100.0 * g))) + "%";
                logAndDiscardError(mScaleReadout->setAttrText(CTextString("title"), CTextString(percent.c_str()), true));
            }
        }
        // The small tolerance keeps rounding noise at the ends from pinning the drag. With a zero
        // factor no pixel travel corresponds to a value offset, so there is nothing to pin.
        if (stopAtLimit && (f < -0.0001 || f > 1.0001) && factor != 0.0) {
            // Pin the travel where this element meets the end, not where the
            // pointer went: turning back then moves the value at once.
            const double end = f > 1.0 ? 1.0 : 0.0;
            double dAtEnd = d;
            // Solves the mode's formula for the d that lands on the end. Offset: s = 0.9 and end 1
            // give -0.1. Scale: s = 0.7 about 0.5 gives 1 - 0.5 / 0.2 = -1.5, hence g = 2.5 and a
            // value of 1. A start value on the centre would divide by zero, so d is kept.
            if (mMode == kModeOffset)
                dAtEnd = s - end;
            else if (std::fabs(s - mScaleCenter) > kEpsilon)
                dAtEnd = 1.0 - (end - mScaleCenter) / (s - mScaleCenter);
            // These two lines undo dragOffset, turning d back into a position on the record's own
            // axis; a sign changed there must change here too.
            const double dAxis = invert ? -dAtEnd : dAtEnd;
            const double position = mIsVertical ? dAxis : -dAxis;
            const double now = mIsVertical ? dragInfo.item(0).y : dragInfo.item(0).x;
            dragInfo.limitAtOffset(position, now > position);
            // Elements later in the loop use the pinned travel, not the one the pointer reached.
            d = dragOffset(invert);
            f = end;
        }
        // Keyed by element, so several moves between two ticks leave only the latest value to
        // write.
        if (mUpdateTimer) {
            mPendingValues[e] = f;
            continue;
        }
        beginEditOnce();
        // Snaps to a whole plain value: on a linear 0..10 converter 0.34 becomes 3.4, then 3, and
        // is written as 0.3.
        if (mUiParam->isDiscrete(0)) {
            if (CParamBridge* bridge = mUiParam->getBridge())
                f = bridge->toNormalized(roundHalfAway(bridge->normalizedToValue(f, slot())), slot());
        }
        if (mIsParamMinMaxEnabled) {
            const std::int32_t m = mUiParam->getValueCount() > 1 && mIsVertical ? 1 : 0;
            double low = mUiParam->getMinValue(m), high = mUiParam->getMaxValue(m);
            if (CParamBridge* bridge = mUiParam->getBridge()) {
                low = bridge->toNormalized(low, m);
                high = bridge->toNormalized(high, m);
            }
            // Nested min and max stay defined if the limits are reversed, in which case the high
            // one wins; std::clamp would not.
            f = std::min(high, std::max(low, f));
        }
        setElementValue(e, f);
    }
}

void CUIParamController::setPositionValue(double p)
{
    resolveLinks();
    if (!mUiParam || !mIsDragActive || mMode != kModeRadial)
        return;
    // The start values serve only as the length of the run here; their contents are not used.
    const std::int32_t n = std::int32_t(mStartValues.size());
    for (std::int32_t e = mFirstElement; e < mFirstElement + n; ++e) {
        if (mUpdateTimer) {
            mPendingValues[e] = p;
            continue;
        }
        beginEditOnce();
        setElementValue(e, p);
    }
}

void CUIParamController::endDrag()
{
    // Flushing comes first because it may be what opens the edit, and beginEditOnce still needs
    // mMaster to decide that. Closing the edit or clearing the master earlier would break this
    // pairing.
    if (mUpdateTimer)
        logAndDiscardError(flushPending());
    if (mIsEditBegun) {
        if (mUiParam)
            mUiParam->endEdit();
        mIsEditBegun = false;
    }
    if (mIsDragActive)
        dragInfo.stop();
    mStartValues.clear();
    mIsDragActive = false;
    mMaster = nullptr;
}

void CUIParamController::wheelStep(double delta, std::int32_t first, std::int32_t count, bool isFine)
{
    // A second beginEdit and endEdit pair inside a writing drag would interfere with the edit that
    // drag holds open.
    if (mIsEditBegun)
        return;
    resolveLinks();
    if (!mUiParam)
        return;
    std::int32_t start = 0, n = 0;
    runOf(first, count, start, n);
    // An explicit run may reach past the stored elements only when the owner has fixed its
    // elements; otherwise it is cut, so start 4 and count 8 with 6 stored leaves 2.
    if (!mIsElementsFixed || first == -1 || count == -1)
        n = std::min(n, std::max(0, getElementCount() - start));
    const bool discrete = mUiParam->isDiscrete(0);
    CParamBridge* bridge = mUiParam->getBridge();
    double step = 0.0;
    if (!discrete) {
        const CGlobalSettings* settings = mGlobalSettings.resolve();
        step = delta * (settings ? settings->wheelFactor() : 0.0);
        if (isFine)
            step *= settings ? settings->shiftFactor() : 0.0;
    }
    mUiParam->beginEdit(true, count == 1 ? start : -1);
    std::vector<double> steps(std::size_t(std::max(0, n)), step);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t e = start + i;
        const double current = getElementValue(e);
        if (discrete && bridge) {
            // One whole step of the plain value, in normalized terms.
            const double plain = roundHalfAway(bridge->normalizedToValue(current, slot()));
            // The difference is stored, not the target, so the loop after the edit can apply it to
            // a drag's start values. On a linear 0..10 converter, 0.3 stepped up goes from 3 to 4
            // and stores 0.1.
            steps[std::size_t(i)] = bridge->toNormalized(plain + (delta > 0.01 ? 1.0 : -1.0), slot()) - current;
        }
        setElementValue(e, std::clamp(current + steps[std::size_t(i)], 0.0, 1.0));
    }
    mUiParam->endEdit();
    // A press that has not moved yet continues from the stepped values.
    for (std::int32_t i = 0; i < n; ++i) {
        // Translates the element number into an index of the drag's run; elements outside it are
        // ignored. Outside a drag the start values are empty and nothing is touched.
        const std::int32_t k = start + i - mFirstElement;
        if (k >= 0 && k < std::int32_t(mStartValues.size()))
            mStartValues[std::size_t(k)] += steps[std::size_t(i)];
    }
}

void CUIParamController::resetElements(std::int32_t first, std::int32_t count)
{
    resolveLinks();
    if (!mUiParam)
        return;
    std::int32_t start = 0, n = 0;
    runOf(first, count, start, n);
    // Without a bridge, the default and the edit handling are left to the parameter itself.
    if (!mUiParam->getBridge()) {
        for (std::int32_t e = start; e < start + n; ++e)
            mUiParam->resetToDefault(e, true, mUseFirstElementReset);
        return;
    }
    // The parameter's own default, as one edit: not the reference values,
    // which are the preset the instance started with, so that a reset gives
    // the same value whichever preset or program came before.
    mUiParam->beginEdit(false, count == 1 ? start : -1);
    for (std::int32_t e = start; e < start + n; ++e)
        setElementValue(e, mUiParam->getDefaultNormalizedValue(e, slot()));
    mUiParam->endEdit();
}

void CUIParamController::scaleElements(double factor, std::int32_t first, std::int32_t count)
{
    resolveLinks();
    if (!mUiParam)
        return;
    // Computed before the first write, because it reads the live values. A factor of -1 takes the
    // midpoint even when the axis is zero: 0.2 and 0.6 turn about 0.4 and swap.
    const double centre = getScaleCenter(std::fabs(factor + 1.0) <= kEpsilon);
    std::int32_t start = 0, n = 0;
    runOf(first, count, start, n);
    mUiParam->beginEdit(false, -1);
    for (std::int32_t e = start; e < start + n; ++e)
        setElementValue(e, (getElementValue(e) - centre) * factor + centre);
    mUiParam->endEdit();
}

// The presence of mUpdateTimer is what switches drag writes between pending and immediate, so the
// member is set only after the child exists.
CError* CUIParamController::setUpdateFps(std::int32_t fps)
{
    if (fps > 0 && mUpdateTimer) {
        if (CError* error = mUpdateTimer->setAttrInt(CTextString("fps"), fps))
            return located(error, __LINE__);
        return nullptr;
    }
    if (fps > 0) {
        CTextString tag = getAttrText(CTextString("timer-tag"));
        if (tag.empty())
            tag.assign(CTextString("ui:update-timer"));
        // Passing the rate as an initial attribute lets the timer be created with it instead of
        // being retuned afterwards.
        CAttrMap initAttrs;
        initAttrs.obtain(CTextString("fps"))->value.setInteger(fps);
        CObject* timer = nullptr;
        // A run-time template of that name, else the class of that tag.
        if (CError* error = createChild(timer, tag, CTextString("update-timer"), false, &initAttrs))
            return located(error, __LINE__);
        mUpdateTimer = timer;
        // The timer's "tick" is routed to this view's own "update-timer" event, which reaches
        // flushPending through onUpdateTimer.
        listenObject(timer->getFullName(), CTextString("tick"), CTextString("update-timer"));
        return nullptr;
    }
    if (mUpdateTimer) {
        // Listening stops and the member is cleared before the tree is destroyed, so nothing that
        // runs during the destruction finds the dying timer through this controller.
        unlistenObject(mUpdateTimer->getFullName(), CTextString("tick"));
        CObject* timer = mUpdateTimer;
        mUpdateTimer = nullptr;
        destroyTree(timer);
    }
    return nullptr;
}

CError* CUIParamController::flushPending()
{
    if (!mUiParam) {
        mPendingValues.clear();
        return nullptr;
    }
    for (const auto& [element, value] : mPendingValues) {
        // Inside the loop, so that a tick with nothing pending opens no edit.
        beginEditOnce();
        setElementValue(element, value);
    }
    mPendingValues.clear();
    return nullptr;
}

CError* CUIParamController::attrUpdateFps(CAttrValue* value)
{
    // Once a control surface is bound its rate governs, and changes to this view's own attribute
    // are ignored. Otherwise a missing or unreadable value counts as 0, which removes the timer.
    if (mControlSurface)
        return nullptr;
    std::int32_t fps = 0;
    if (!value || !value->toInteger(fps))
        fps = 0;
    return setUpdateFps(fps);
}

CError* CUIParamController::onAdvance(CAttrMap& args)
{
    // Drags driven by events never pin at the limits; only owners calling dragMove directly can
    // ask for that.
    dragMove(getMapBoolean(args, "is-shift"), false, false);
    return nullptr;
}

CError* CUIParamController::onFinishScale()
{
    endDrag();
    // The read-out's parent is its frame, and hiding that hides both. The drag has already ended,
    // so an error here cannot leave the edit open.
    if (mScaleReadout && mScaleReadout->getParent())
        if (CError* error = mScaleReadout->getParent()->setAttrInt(CTextString("is-hidden"), 1))
            return located(error, __LINE__);
    return nullptr;
}

CError* CUIParamController::onFinishShift()
{
    endDrag();
    return nullptr;
}

CError* CUIParamController::onScale(CAttrMap& args)
{
    double factor = 0.0;
    if (auto* e = args.find(CTextString("scale")))
        if (!e->value.toReal(factor))
            factor = 0.0;
    // Missing run arguments default to -1, which runOf takes as all elements.
    scaleElements(factor, getMapConvertedInteger(args, "element", -1), getMapConvertedInteger(args, "element-count", -1));
    return nullptr;
}

CError* CUIParamController::onStartScale(CAttrMap& args)
{
    if (!mScaleReadout && !getAttrText(CTextString("scale-readout")).empty())
        mScaleReadout = lookUp<CObject>(*this, "scale-readout");
    if (mScaleReadout) {
        // The text is reset before the frame is shown, so the last drag's percentage does not
        // reappear. An error in either step returns before the drag begins.
        if (CError* error = mScaleReadout->setAttrText(CTextString("title"), CTextString("100%"), true))
            return located(error, __LINE__);
        if (CObject* frame = mScaleReadout->getParent())
            if (CError* error = frame->setAttrInt(CTextString("is-hidden"), 0))
                return located(error, __LINE__);
    }
    beginDrag(kModeScale, getMapConvertedInteger(args, "element", -1), getMapConvertedInteger(args, "element-count", -1), nullptr);
    return nullptr;
}

CError* CUIParamController::onStartShift(CAttrMap& args)
{
    // A null argument still allows a forced master, which beginDrag resolves itself.
    beginDrag(kModeOffset, getMapConvertedInteger(args, "element", -1), getMapConvertedInteger(args, "element-count", -1), nullptr);
    return nullptr;
}

CError* CUIParamController::onUpdateTimer()
{
    return flushPending();
}

} // namespace nrv
