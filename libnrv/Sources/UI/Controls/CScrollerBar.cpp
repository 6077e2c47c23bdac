/*
 * Shows which part of another view is visible as a thumb, and lets the user move or resize that
 * part. Position and size are fractions of the whole, held so that offset plus ratio does not pass
 * 1. Drags, the wheel and held scrolling go through setOffset and setRatio, which, when told to
 * notify, write the result to the view and its parameters. syncFromView goes the other way with
 * notify off, so that values read from the view are not written back. The drawn thumb has its own
 * start and length, because a minimum size can make it longer than the true range. layout turns
 * all this into the clip areas and hit rectangles that drawing and mouse handling use, so it has
 * to follow a change of these values.
 */
#include "UI/Controls/CScrollerBar.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Render/CViewPass.h"
#include "UI/Params/CUIParam.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CScrollerBar.h",
                                                          CScrollerBar::kScrollerBarHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CScrollerBar";
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Negative values mirror positive ones: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5) alone
// would give -2.
double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

/// To a multiple of 1/128 pixel, then to a whole pixel.
double pixel(double v)
{
    // The first step absorbs small calculation errors near a half. 10.498 becomes 1344 / 128 =
    // 10.5 and then 11, where rounding once would give 10.
    return roundHalfAway(roundHalfAway(v * 128.0) / 128.0);
}

// The tolerance is absolute and tiny, so it catches only values equal up to rounding. A difference
// of 1e-10 still counts as a change.
bool same(double a, double b)
{
    return std::fabs(a - b) <= kEpsilon;
}

// An absent attribute and one that is infinite or not a number both give the fallback, so no such
// value gets into the arithmetic on ratios and offsets.
double finiteAttr(const CObject& o, const char* name, double fallback)
{
    if (!o.hasAttr(CTextString(name)))
        return fallback;
    const double v = o.getAttrDouble(CTextString(name));
    return std::isfinite(v) ? v : fallback;
}

} // namespace

CObject* CScrollerBar::create()
{
    return new CScrollerBar;
}

void CScrollerBar::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addArgEvent("change-ratio-by",
                       &argHandlerThunk<CScrollerBar, &CScrollerBar::onChangeRatioBy, kHandlerSite<0>>);
    record.addArgEvent("scroll-start", &argHandlerThunk<CScrollerBar, &CScrollerBar::onScrollStart, kHandlerSite<1>>);
    record.addEvent("scroll-stop", &plainHandlerThunk<CScrollerBar, &CScrollerBar::onScrollStop, kHandlerSite<2>>);
    record.addEvent("scroll-timer", &plainHandlerThunk<CScrollerBar, &CScrollerBar::onScrollTimer, kHandlerSite<3>>);
    record.addEvent("scrolled-view-changed",
                    &plainHandlerThunk<CScrollerBar, &CScrollerBar::onScrolledViewChanged, kHandlerSite<4>>);
    record.addEvent("switch-snapshot",
                    &plainHandlerThunk<CScrollerBar, &CScrollerBar::onSwitchSnapshot, kHandlerSite<5>>);
    record.addEvent("update-scroller",
                    &plainHandlerThunk<CScrollerBar, &CScrollerBar::onUpdateScroller, kHandlerSite<6>>);
}

CError* CScrollerBar::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

// The size along the scroll axis in pixels, 0 while there is no area. Code that divides by it
// first checks that it is at least 0.1.
double CScrollerBar::length() const
{
    const CViewArea* a = area();
    return a ? (mIsVertical ? a->totalRect().height : a->totalRect().width) : 0.0;
}

CTextString CScrollerBar::offsetName() const
{
    return CTextString(mIsVertical ? "offset-y" : "offset-x");
}

CTextString CScrollerBar::ratioName() const
{
    return CTextString(mIsVertical ? "ratio-y" : "ratio-x");
}

