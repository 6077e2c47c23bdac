/*
 * Shows one element of a bound parameter as a knob and edits it through a parameter controller.
 * Parameter updates store a normalised value, prepareDraw turns that into image positions and
 * colours, and drawContent paints them. A press starts a linear or radial drag in the controller,
 * moves feed it and a release ends it; linked knobs are found by name on first use and driven
 * through the same edit calls. Hit testing needs the pixel centre and radii that
 * handleViewAreaUpdate computes, and drawContent needs the results of prepareDraw.
 */
#include "UI/Controls/CKnob.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageSet.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewStateData.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Controls/KnobMath.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CValueList.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CKnob.h", CKnob::kKnobHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Knob/CKnob";
// The machine epsilon of a double: a smaller difference from the stored value causes no redraw.
constexpr double kEpsilon = 2.220446049250313e-16;

/// The last component of a full name (the whole name without a ".").
CTextString lastComponent(const CTextString& name)
{
    CTextStringArray parts;
    name.split(parts, '.', false, true);
    return parts.count() ? parts[parts.count() - 1] : name;
}

} // namespace

CObject* CKnob::create()
{
    return new CKnob;
}

void CKnob::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    // The site offsets count lines below the anchor in the header, so they must follow the order
    // of the declarations there.
    record.addAttrHandler("element", &attrHandlerThunk<CKnob, &CKnob::onElementChanged, kHandlerSite<0>>);
    record.addEvent("knob-label-values-change",
                    &plainHandlerThunk<CKnob, &CKnob::onLabelValuesChange, kHandlerSite<1>>);
}

CKnob::~CKnob() = default;

CError* CKnob::located(CError* error, int line) const
{
    // Call this with a real error only: passError would turn a null, which means success, into an
    // error that has only locations.
    return passError(error, kSourcePath, line, getFullName());
}

CGlobalSettings* CKnob::settings()
{
    return mGlobalSettings.resolve();
}

// ---- set-up ----------------------------------------------------------------

CError* CKnob::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    // The swatch target is set up first because the colour slots further down already resolve it.
    mSwatch.init(this, CTextString(), CTextString(), nullptr, CTextString("color-swatch"));
    mSwatch.isRequired = true;
    mGlobalSettings.init(this, CTextString("ui.global-settings"), CTextString(), nullptr, CTextString());
    mGlobalSettings.isRequired = true;
    mIsLinksActive = mLinkInversion = false;
    mIsLinkInversed = getAttrBool(CTextString("is-link-inversed"));
    mIsMultichangeShown = false;
    mCenterX = getAttrDouble(CTextString("center-x"));
    mCenterY = getAttrDouble(CTextString("center-y"));
    mZoneStart = getAttrDouble(CTextString("zone-start"));
    mZoneEnd = getAttrDouble(CTextString("zone-end"));
    mInnerRadius = getAttrDouble(CTextString("inner-radius"));
    mOuterRadius = getAttrDouble(CTextString("outer-radius"));
    mColorIndex = getAttrInt(CTextString("color-index"));
    mElement = getAttrInt(CTextString("element"));
    mMinLabel.init(this, CTextString(), CTextString(), nullptr, CTextString("knob-path-label-min"));
    mMaxLabel.init(this, CTextString(), CTextString(), nullptr, CTextString("knob-path-label-max"));
    mLabelValues.init(this, CTextString(), CTextString(), nullptr, CTextString("knob-path-label-values"));
    mLabelValues.listenTargetEvent(CTextString("values-changed"), CTextString("knob-label-values-change"));
    // The event covers later changes of the list; this direct call applies the values that are
    // already there.
    if (CError* error = onLabelValuesChange())
        return located(error, __LINE__);
    mIsUsePointerColor = getAttrBool(CTextString("is-use-knob-pointer-color"));
    if (CViewColorTable* table = colorTable()) {
        // Slot 2 holds the colour picked by "color-index". With the pointer colour in use it is
        // left for prepareDraw, which names it before each draw.
        table->setSlotName(0, CTextString());
        table->setSlotName(1, CTextString("Indicator"));
        if (mIsUsePointerColor) {
            // The ids built in prepareDraw are never negative, so -1 makes sure that the first
            // draw builds the ramp.
            mPointerColorId = -1;
        } else {
            // A swatch colour "Blue" gives the slot name "/Blue"; without a swatch or a matching
            // colour the name stays "/".
            CTextString name("/");
            if (CColorSwatch* swatch = mSwatch.resolve())
                if (const CTextString* colour = swatch->findColor(mColorIndex))
                    name.append(*colour);
            table->setSlotName(2, name);
        }
        table->setSlotName(3, CTextString("/RulerLabelText"));
    }
    // From here on onElementChanged acts on a new element at once instead of just storing it.
    mIsReady = true;
    return nullptr;
}

