#include "UI/Text/CTextViewAutoScroll.h"
#include "Core/CHandlerThunk.h"

#include "Core/CClassRecord.h"
#include "UI/ViewArea/CViewArea.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {

constexpr const char* kLocation = "libnrv/Sources/UI/CTextViewAutoScroll";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

CError* timerThunk(CObject* object)
{
    auto* view = dynamic_cast<CTextViewAutoScroll*>(object);
    return view ? locateHandlerError(view->onAutoScrollTimer(), "libnrv/Sources/UI/Text/CTextViewAutoScroll.h",
                                     CTextViewAutoScroll::kAutoScrollEventsLine + 1)
                : nullptr;
}

} // namespace

CObject* CTextViewAutoScroll::create()
{
    return new CTextViewAutoScroll();
}

void CTextViewAutoScroll::registerHandlers(CClassRecord& record)
{
    CTextView::registerHandlers(record);
    record.addEvent("auto-scroll-timer", &timerThunk);
}

CError* CTextViewAutoScroll::initChilds()
{
    if (CError* error = CTextView::initChilds())
        return located(error, __LINE__, this);
    if (CError* error = findObjectChecked(CTextString(".auto-scroll-arrow-left"), mArrowLeft))
        return located(error, __LINE__, this);
    if (CError* error = findObjectChecked(CTextString(".auto-scroll-arrow-right"), mArrowRight))
        return located(error, __LINE__, this);
    return nullptr;
}

CError* CTextViewAutoScroll::onMouseEnter()
{
    if (CError* error = CTextView::onMouseEnter())
        return located(error, __LINE__, this);
    if (mTimer)
        return nullptr;
    CAttrMap initAttrs;
    initAttrs.obtain(CTextString("fps"))->value.setText(CTextString("{*/^ update-fps}"));
    CObject* timer = nullptr;
    if (CError* error = createChild(timer, getAttrText(CTextString("timer-tag")), CTextString("auto-scroll-timer"),
                                    true, &initAttrs))
        return located(error, __LINE__, this);
    mTimer = timer;
    listenObject(mTimer->getFullName(), CTextString("tick"), CTextString("auto-scroll-timer"));
    return located(updateAutoScroll(), __LINE__, this);
}

CError* CTextViewAutoScroll::onMouseMove(CAttrMap& args)
{
    if (CError* error = CTextView::onMouseMove(args))
        return located(error, __LINE__, this);
    const double width = area() ? area()->totalRect().width : 0.0;
    auto* x = args.find(CTextString("x"));
    double v = 0;
    if (width > 1 && x && x->value.toReal(v))
        mTargetPosition = v / width;
    return nullptr;
}

CError* CTextViewAutoScroll::onMouseExit()
{
    if (CError* error = CTextView::onMouseExit())
        return located(error, __LINE__, this);
    mStopRequested = true;
    mTargetPosition = 0;
    return nullptr;
}

CError* CTextViewAutoScroll::onAutoScrollTimer()
{
    if (CError* error = updateAutoScroll())
        return located(error, __LINE__, this);
    if (mStopRequested && mScrollPosition < 0.001) {
        mStopRequested = false;
        if (mTimer) {
            unlistenObject(mTimer->getFullName(), CTextString("tick"));
            // Released through the event bridge: this runs inside its tick.
            releaseBridged(mTimer);
            mTimer = nullptr;
        }
    }
    return nullptr;
}

CError* CTextViewAutoScroll::showArrow(CView* arrow, bool show, bool& shown)
{
    if (show == shown || !arrow)
        return nullptr;
    shown = show;
    const CTextString state("show");
    return show ? arrow->setStates(state, false) : arrow->unsetStates(state, false);
}

CError* CTextViewAutoScroll::updateAutoScroll()
{
    mScrollPosition = mScrollPosition * 0.9 + mTargetPosition * 0.1;
    const double v = std::clamp(mScrollPosition * 1.6 - 0.3, 0.0, 1.0);
    const double before = mScrollX;
    mScrollX = -v * mOverflowWidth;
    if (std::fabs(mScrollX - before) > 0.1)
        invalidate();
    const bool left = mLeftArrowShown, right = mRightArrowShown;
    if (CError* error = showArrow(mArrowLeft, mScrollPosition > 0.3 && mOverflowWidth > 1, mLeftArrowShown))
        return located(error, __LINE__, this);
    if (CError* error = showArrow(mArrowRight, mScrollPosition < 0.7 && mOverflowWidth > 1, mRightArrowShown))
        return located(error, __LINE__, this);
    if (left != mLeftArrowShown || right != mRightArrowShown)
        updateTextClip();
    return nullptr;
}

CError* CTextViewAutoScroll::measureOverflow()
{
    if (!editor() || !area())
        return nullptr;
    double w = 0, h = 0;
    editor()->getTextSize(w, h);
    const double a = area()->totalRect().width;
    if (w < 1 || a < 1)
        return nullptr;
    if (w > a) {
        mOverflowWidth = w - a;
        return located(updateAutoScroll(), __LINE__, this);
    }
    mOverflowWidth = mScrollPosition = mTargetPosition = 0;
    if (std::fabs(mScrollX) > 0.4) {
        mScrollX = 0;
        invalidate();
    }
    const CTextString state("show");
    for (auto [arrow, shown] : {std::pair{mArrowLeft, &mLeftArrowShown}, std::pair{mArrowRight, &mRightArrowShown}})
        if (*shown && arrow) {
            *shown = false;
            if (CError* error = arrow->unsetStates(state, true))
                return located(error, __LINE__, this);
        }
    return nullptr;
}

void CTextViewAutoScroll::updateTextClip()
{
    if (mTextArea == render().totalAreaIndex())
        mTextArea = render().addClipArea();
    const CRealRect total = area() ? area()->totalRect() : CRealRect();
    CRealRect r{0, 0, total.width, total.height};
    if (mLeftArrowShown) {
        r.x = 11;
        r.width -= 11;
    }
    if (mRightArrowShown)
        r.width -= 12;
    render().setClipAreaRect(mTextArea, r);
    invalidate();
}

CError* CTextViewAutoScroll::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CTextView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__, this);
    if (CError* error = measureOverflow())
        return located(error, __LINE__, this);
    updateTextClip();
    return nullptr;
}

CError* CTextViewAutoScroll::updateCompactSize()
{
    if (CError* error = CTextView::updateCompactSize())
        return located(error, __LINE__, this);
    return located(measureOverflow(), __LINE__, this);
}

} // namespace nrv