CError* CScrollerBar::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    mOffsetSlot = registerUIParam(CTextString(".ui-param-offset"), false);
    mRatioSlot = registerUIParam(CTextString(".ui-param-ratio"), false);
    mIsVertical = getAttrBool(CTextString("is-vertical"));
    mIsResizeable = getAttrBool(CTextString("is-resizeable"));
    mIsShowRealRange = getAttrBool(CTextString("is-show-real-range"));
    mIsSnapshotsEnabled = getAttrBool(CTextString("is-snapshots-enabled"));
    mHoldTime = finiteAttr(*this, "scroll-hold-time", 0.0);
    mFastFps = finiteAttr(*this, "scroll-fast-fps", 0.0);
    mFrameSize = finiteAttr(*this, "scroll-frame-size", 0.0);
    mStepSize = finiteAttr(*this, "scroll-step-size", 0.0);
    mScreensPerSecond = finiteAttr(*this, "scroll-screens-per-second", 0.0);
    mInitTime = getTime();
    // A clip area's place in mLayers equals the index of the image drawn in it: 0 the stretch
    // between the caps, 1 the end cap, 2 the start cap, 3 the end edge, 4 the start edge.
    for (std::int32_t& layer : mLayers)
        layer = render().addClipArea();
    if (mIsShowRealRange)
        mRealRangeLayer = render().addClipArea();
    // A resizeable bar is shown from the start. Otherwise setRatio decides about this state,
    // depending on whether there is anything to scroll.
    if (mIsResizeable)
        if (CError* error = setStates(CTextString("shown"), true))
            return located(error, __LINE__);
    // The parent names the scrolled view relative to itself ("^" for its
    // own parent).
    CTextString path;
    if (CObject* parent = getParent()) {
        const CTextString name = parent->getAttrText(CTextString("scrolled-view"));
        if (!name.empty())
            path = parent->resolveFullName(name);
    }
    mScrolledView.init(this, path, CTextString("scrolled-view-changed"), nullptr, CTextString());
    // The view's report becomes this bar's own event, which leads to syncFromView unless a part is
    // being dragged.
    mScrolledView.listenTargetEvent(CTextString("update-scroller"), CTextString("update-scroller"));
    return nullptr;
}

CError* CScrollerBar::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    mScrollTimer.init(this, CTextString(), CTextString(), nullptr, CTextString("scroll-timer"));
    mScrollTimer.isRequired = true;
    // Ticks are listened to all the time; onScrollTimer ignores them unless mIsScrolling is set.
    mScrollTimer.listenTargetEvent(CTextString("tick"), CTextString("scroll-timer"));
    return nullptr;
}

CError* CScrollerBar::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__);
    layout();
    return nullptr;
}

// Only the first value is replaced. The others are read and written back unchanged, and a missing
// parameter is passed over.
void CScrollerBar::writeParam(std::int32_t slot, double value)
{
    if (CUIParam* p = getUIParam(slot)) {
        CUIParam::Values v = p->getNormalizedValues(0);
        v.v[0] = value;
        p->setNormalizedValues(0, v);
    }
}

// Limits the offset to 0 .. 1 - mRatio and stops early when there is no view or no change. With
// notify the result is written out; with follow the drawn thumb moves along. setRatio passes
// follow as false because it places the thumb itself.
CError* CScrollerBar::setOffset(double value, bool notify, bool follow)
{
    CView* view = mScrolledView.resolve();
    if (!view)
        return nullptr;
    value = std::max(0.0, std::min(value, 1.0 - mRatio));
    if (!std::isfinite(value) || same(value, mOffset))
        return nullptr;
    const double delta = value - mOffset;
    mOffset = value;
    if (follow) {
        double s = mDisplayStart + delta;
        // Take ratio 0.02, drawn length 0.1, offset 0.54 and drawn start 0.48. Moving the offset
        // to 0.66 puts the start at 0.48 + 0.12 - 0.06 = 0.54. The range now ends at 0.68, past
        // the thumb's end at 0.64, so the start becomes 0.58.
        if (mRatio < mDisplayLength) {
            // A thumb drawn longer than the range moves at half speed until
            // the range reaches its edge.
            s -= delta / 2;
            if (delta < 0 && mOffset < s)
                s = mOffset;
            if (delta > 0 && mOffset + mRatio > s + mDisplayLength)
                s = mOffset + mRatio - mDisplayLength;
        }
        // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
        mDisplayStart = std::clamp(s, 0.0, std::max(0.0, 1.0 - mDisplayLength));
    }
    if (notify) {
        // mOffset already holds the new value here, so a report of the same offset coming back
        // during the write finds nothing to change.
        if (CError* error = view->setAttrDouble(offsetName(), mOffset))
            return located(error, __LINE__);
        writeParam(mOffsetSlot, mOffset);
    }
    layout();
    invalidate();
    view->invalidate();
    return nullptr;
}