CError* CKnob::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    if (CError* error = findObjectChecked(CTextString(".ui-param-controller"), mController))
        return located(error, __LINE__);
    // The knob shows one element by number: a program that stores fewer
    // elements (a reverb preset with two of its three EQ gains) must not
    // leave the knob unable to write its own.
    mController->setElementsFixed(true);
    mLabels.init(this, CTextString(".knob-labels"), CTextString(), nullptr, CTextString());
    mMultichange.init(this, CTextString(), CTextString(), nullptr, CTextString("knob-multichange"));
    if (CError* error = updateDisabled())
        return located(error, __LINE__);
    return nullptr;
}

// ---- binding and value -----------------------------------------------------

void CKnob::onUIParamCreated(CUIParam* param)
{
    // Other parameters created below this view are ignored: the later callbacks compare their
    // pointer with the one kept here.
    if (param && lastComponent(param->getFullName()) == "ui-param")
        mUiParam = param;
}

CError* CKnob::updateDisabled()
{
    // A negative element disables the knob, and so does a bound parameter that is not connected. A
    // knob with no parameter bound yet is not disabled for that reason.
    bool disabled = mElement < 0;
    if (mUiParam && !mUiParam->checkConnected())
        disabled = true;
    return setDisabled(disabled);
}

void CKnob::onUIParamConnected(CUIParam* param)
{
    if (param == mUiParam)
        logAndDiscardError(updateDisabled());
}

void CKnob::onUIParamDisconnected(CUIParam* param)
{
    // Both events lead to the same step, because updateDisabled asks the parameter for its state
    // instead of trusting which event came.
    onUIParamConnected(param);
}

CError* CKnob::onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count)
{
    if (mElement < 0 || !mUiParam || param != mUiParam)
        return nullptr;
    // A count of 0 means the whole parameter and skips this test; endEdit and onElementChanged use
    // that to force a fresh read. Otherwise first 2 and count 3 cover elements 2 to 4, and a knob
    // on element 5 ignores the update.
    if (count > 0 && (mElement < first || mElement > first + count - 1))
        return nullptr;
    const double v = mUiParam->getNormalizedValues(mElement, -1).v[0];
    if (std::fabs(v - mCurrentValue) > kEpsilon) {
        mCurrentValue = v;
        invalidate();
    }
    return nullptr;
}

CError* CKnob::onElementChanged(CAttrValue* value)
{
    // A null attribute value selects element 0.
    std::int32_t element = 0;
    if (value)
        value->toInteger(element);
    if (element == mElement)
        return nullptr;
    mElement = element;
    // Before init the tree is not there yet: init reads the attribute again.
    if (!mIsReady)
        return nullptr;
    // The new element may cross between negative and valid, so the disabled state is worked out
    // again before the value is read. With a negative element the update below returns at once and
    // the old value stays.
    if (CError* error = updateDisabled())
        return located(error, __LINE__);
    if (CError* error = onUIParamUpdate(mUiParam, 0, 0))
        return located(error, __LINE__);
    return nullptr;
}

CError* CKnob::onLabelValuesChange()
{
    auto* list = dynamic_cast<CValueList*>(mLabelValues.resolve());
    CView* minLabel = mMinLabel.resolve();
    CView* maxLabel = mMaxLabel.resolve();
    // The list must hold exactly two entries, the minimum and then the maximum. With another
    // count, or with a target that does not resolve, the titles stay as they are.
    if (!list || !minLabel || !maxLabel || list->values.count() != 2)
        return nullptr;
    if (CError* error = minLabel->setAttrText(CTextString("title"), list->values[0], true))
        return located(error, __LINE__);
    if (CError* error = maxLabel->setAttrText(CTextString("title"), list->values[1], true))
        return located(error, __LINE__);
    return nullptr;
}

// ---- geometry --------------------------------------------------------------

CError* CKnob::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__);
    // The centre follows width and height separately, but both radii scale with the width, so the
    // zones stay round in an area that is not square. At width 80, a "center-x" of 0.5 gives 40
    // and an "outer-radius" of 0.4 gives 32.
    mCentreX = total.width * mCenterX;
    mCentreY = total.height * mCenterY;
    mInnerRadiusPx = total.width * mInnerRadius;
    mOuterRadiusPx = total.width * mOuterRadius;
    updateRanges();
    return nullptr;
}