// The mode says what stays in place: -1 the start of the range (end edge dragged), 1 its end
// (start edge dragged), anything else its centre. Nothing happens without a view or on a bar
// shorter than 0.1 pixel.
CError* CScrollerBar::setRatio(double value, std::int32_t mode, bool notify)
{
    CView* view = mScrolledView.resolve();
    const double L = length();
    if (!view || L < 0.1)
        return nullptr;
    // The lower limit belongs to the scrolled view. Holding it within 0 .. 1 keeps the bounds of
    // the next clamp in order.
    const double minimum = std::clamp(finiteAttr(*view, mIsVertical ? "min-ratio-y" : "min-ratio-x", 0.0), 0.0, 1.0);
    double r = std::clamp(value, minimum, 1.0);
    if (!std::isfinite(r) || same(r, mRatio))
        return nullptr;
    const double old = mRatio, oldOffset = mOffset;
    const double oldStart = mDisplayStart, oldLength = mDisplayLength;
    // The least drawn length as a fraction of the bar. On a bar shorter than kMinThumb it is 1,
    // and the thumb fills the bar.
    const double m = std::min(L, kMinThumb) / L;
    if (mode == -1) {
        // The end cannot pass 1: at offset 0.7 a requested ratio of 0.5 becomes 0.3.
        r = std::min(r, 1.0 - mOffset);
        mRatio = r;
        if (r > m) {
            mDisplayStart = mOffset;
            mDisplayLength = r;
        } else {
            // While the range is smaller than the least thumb, shrinking leaves the thumb where it
            // is. Growing pushes it forward only as far as needed for its end to reach the range's
            // end.
            mDisplayLength = m;
            if (mRatio > old)
                mDisplayStart = std::max(mDisplayStart, mOffset + r - m);
        }
    } else if (mode == 1) {
        // With offset 0.2 and ratio 0.3, a request for 0.6 gives t = -0.1. The offset becomes 0
        // and the ratio 0.3 + 0.2 = 0.5, so the range still ends at 0.5.
        const double t = mOffset - (r - old);
        const double newOffset = std::max(t, 0.0);
        // The thumb cannot grow past the start.
        mRatio = t < 0 ? old + mOffset : r;
        if (mRatio > m) {
            mDisplayStart = std::clamp(newOffset, 0.0, std::max(0.0, 1.0 - mRatio));
            mDisplayLength = mRatio;
        } else {
            // At the least length the thumb normally keeps its old end. Only a growing range whose
            // old thumb overhangs it on the far side pulls the thumb back to the old offset.
            mDisplayLength = m;
            if (mRatio > old && oldStart > oldOffset && oldStart + oldLength > oldOffset + mRatio)
                mDisplayStart = oldOffset;
            else
                mDisplayStart = oldStart + oldLength - m;
        }
        // mRatio has to be set before this call, because setOffset limits the offset with it.
        if (CError* error = setOffset(newOffset, notify, false))
            return located(error, __LINE__);
    } else {
        mRatio = r;
        // Growing from 0.2 to 0.4 at offset 0.5 moves the offset to 0.4, and the centre stays at
        // 0.6. At offset 0.7, above 1.01 - 0.4, the range is put against the end instead, at 0.6.
        const double newOffset = mOffset > 1.01 - r ? 1.0 - r : mOffset - (r - old) / 2;
        if (CError* error = setOffset(newOffset, notify, false))
            return located(error, __LINE__);
        // The thumb is placed after setOffset because it needs the limited offset. A thumb longer
        // than the range is centred on it and then kept inside the bar.
        if (m > mRatio) {
            mDisplayStart = std::clamp(mOffset + (mRatio - m) / 2, 0.0, std::max(0.0, 1.0 - m));
            mDisplayLength = m;
        } else {
            mDisplayStart = mOffset;
            mDisplayLength = mRatio;
        }
    }
    if (notify) {
        if (CError* error = view->setAttrDouble(ratioName(), mRatio))
            return located(error, __LINE__);
        writeParam(mRatioSlot, mRatio);
    }
    if (!mIsResizeable) {
        // Shortly after the bar appeared the state changes at once.
        const bool immediate = getTime() - mInitTime < 1.0;
        // At ratio 1 the whole view is visible, so the bar gives up its shown state.
        CError* error = same(mRatio, 1.0) ? unsetStates(CTextString("shown"), immediate)
                                          : setStates(CTextString("shown"), immediate);
        if (error)
            return located(error, __LINE__);
    }
    layout();
    invalidate();
    view->invalidate();
    return nullptr;
}