void CKnob::updateRanges()
{
    // The image set may be bound after the first layout: the ranges follow
    // the set the view holds when they are needed.
    mRangesSet = render().imageSet();
    const CImageSet* set = render().imageSet();
    for (Range& r : mRanges)
        r = Range{};
    const auto named = [set](const char* name) {
        const CImageSet::Range* g = set ? set->findGroup(CTextString(name)) : nullptr;
        return g ? Range{g->first, g->last} : Range{};
    };
    // A "BG" group marks a set that is drawn from separate parts. Other sets, and a missing set,
    // use the strip mode, where one range holds an image for each knob position.
    mDrawMode = set && set->findGroup(CTextString("BG")) ? kDrawParts : kDrawStrip;
    if (mDrawMode == kDrawStrip) {
        if (!set)
            return;
        // Positions count from the start of the view's range, so the strip
        // is kept relative to it.
        CTextString name = stateData() && !stateData()->fromVisual.imageSetRange.empty()
                               ? stateData()->fromVisual.imageSetRange
                               : getAttrText(CTextString("image-set-range"));
        // A named range of images 10 to 73 is stored as 0 to 63.
        if (const CImageSet::Range* g = set->findGroup(name)) {
            mRanges[0] = Range{0, g->last - g->first};
        } else if (name.empty()) {
            // The unnamed range: the images before the first named range.
            std::int32_t end = std::int32_t(set->slotCount());
            // If the earliest named range starts at image 40, the unnamed one is 0 to 39; with no
            // named ranges it spans the whole set.
            for (auto* e = set->groups().first(); e; e = set->groups().next(e))
                end = std::min(end, e->value.first);
            mRanges[0] = Range{0, end - 1};
        }
    } else {
        // prepareDraw reads mRanges by these indices, 0 for "Base" up to 5 for "Hairlines", so the
        // order must match there.
        const char* names[6] = {"Base", "Indicator", "LED", "Color", "ColorHover", "Hairlines"};
        for (int i = 0; i < 6; ++i)
            mRanges[i] = named(names[i]);
    }
}

// ---- hover and labels ------------------------------------------------------

void CKnob::setHover(bool hover)
{
    // onMouseMove calls this for each move. Without the early return every move would restart the
    // fade time and the fade would not get ahead.
    if (hover == mIsHover)
        return;
    mIsHover = hover;
    mHoverChangeTime = getTime();
    invalidate();
}

CError* CKnob::onMouseEnter()
{
    if (isDisabledInTree())
        return nullptr;
    // Hover is not set here, since the pointer can enter the view's rectangle outside the round
    // knob; onMouseMove decides it by distance.
    resolveLinkedKnobs();
    CView* labels = mLabels.resolve();
    CGlobalSettings* global = settings();
    if (!labels || !global || !global->showKnobLabels())
        return nullptr;
    if (CError* error = labels->setStates(CTextString("show"), false))
        return located(error, __LINE__);
    CViewArea* area = labels->area();
    if (!area)
        return nullptr;
    // Measured once shown and laid out: a ring that stays hidden until now
    // (so that it takes no pointer input over its neighbours) has no size
    // before. Then placed and laid out again at once, before its fade is
    // drawn, with its labels (placed by the ring's own update).
    if (CError* error = area->flushPendingUpdates())
        return located(error, __LINE__);
    const CRealRect& mine = render().lastTotalRect();
    const CRealRect theirs = area->totalRect();
    // A ring wider than the knob gets a negative border: for a knob 60 wide and a ring 100 wide it
    // is 0.5 * (60 - 100) = -20, so the ring extends 20 on each side.
    area->setOuterBorderLeft(knob::snapPixel(0.5 * (mine.width - theirs.width)));
    area->setOuterBorderTop(knob::snapPixel(0.5 * (mine.height - theirs.height)));
    // The first pass applies the new borders, and the second takes in what the ring's own update
    // changed while placing its labels.
    for (int pass = 0; pass < 2; ++pass)
        if (CError* error = area->flushPendingUpdates())
            return located(error, __LINE__);
    return nullptr;
}

CError* CKnob::onMouseExit()
{
    // Hover is cleared before the disabled test, so a knob that was disabled under the pointer
    // does not stay highlighted.
    setHover(false);
    if (isDisabledInTree())
        return nullptr;
    resolveLinkedKnobs();
    if (CView* labels = mLabels.resolve())
        if (CError* error = labels->unsetStates(CTextString("show"), false))
            return located(error, __LINE__);
    return nullptr;
}

// ---- linked knobs ----------------------------------------------------------

void CKnob::resolveLinkedKnobs()
{
    if (mIsLinkedResolved)
        return;
    // The attribute is read once, on first use; a later change of "linked-knob" does not alter the
    // links.
    mIsLinkedResolved = true;
    CTextStringArray names;
    getAttrText(CTextString("linked-knob")).split(names, ' ', true, true);
    for (std::uint32_t i = 0; i < names.count(); ++i) {
        // Each name in the space-separated list stands for a control whose knob is its
        // ".knob-base": "gain" is looked up as "gain.knob-base".
        CTextString path(names[i]);
        path.append(CTextString(".knob-base"));
        const CTextString full = resolveFullName(path);
        // A name that designates this knob itself is no link.
        if (full.empty() || full == getFullName())
            continue;
        // Each target sits in its own allocation, so its address stays the same when the vector
        // grows.
        auto target = std::make_unique<CTarget<CKnob*>>();
        target->init(this, full, CTextString(), nullptr, CTextString());
        target->isRequired = true;
        mLinked.push_back(std::move(target));
    }
}

std::vector<CKnob*> CKnob::linkedKnobs()
{
    // The list is built anew for each call and leaves out targets that don't resolve at the
    // moment, so callers need no null checks on the knobs.
    resolveLinkedKnobs();
    std::vector<CKnob*> out;
    for (auto& target : mLinked)
        if (CKnob* knob = target->resolve(); knob && knob != this)
            out.push_back(knob);
    return out;
}

CError* CKnob::setLinksActive(bool on, double x, double y, bool isDoubleClick)
{
    if (on) {
        // onMouseMove repeats its request on every move. Acting only on a change keeps the linked
        // edits from being started again each time.
        if (mIsLinksActive)
            return nullptr;
        mIsLinksActive = true;
        // Linked knobs take over a linear drag from this one even where their own settings would
        // choose a radial drag. After a double click each of them resets its element instead of
        // starting a drag.
        for (CKnob* knob : linkedKnobs())
            if (CError* error = knob->beginEdit(mDragMode == kDragLinear, x, y, isDoubleClick, this))
                return located(error, __LINE__);
        return nullptr;
    }
    if (mIsLinksActive) {
        for (CKnob* knob : linkedKnobs())
            knob->endEdit();
        mIsLinksActive = false;
    }
    return nullptr;
}

// ---- gestures --------------------------------------------------------------

CError* CKnob::beginEdit(bool forceLinear, double x, double y, bool isDoubleClick, CKnob* leader)
{
    // Returning success without a drag leaves the mode as it was, so on an idle knob the moves
    // that follow only update the hover state.
    if (isDisabledInTree() || mElement < 0 || !mController)
        return nullptr;
    CGlobalSettings* global = settings();
    if (isDoubleClick) {
        // A double click resets the element and starts no drag.
        mController->resetElements(mElement, 1);
    } else if (!global || !global->radialKnobMode() || forceLinear) {
        mDragMode = kDragLinear;
        mDragStartX = render().lastTotalRect().x;
        mDragStartY = render().lastTotalRect().y;
        // A linked knob passes the controller of the knob that leads the gesture; the leader
        // itself passes null.
        mController->beginDrag(CUIParamController::kModeOffset, mElement, 1, leader ? leader->mController : nullptr);
    } else {
        // The controller holds the edit (and its pending values); the knob
        // hands it the angle's position.
        mDragMode = kDragRadial;
        // The drag must be open before the position is set, because the controller holds the
        // pending value. The value therefore jumps to the pointer's angle right at the press.
        mController->beginDrag(CUIParamController::kModeRadial, mElement, 1, nullptr);
        setValueFromPosition(x, y);
    }
    // A knob started through a link begins with its own links inactive, so its endEdit does not
    // pass the call on. Two knobs that link to each other therefore do not call each other without
    // end.
    mIsLinksActive = mLinkInversion = false;
    resolveLinkedKnobs();
    return nullptr;
}

void CKnob::setValueFromPosition(double x, double y)
{
    if (mDragMode != kDragRadial || !mController)
        return;
    // The angle is measured around this knob's own centre, also when a linked leader hands in its
    // x and y, and is then mapped into the zone between start and end.
    const double t = knob::turnFraction(x - mCentreX, y - mCentreY);
    mController->setPositionValue(knob::zonePosition(t, mZoneStart, mZoneEnd));
}

void CKnob::endEdit()
{
    // The mode is set to idle before endDrag, so whatever that call triggers already finds the
    // knob out of the drag.
    const std::int32_t mode = mDragMode;
    mDragMode = kDragIdle;
    if (mode != kDragIdle && mController)
        mController->endDrag();
    // The value is read again after the drag, so the knob shows what the parameter now holds.
    logAndDiscardError(onUIParamUpdate(mUiParam, 0, 0));
    if (mIsLinksActive) {
        for (CKnob* knob : linkedKnobs())
            knob->endEdit();
        mIsLinksActive = mLinkInversion = false;
    }
}