void CScrollerBar::layout()
{
    const CViewArea* a = area();
    if (!a)
        return;
    const double L = length();
    const double thick = mIsVertical ? a->totalRect().width : a->totalRect().height;
    const auto along = [this](std::int32_t index) {
        double w = 0, h = 0;
        render().getImageSize(index, true, true, w, h);
        return mIsVertical ? h : w;
    };
    // Image lengths along the axis. The edge images count as 0 on a bar that is not resizeable,
    // which makes their hit rectangles empty.
    const double e = along(2), h = along(1);
    const double f = mIsResizeable ? along(4) : 0.0, g = mIsResizeable ? along(3) : 0.0;
    const auto rect = [this, thick](double start, double size) {
        return mIsVertical ? CRealRect{0, start, thick, size} : CRealRect{start, 0, size, thick};
    };
    if (mIsShowRealRange && mRealRangeLayer >= 0) {
        const CRealRect r = mIsVertical ? CRealRect{0.4 * thick, mOffset * L, 0.2 * thick, mRatio * L}
                                        : CRealRect{mOffset * L, 0.4 * thick, mRatio * L, 0.2 * thick};
        render().setClipAreaRect(mRealRangeLayer, r);
    }
    const double b = mDisplayStart * L, c = mDisplayLength * L;
    // Both caps snap to whole pixels and the middle fills what lies between. A thumb at 10.4, 50
    // long, with caps of 6 has its caps at 10 and 54 and the middle from 16, 38 long. Overlapping
    // caps give a middle of 0.
    const double startCap = pixel(b), endCap = pixel(b + c - h);
    render().setClipAreaRect(mLayers[2], rect(startCap, e));
    render().setClipAreaRect(mLayers[1], rect(endCap, h));
    render().setClipAreaRect(mLayers[0], rect(startCap + e, std::max(0.0, roundHalfAway(endCap - (startCap + e)))));
    render().setClipAreaRect(mLayers[4], rect(b, f));
    render().setClipAreaRect(mLayers[3], rect(b + c - g, g));
    // The hit parts use the unrounded position and divide the thumb from start to end. On a thumb
    // shorter than its two edges the middle is empty.
    mParts[kStartEdge] = rect(b, f);
    mParts[kMiddle] = rect(b + f, std::max(0.0, c - f - g));
    mParts[kEndEdge] = rect(b + c - g, g);
    for (std::int32_t i = 0; i < 5; ++i) {
        mImageX[i] = std::int32_t(a->totalRect().x);
        mImageY[i] = std::int32_t(a->totalRect().y);
        render().getAlignedImageCoords(i, true, mIsVertical ? 0 : -1, mIsVertical ? -1 : 0, mLayers[i], mImageX[i],
                                       mImageY[i]);
    }
}

// The far sides are exclusive, so a point on the border of two adjoining parts belongs to one of
// them. An empty part is never hit.
bool CScrollerBar::onPart(std::int32_t index, double x, double y) const
{
    const CRealRect& r = mParts[index];
    return r.width > 0 && r.height > 0 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Grabs the first part under the pointer; with pan it is the middle wherever the pointer is. A
// left press beside the thumb starts scrolling by pages if the caller allows it.
void CScrollerBar::beginPress(double x, double y, bool right, bool pan, bool allowPageScroll)
{
    const double L = length();
    for (std::int32_t p : {kMiddle, kEndEdge, kStartEdge}) {
        const bool hit = pan ? p == kMiddle : onPart(p, x, y);
        if (!hit)
            continue;
        // A part already being dragged keeps its running drag when another press arrives.
        if (p != mDragged) {
            mDragged = p;
            // A plain left drag of a thumb at its true length needs no wrapping. One drawn longer
            // than its range moves more slowly than the pointer and can need more travel than the
            // bar has.
            mIsWrapAllowed = !mIsPopupDrag && (right || pan || p != kMiddle || mDisplayLength > mRatio);
            logAndDiscardError(mDrag.start(this, nullptr, mIsVertical, false, false));
            // The limits are pixels from the press. At offset 0.25, ratio 0.5 and length 200 the
            // drag may go from -50 to +50.
            if (!mIsResizeable)
                mDrag.setLimits(-mOffset * L, (1.0 - mRatio - mOffset) * L);
        }
        return;
    }
    if (allowPageScroll && !right && L >= 0.1) {
        const double pos = mIsVertical ? y : x;
        const double start = mIsVertical ? mParts[kMiddle].y : mParts[kMiddle].x;
        logAndDiscardError(startScroll(pos < start ? -1 : 1, true, pos / L));
    }
}

// Makes the first step at once and leaves the rest to onScrollTimer after the hold time. Step
// sizes are multiples of mRatio, so they scale with the visible part. A negative target means
// scrolling without a point to stop at.
CError* CScrollerBar::startScroll(std::int32_t direction, bool page, double target)
{
    CObject* timer = mScrollTimer.resolve();
    if (!timer)
        return nullptr;
    double first = 0, per = 0;
    if (page) {
        first = per = mFrameSize;
        mRepeatRate = mFastFps;
    } else {
        // The timer's interval: whole milliseconds of its rate.
        const double fps = timer->getAttrDouble(CTextString("fps"));
        // 60 fps gives 17 ms. At 2 screens per second and ratio 0.25, each tick then moves 0.017 *
        // 2 * 0.25 = 0.0085.
        const double interval = fps > 0 ? roundHalfAway(1000.0 / fps) / 1000.0 : finiteAttr(*timer, "interval", 0.0);
        first = mStepSize;
        per = interval * mScreensPerSecond;
        // The wait becomes about 0.1 ms, so in practice each tick makes a step.
        mRepeatRate = 9999.0;
    }
    if (CError* error = setOffset(mOffset + direction * first * mRatio, true, true))
        return located(error, __LINE__);
    mStep = direction * per * mRatio;
    mTarget = target;
    mIsScrolling = true;
    mNextStepTime = getTime() + mHoldTime;
    return nullptr;
}

CError* CScrollerBar::onScrollTimer()
{
    const double now = getTime();
    if (!mIsScrolling || now < mNextStepTime)
        return nullptr;
    // Reaching the target only pauses. mIsScrolling stays set, so moving the held mouse gives a
    // new target and scrolling goes on.
    if (mTarget >= 0 && mTarget >= mOffset && mTarget <= mOffset + mRatio)
        return nullptr;
    if (CError* error = setOffset(mOffset + mStep, true, true))
        return located(error, __LINE__);
    // A rate of 0 would never step again; treat it as every tick.
    mNextStepTime = now + (mRepeatRate > 0 ? 1.0 / mRepeatRate : 0.0);
    return nullptr;
}

CError* CScrollerBar::syncFromView()
{
    CView* view = mScrolledView.resolve();
    if (!view)
        return nullptr;
    const double off = finiteAttr(*view, mIsVertical ? "offset-y" : "offset-x", 0.0);
    const double rat = finiteAttr(*view, mIsVertical ? "ratio-y" : "ratio-x", 1.0);
    // This first offset is still limited by the old ratio, and setRatio shifts it again, hence the
    // second call below. From offset 0 and ratio 0.5, a reported 0.7 and 0.2 give 0.5, then 0.65,
    // and at last 0.7.
    if (CError* error = setOffset(off, false, true))
        return located(error, __LINE__);
    if (CError* error = setRatio(rat, 0, false))
        return located(error, __LINE__);
    if (CError* error = setOffset(off, false, true))
        return located(error, __LINE__);
    // The setters return early when nothing changed, so the layout is brought up to date here in
    // any case.
    layout();
    return nullptr;
}

CError* CScrollerBar::switchSnapshot()
{
    CView* view = mScrolledView.resolve();
    if (!mIsSnapshotsEnabled || !view)
        return nullptr;
    // The current position goes into the active slot before the index flips between 0 and 1, so
    // switching twice returns to where the user was.
    mSnapshots[mSnapshotIndex][0] = finiteAttr(*view, mIsVertical ? "offset-y" : "offset-x", 0.0);
    mSnapshots[mSnapshotIndex][1] = finiteAttr(*view, mIsVertical ? "ratio-y" : "ratio-x", 1.0);
    mSnapshotIndex ^= 1u;
    const double off = mSnapshots[mSnapshotIndex][0], rat = mSnapshots[mSnapshotIndex][1];
    if (CError* error = view->setAttrDouble(offsetName(), off))
        return located(error, __LINE__);
    if (CError* error = view->setAttrDouble(ratioName(), rat))
        return located(error, __LINE__);
    view->invalidate();
    // The parameters are written directly, because syncFromView below does not notify.
    writeParam(mOffsetSlot, off);
    writeParam(mRatioSlot, rat);
    mHovered = -1;
    // The view reports its new position back; read it now as well.
    if (CError* error = syncFromView())
        return located(error, __LINE__);
    invalidate();
    return nullptr;
}

CError* CScrollerBar::onChangeRatioBy(CAttrMap& args)
{
    if (!mIsResizeable)
        return nullptr;
    return setRatio(mRatio + getMapFiniteReal(args, "delta"), 0, true);
}

CError* CScrollerBar::onScrollStart(CAttrMap& args)
{
    // Only the sign of delta counts, and 0 means towards the start.
    return startScroll(getMapFiniteReal(args, "delta") > 0 ? 1 : -1, false, -1.0);
}

CError* CScrollerBar::onScrollStop()
{
    mIsScrolling = false;
    return nullptr;
}

CError* CScrollerBar::onScrolledViewChanged()
{
    CView* view = mScrolledView.resolve();
    CUIParam* off = getUIParam(mOffsetSlot);
    CUIParam* rat = getUIParam(mRatioSlot);
    // Once the view and both parameters exist, this takes the same path as a parameter change, so
    // the parameters' values are offered to the view.
    if (view && off && rat) {
        Change change;
        if (CError* error = onUIParamChange(change))
            return located(error, __LINE__);
    }
    invalidate();
    return nullptr;
}

CError* CScrollerBar::onSwitchSnapshot()
{
    return switchSnapshot();
}

CError* CScrollerBar::onUpdateScroller()
{
    // During a drag the bar is the source of the position, and a report from the view must not
    // move the thumb under the pointer.
    return mDragged < 0 ? syncFromView() : nullptr;
}

// Carries the parameters' values into the view and then reads the view back, so the bar shows what
// the view accepted. A change with a positive count is ignored.
CError* CScrollerBar::onUIParamChange(const Change& change)
{
    if (change.count > 0)
        return nullptr;
    CView* view = mScrolledView.resolve();
    if (!view)
        return nullptr;
    if (CUIParam* rat = getUIParam(mRatioSlot))
        if (CError* error = view->setAttrDouble(ratioName(), rat->getNormalizedValues(0).v[0]))
            return located(error, __LINE__);
    if (CUIParam* off = getUIParam(mOffsetSlot))
        if (CError* error = view->setAttrDouble(offsetName(), off->getNormalizedValues(0).v[0]))
            return located(error, __LINE__);
    return syncFromView();
}

void CScrollerBar::putCursorOn(std::int32_t p)
{
    const CRealRect& r = mParts[p];
    moveMouseCursorTo(r.x + r.width * 0.5, r.y + r.height * 0.5);
}

CError* CScrollerBar::onMousePress(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-press")))
        return located(error, __LINE__);
    // A drag taken over from a popup ends before the real press is handled. Without clearing
    // mDragged, beginPress would take the same part as already held and keep the old drag.
    if (mIsPopupDrag) {
        mIsPopupDrag = false;
        mDragged = -1;
        mDrag.stop();
    }
    mIsPressed = true;
    if (!mScrolledView.resolve())
        return nullptr;
    const bool pan = getMapBoolean(args, "is-pan");
    if (getMapBoolean(args, "is-double-click") && !pan && mIsSnapshotsEnabled)
        return switchSnapshot();
    beginPress(getMapFiniteReal(args, "x"), getMapFiniteReal(args, "y"), false, pan, true);
    if (pan)
        mHovered = kMiddle;
    return nullptr;
}

CError* CScrollerBar::onMousePressR(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-press-r")))
        return located(error, __LINE__);
    const bool pan = getMapBoolean(args, "is-pan");
    beginPress(getMapFiniteReal(args, "x"), getMapFiniteReal(args, "y"), true, pan, true);
    if (pan)
        mHovered = kMiddle;
    return nullptr;
}

CError* CScrollerBar::onMouseMove(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-move")))
        return located(error, __LINE__);
    const double L = length();
    if (L < 0.1)
        return nullptr;
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    const bool pan = getMapBoolean(args, "is-pan");
    auto* button = args.find(CTextString("button"));
    const bool right = button && button->value.getText() == "R";
    // In a popup window the left button may already be down when the pointer arrives, with no
    // press seen here. The drag then starts from the move, without page scrolling.
    if (rootCView() && rootCView()->getAttrBool(CTextString("is-popup-window")) && getMapBoolean(args, "is-button-l") &&
        !mIsPressed) {
        mIsPopupDrag = true;
        beginPress(x, y, false, pan, false);
    }
    const std::int32_t before = mHovered;
    bool under = false;
    // With nothing dragged the loop looks for the first part under the pointer; otherwise it
    // applies the movement to the dragged part alone.
    for (std::int32_t p : {kMiddle, kEndEdge, kStartEdge}) {
        if (mDragged < 0) {
            if (!pan && onPart(p, x, y) && !under) {
                mHovered = p;
                under = true;
            }
            continue;
        }
        if (p != mDragged)
            continue;
        mDrag.update(getMapBoolean(args, "is-shift"), false);
        const double pos = mIsVertical ? y : x;
        // While panning, each tenth move asks for wrapping; otherwise it is asked for once the
        // pointer has left the bar lengthwise.
        if (mIsWrapAllowed && (pan ? ++mPanMoves % 10 == 0 : (pos < 0 || pos > L)))
            mDrag.enableMouseWrap();
        const CDragInfo::Item& item = mDrag.item(0);
        // Pixels become a fraction of the bar: 10 pixels at scale 1 on a length of 200 give 0.05.
        // The start edge subtracts this, since pulling it back makes the range larger. In a right
        // drag on a vertical bar, moving up enlarges it.
        double w = (mIsVertical ? item.deltaY : item.deltaX) * mDrag.valueScale / L;
        CError* error = nullptr;
        if (p == kEndEdge)
            error = setRatio(mRatio + w, -1, true);
        else if (p == kStartEdge)
            error = setRatio(mRatio - w, 1, true);
        else if (mIsResizeable && right)
            error = setRatio(mRatio + (mIsVertical ? -w : w), 0, true);
        else
            error = setOffset(mOffset + w, true, true);
        if (error)
            return located(error, __LINE__);
    }
    if (mDragged < 0 && !under)
        mHovered = -1;
    // Held scrolling follows the pointer: it can turn round, and its target moves along.
    if (mIsScrolling) {
        const double pos = mIsVertical ? y : x;
        const double start = mIsVertical ? mParts[kMiddle].y : mParts[kMiddle].x;
        mStep = pos < start ? -std::fabs(mStep) : std::fabs(mStep);
        mTarget = pos / L;
    }
    if (mHovered != before)
        invalidate();
    return nullptr;
}

CError* CScrollerBar::onMouseRelease(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-release")))
        return located(error, __LINE__);
    mIsPressed = false;
    const CInputState* mouse = getMouseState();
    // A cursor hidden by the drag reappears on the part that was held, so this must come before
    // mDragged is cleared.
    if (mouse && mouse->cursorHidden && mDragged >= 0)
        putCursorOn(mDragged);
    mDragged = -1;
    if (getMapBoolean(args, "is-pan"))
        mHovered = -1;
    mDrag.stop();
    mIsScrolling = false;
    invalidate();
    return nullptr;
}

CError* CScrollerBar::onMouseReleaseR(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-release-r")))
        return located(error, __LINE__);
    if (mDragged >= 0) {
        // A pan has no pointer on the thumb to restore, so only the highlight goes.
        if (getMapBoolean(args, "is-pan"))
            mHovered = -1;
        else
            putCursorOn(mDragged);
        mDragged = -1;
        mDrag.stop();
    }
    return nullptr;
}

CError* CScrollerBar::onMouseCancel()
{
    mIsPressed = false;
    mDragged = -1;
    mDrag.stop();
    mIsScrolling = false;
    invalidate();
    return nullptr;
}

CError* CScrollerBar::onMouseExit()
{
    mHovered = -1;
    // Only a drag taken over in a popup ends when the pointer leaves; an ordinary one lasts until
    // release or cancel.
    if (mIsPopupDrag) {
        mIsPopupDrag = false;
        mDragged = -1;
        mDrag.stop();
    }
    invalidate();
    return nullptr;
}

CError* CScrollerBar::onMouseWheel(CAttrMap& args)
{
    if (mDragged >= 0)
        return nullptr;
    // The thumb is about to move under a resting pointer, so the highlight is dropped and
    // onMouseMove at the end finds it afresh. A positive delta enlarges the range of a resizeable
    // bar and moves others towards the start.
    mHovered = -1;
    const double delta = getMapFiniteReal(args, "delta");
    CError* error =
        mIsResizeable ? setRatio(mRatio + 0.1 * delta, 0, true) : setOffset(mOffset - 0.1 * delta, true, true);
    if (error)
        return located(error, __LINE__);
    return onMouseMove(args);
}

const char* CScrollerBar::imageState(std::int32_t index) const
{
    if (index <= 2)
        return mHovered == kMiddle ? "Hilite" : "";
    // The edges light up one at a time, and only where they can be dragged.
    if (!mIsResizeable)
        return "";
    if (index == 3)
        return mHovered == kEndEdge ? "Hover" : "";
    return mHovered == kStartEdge ? "Hover" : "";
}

// Works out the colours ahead of drawing, because drawContent is const and only reads mColors.
bool CScrollerBar::prepareDraw()
{
    CViewColorTable* table = colorTable();
    // The hovered part's images take the state's row of the view's colour;
    // the view's own row is selected again afterwards.
    const CTextString viewRow = table ? table->rowName(std::uint32_t(table->selectedRow())) : CTextString();
    for (std::int32_t i = 0; i < 5; ++i) {
        if (table)
            table->selectRow(CTextString(imageState(i)));
        render().prepareImageColors(i, true, mColors[i]);
    }
    if (table)
        table->selectRow(viewRow);
    return true;
}

void CScrollerBar::drawContent(CSectorDrawContext& context) const
{
    const bool tileH = !mIsVertical, tileV = mIsVertical;
    // Only the middle image is repeated, along the scroll axis. The caps, edges and range line
    // follow, so that they lie on top of it.
    render().drawLayers(context, 0, true, mColors[0], mImageX[0], mImageY[0], mLayers[0], 1.0, tileH, tileV, false);
    for (std::int32_t i : {1, 2})
        render().drawLayers(context, i, true, mColors[i], mImageX[i], mImageY[i], mLayers[i], 1.0, false, false, false);
    if (mIsResizeable)
        for (std::int32_t i : {3, 4})
            render().drawLayers(context, i, true, mColors[i], mImageX[i], mImageY[i], mLayers[i], 1.0, false, false,
                                false);
    // The true range, a line across the middle fifth of the thumb in the
    // bar's colour at half its tone, so that it shows on the thumb.
    if (mIsShowRealRange && mRealRangeLayer >= 0)
        if (const CColor* color = render().slotColorFor(context, 0))
            render().fillClipArea(context, mRealRangeLayer, *color, kRealRangeTone);
}

} // namespace nrv