CError* CKnob::press(CAttrMap& args, bool linkRequest)
{
    if (isDisabledInTree())
        return nullptr;
    const double x = getMapReal(args, "x"), y = getMapReal(args, "y");
    const bool isDouble = getMapBoolean(args, "is-double-click");
    // The inner zone forces a linear drag and the ring follows the user's radial setting. A press
    // outside both starts no edit but still updates the multichange panel. A press passed on by
    // the level meter counts as inner wherever it lands.
    const knob::Zone zone = knob::hitZone(x - mCentreX, y - mCentreY, mInnerRadiusPx, mOuterRadiusPx);
    if (zone == knob::Zone::Inner || getMapBoolean(args, "is-from-level-meter")) {
        if (CError* error = beginEdit(true, x, y, isDouble, nullptr))
            return located(error, __LINE__);
        // This comes after beginEdit because the links copy the drag mode set there, and because
        // beginEdit clears the flag that marks them as active.
        if (CError* error = setLinksActive(linkRequest, x, y, isDouble))
            return located(error, __LINE__);
    } else if (zone == knob::Zone::Ring) {
        if (CError* error = beginEdit(false, x, y, isDouble, nullptr))
            return located(error, __LINE__);
        if (CError* error = setLinksActive(linkRequest, x, y, isDouble))
            return located(error, __LINE__);
    }
    // A press with Alt opens the panel, and a press without it closes one that is still open.
    if (CError* error = showMultichange(getMapBoolean(args, "is-alt")))
        return located(error, __LINE__);
    if (CError* error = updateMultichange())
        return located(error, __LINE__);
    return nullptr;
}

CError* CKnob::onMousePress(CAttrMap& args)
{
    return press(args, getMapBoolean(args, "is-ctrl"));
}

CError* CKnob::onMousePressR(CAttrMap& args)
{
    // The right button always asks for the linked knobs; the left one does so with Ctrl.
    return press(args, true);
}

CError* CKnob::onMouseMove(CAttrMap& args)
{
    if (isDisabledInTree())
        return nullptr;
    const double x = getMapReal(args, "x"), y = getMapReal(args, "y");
    // During a drag the knob stays highlighted even when the pointer leaves its outer radius.
    setHover(mDragMode != kDragIdle || knob::isInside(x - mCentreX, y - mCentreY, mOuterRadiusPx));
    if (mDragMode == kDragIdle)
        return nullptr;
    const std::int32_t button = getMapConvertedInteger(args, "button");
    const bool isRight = button == 'R';
    // Shift gives fine steps, and so does holding the other mouse button during the drag.
    const bool fine = getMapBoolean(args, "is-shift") || (isRight && getMapBoolean(args, "is-button-l")) ||
                      (button == 'L' && getMapBoolean(args, "is-button-r"));
    const bool ctrl = getMapBoolean(args, "is-ctrl");
    const bool linkRequest = isRight || ctrl;
    // With the right button, Ctrl flips the direction that "is-link-inversed" sets: if the
    // attribute is false, Ctrl inverts the linked knobs, and if it is true, Ctrl turns the
    // inversion off. A left drag is not inverted unless the level meter asks for it.
    bool inverse = isRight ? (ctrl != mIsLinkInversed) : false;
    const bool meterInverse = getMapBoolean(args, "is-from-level-meter-and-inverse");
    if (meterInverse)
        inverse = !inverse;
    if (inverse != mLinkInversion) {
        // A change of direction ends the linked edits and starts new ones, so the reversed
        // movement does not continue the old drag. The links are opened here even if they were not
        // requested; the call after this block brings them to the requested state.
        mLinkInversion = inverse;
        if (CError* error = setLinksActive(false, x, y, false))
            return located(error, __LINE__);
        if (CError* error = setLinksActive(true, x, y, false))
            return located(error, __LINE__);
    }
    if (CError* error = setLinksActive(linkRequest, x, y, false))
        return located(error, __LINE__);
    // Every linked knob's panel follows this one's while the links hold and
    // closes when they end; only linked edits move with this one.
    const std::vector<CKnob*> linked = linkedKnobs();
    for (CKnob* knob : linked)
        if (CError* error = knob->showMultichange(mIsMultichangeShown && mIsLinksActive))
            return located(error, __LINE__);
    if (mDragMode == kDragLinear) {
        // This knob follows only the level meter's inversion. The link inversion goes to the
        // linked controllers, so the knob under the pointer keeps its direction.
        mController->dragMove(fine, meterInverse, !mIsLinksActive);
        if (mIsLinksActive)
            for (CKnob* knob : linked)
                if (knob->mController)
                    knob->mController->dragMove(fine, inverse, false);
    } else {
        setValueFromPosition(x, y);
        if (mIsLinksActive)
            for (CKnob* knob : linked)
                knob->setValueFromPosition(x, y);
    }
    // Every linked panel is updated even after a failure. The first error is kept and returned,
    // and later ones are deleted because just one can be passed on.
    CError* first = updateMultichange();
    for (CKnob* knob : linked) {
        CError* error = knob->updateMultichange();
        if (!first)
            first = error;
        else
            delete error;
    }
    return first ? located(first, __LINE__) : nullptr;
}

CError* CKnob::onMouseRelease(CAttrMap& args)
{
    (void)args;
    if (isDisabledInTree())
        return nullptr;
    // Panels a linked knob still shows close too, also when the links ended
    // before the release.
    const std::vector<CKnob*> linked = linkedKnobs();
    endEdit();
    CError* first = showMultichange(false);
    for (CKnob* knob : linked) {
        CError* error = knob->showMultichange(false);
        if (!first)
            first = error;
        else
            delete error;
    }
    return first ? located(first, __LINE__) : nullptr;
}

CError* CKnob::onMouseReleaseR(CAttrMap& args)
{
    // Releasing either button ends the edit, including its links and panels.
    return onMouseRelease(args);
}

CError* CKnob::onMouseWheel(CAttrMap& args)
{
    if (isDisabledInTree() || mElement < 0 || !mController)
        return nullptr;
    const double delta = getMapReal(args, "delta");
    const bool fine = getMapBoolean(args, "is-shift");
    // The wheel steps the controller directly, without beginEdit or a hit test, so the drag mode
    // stays untouched.
    mController->wheelStep(delta, mElement, 1, fine);
    const std::vector<CKnob*> linked = linkedKnobs();
    if (getMapBoolean(args, "is-ctrl"))
        for (CKnob* knob : linked)
            if (knob->mController && knob->mElement >= 0)
                knob->mController->wheelStep(delta, knob->mElement, 1, fine);
    return nullptr;
}

// ---- multichange -----------------------------------------------------------

CError* CKnob::showMultichange(bool on)
{
    CView* view = mMultichange.resolve();
    if (!view)
        return nullptr;
    // States and the controller's group mode are switched only on a change, as onMouseMove calls
    // this repeatedly for linked knobs. The flag is set last, so after a failed state change the
    // next call tries again.
    if (on && !mIsMultichangeShown) {
        if (CError* error = view->setStates(CTextString("show"), false))
            return located(error, __LINE__);
        if (mController)
            mController->setMultiGroup(true);
        mIsMultichangeShown = true;
    } else if (!on && mIsMultichangeShown) {
        if (CError* error = view->unsetStates(CTextString("show"), false))
            return located(error, __LINE__);
        if (mController)
            mController->setMultiGroup(false);
        mIsMultichangeShown = false;
    }
    return nullptr;
}

CError* CKnob::updateMultichange()
{
    CView* view = mMultichange.resolve();
    if (!view || !mIsMultichangeShown)
        return nullptr;
    struct Entry {
        CTextString name;
        CTextString value;
    };
    std::vector<Entry> entries;
    if (mUiParam) {
        CValueList* groups = nullptr;
        if (CError* error = findObjectByAttr(CTextString("active-audio-groups"), groups))
            return located(error, __LINE__);
        for (std::uint32_t i = 0; i < groups->values.count(); ++i) {
            CTextStringArray parts;
            groups->values[i].split(parts, ';', false, true);
            // A list entry must be a name and a number joined by ";". Others get no row.
            if (parts.count() != 2)
                continue;
            bool ok = false;
            // The number counts from one: "Drums;3" reads the text of group index 2. A number that
            // does not parse gives -1.
            const std::int32_t index = parseInt(parts[1], &ok);
            Entry e;
            e.name = parts[0];
            mUiParam->getText(mElement, e.value, 0, ok ? index - 1 : -1);
            entries.push_back(e);
        }
    }
    CView* items = nullptr;
    if (CError* error = view->findObjectChecked(CTextString(".items"), items))
        return located(error, __LINE__);
    // Existing rows are reused: surplus ones are removed from the end, missing ones are added, and
    // then each row gets its name and value.
    while (items->childCount() > entries.size())
        destroyTree(items->getChild(items->childCount() - 1));
    const CTextString tag = view->getAttrText(CTextString("multichange-item-tag"));
    while (items->childCount() < entries.size()) {
        CObject* child = nullptr;
        if (CError* error = items->createChild(child, tag, CTextString("item"), true))
            return located(error, __LINE__);
    }
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        CObject* child = items->getChild(i);
        if (CError* error = child->setAttrText(CTextString("group-name"), entries[i].name, true))
            return located(error, __LINE__);
        if (CError* error = child->setAttrText(CTextString("value"), entries[i].value, true))
            return located(error, __LINE__);
    }
    // New rows and texts can change the panel's size, so the layout is brought up to date before
    // it is measured.
    if (CViewArea* a = area())
        if (CError* error = a->flushPendingUpdates())
            return located(error, __LINE__);
    const CRealRect& mine = render().lastTotalRect();
    const CRealRect& theirs = view->render().lastTotalRect();
    CView* parent = parentCView();
    const double parentX = parent ? parent->render().lastTotalRect().x : 0.0;
    const double parentW = parent ? parent->render().lastTotalRect().width : mine.width;
    const double knobX = mine.x - parentX;
    // The panel is centred on the knob but kept inside the parent. With a parent 200 wide, a knob
    // 40 wide at 150 and a panel 100 wide, the centred border is -30, but the right limit 200 -
    // 150 - 100 = -50 is smaller and wins, so the panel spans 100 to 200. If the panel is wider
    // than the parent, its right edge is the one that stays aligned.
    const double left = std::min(parentW - knobX - theirs.width, std::max(-knobX, 0.5 * (mine.width - theirs.width)));
    CGlobalSettings* global = settings();
    // The panel moves further up when knob labels are in use: at a window scale of 2 the border is
    // -124 instead of -100.
    const double top = (global && global->showKnobLabels() ? -62.0 : -50.0) * render().windowScale();
    if (CViewArea* a = view->area()) {
        a->setOuterBorderLeft(left);
        a->setOuterBorderTop(top);
    }
    return nullptr;
}

// ---- drawing ---------------------------------------------------------------

const CImage* CKnob::imageAt(std::int32_t position) const
{
    // A position of -1 marks a part that is not drawn, so it gives no image here.
    return position < 0 ? nullptr : render().getImage(position, true);
}

bool CKnob::prepareDraw()
{
    // The ranges are tied to one image set; positions taken from an earlier set would point at the
    // wrong images.
    if (render().imageSet() != mRangesSet)
        updateRanges();
    const double value = std::max(0.0, mCurrentValue);
    mValuePos = mIndicatorPos = mLedPos = mColorPos = mColorHoverPos = mHairlinesPos = -1;
    for (const CColor*& c : mDrawColors)
        c = nullptr;
    if (mIsUsePointerColor && colorTable()) {
        // The ramp comes from the slot colour the swatch names; it is rebuilt
        // only when that colour object changes.
        CTextString name("/");
        if (CColorSwatch* swatch = mSwatch.resolve())
            if (const CTextString* colour = swatch->findColor(mColorIndex))
                name.append(*colour);
        colorTable()->setSlotName(2, name);
        const CColor& source = colorTable()->getSlotColor(2);
        // The id is the colour object's address cut to 31 bits, so it cannot equal the -1 that
        // init sets to force a build.
        const std::int32_t id = std::int32_t(reinterpret_cast<std::uintptr_t>(&source) & 0x7fffffff);
        if (id != mPointerColorId) {
            double r = 1, g = 1, b = 1;
            source.getRampColor(255, r, g, b);
            knob::buildPointerRamp(r, g, b, mPointerColor.ownedRampForBuild());
            mPointerColorId = id;
        }
    }
    // The buffer is refilled by each colourOf call, so the wanted pointer is taken out at once. A
    // layer without a colour gives null, which drawContent skips.
    CViewRender::CPreparedColors colors;
    const auto colourOf = [&](std::int32_t position, std::uint32_t layer) -> const CColor* {
        render().prepareImageColors(position, true, colors);
        return layer < colors.size() ? colors[layer] : nullptr;
    };
    const CImage* first = imageAt(0);
    if (mDrawMode == kDrawStrip) {
        mValuePos = knob::rangePosition(mRanges[0].first, mRanges[0].last, value);
        // If the image for the value is missing, the one for value 0 stands in.
        if (!imageAt(mValuePos))
            mValuePos = knob::rangePosition(mRanges[0].first, mRanges[0].last, 0.0);
        const CImage* image = imageAt(mValuePos);
        // drawContent paints layers 0 and 1 of the value's image and layer 2 of image 0, hence the
        // minimum of two and three layers.
        if (!image || !first || image->layerCount() < 2 || first->layerCount() < 3)
            return false;
        mDrawColors[0] = colourOf(mValuePos, 0);
        mDrawColors[1] = colourOf(mValuePos, 1);
        mDrawColors[2] = colourOf(0, 2);
        if (mIsUsePointerColor)
            mDrawColors[1] = &mPointerColor;
        return true;
    }
    if (!first)
        return false;
    const knob::PartFractions f = knob::partFractions(value);
    mValuePos = knob::rangePosition(mRanges[0].first, mRanges[0].last, f.body);
    // Indicator and LED use the same fraction, so they move together; the body has its own.
    mIndicatorPos = knob::rangePosition(mRanges[1].first, mRanges[1].last, f.sweep);
    mLedPos = knob::rangePosition(mRanges[2].first, mRanges[2].last, f.sweep);
    // Colour, hover and hairlines do not follow the value: 0.0 picks a fixed position in their
    // ranges.
    mColorPos = knob::rangePosition(mRanges[3].first, mRanges[3].last, 0.0);
    mColorHoverPos = knob::rangePosition(mRanges[4].first, mRanges[4].last, 0.0);
    mHairlinesPos = knob::rangePosition(mRanges[5].first, mRanges[5].last, 0.0);
    // Body, indicator and hairlines must exist or nothing is drawn. The LED, colour and hover
    // parts are optional and get -1 when their image is missing.
    if (!imageAt(mValuePos) || !imageAt(mIndicatorPos) || !imageAt(mHairlinesPos))
        return false;
    if (!imageAt(mLedPos))
        mLedPos = -1;
    if (!imageAt(mColorPos))
        mColorPos = -1;
    if (!imageAt(mColorHoverPos))
        mColorHoverPos = -1;
    mDrawColors[0] = colourOf(0, 0);
    mDrawColors[1] = colourOf(mValuePos, 0);
    // The colour and hover parts share this entry. It comes from the colour part if there is one,
    // else from the hover part, else from image 0.
    mDrawColors[2] = colourOf(mColorPos >= 0 ? mColorPos : mColorHoverPos >= 0 ? mColorHoverPos : 0, 0);
    mDrawColors[3] = mIsUsePointerColor ? &mPointerColor : colourOf(mIndicatorPos, 0);
    mDrawColors[4] = colourOf(mHairlinesPos, 0);
    mDrawColors[5] = mLedPos >= 0 ? colourOf(mLedPos, 0) : nullptr;
    bool fading = false;
    // The fade is measured against 0.1, so 0.05 after the change it is halfway. While it runs,
    // each draw asks for the next one.
    mHoverOpacity = knob::hoverOpacity(mIsHover, (getTime() - mHoverChangeTime) / 0.1, fading);
    if (fading)
        invalidate();
    return true;
}

void CKnob::drawContent(CSectorDrawContext& context) const
{
    std::int32_t x = 0, y = 0;
    // Centred across, from the top: the images' centre is the knob's.
    render().getAlignedImageCoords(0, true, 0, -1, render().totalAreaIndex(), x, y);
    const std::int32_t area = render().totalAreaIndex();
    const auto layer = [&](std::int32_t position, std::uint32_t index, const CColor* colour, double opacity) {
        const CImage* image = imageAt(position);
        // A missing image, colour or layer is skipped without stopping the rest of the drawing.
        if (!image || !colour || index >= image->layerCount())
            return;
        render().drawLayer(context, image->layer(index), x, y, area, *colour, opacity, false, false);
    };
    if (mDrawMode == kDrawStrip) {
        // Painted from back to front; layer 2 of image 0 lies over each knob position.
        layer(mValuePos, 0, mDrawColors[0], 1.0);
        layer(mValuePos, 1, mDrawColors[1], 1.0);
        layer(0, 2, mDrawColors[2], 1.0);
        return;
    }
    // The order matters here too: hairlines and base at the back, the hover tint under the body,
    // the colour tint over body and LED, and the indicator on top.
    layer(mHairlinesPos, 0, mDrawColors[4], 1.0);
    layer(0, 0, mDrawColors[0], 1.0);
    // The tint fades with the hover state: a hover opacity of 0.5 draws it at 0.325.
    if (mColorHoverPos >= 0)
        layer(mColorHoverPos, 0, mDrawColors[2], 0.65 * mHoverOpacity);
    layer(mValuePos, 0, mDrawColors[1], 1.0);
    if (mLedPos >= 0)
        layer(mLedPos, 0, mDrawColors[5], 1.0);
    if (mColorPos >= 0)
        layer(mColorPos, 0, mDrawColors[2], 0.65);
    layer(mIndicatorPos, 0, mDrawColors[3], 1.0);
}

} // namespace nrv
