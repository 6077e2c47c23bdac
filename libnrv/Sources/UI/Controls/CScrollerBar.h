#pragma once
// "ui:scroller-bar": the scroll bar of a scrollable view (its parent's
// "scrolled-view" names it). Its state is two fractions of the content, the
// offset (0 .. 1 - ratio) and the ratio (the visible share), written to the
// view's "offset-x"/"ratio-x" ("-y" when vertical) and mirrored into the
// optional UI parameters ".ui-param-offset" and ".ui-param-ratio". The
// thumb is dragged (through a drag record bounded to the travel), the track
// pages towards the pointer (first step at once, then after
// "scroll-hold-time" at "scroll-fast-fps" until the thumb covers the
// pointer), "scroll-start"/"scroll-stop" run the arrows' continuous scroll,
// the wheel moves a tenth of the content per unit, and with snapshots a
// double click switches between two stored positions. A resizeable bar
// changes the ratio from its edges, by right drag and by wheel. A thumb
// shorter than 40 pixels is drawn 40 long and keeps the true range inside.
// The hovered part is drawn in a colour state of the view's colour (see
// imageState); with "is-show-real-range" a line across the thumb's middle
// fifth shows the true range in the view's colour at half its tone.
//
// Repeated steps run from the ticks of "scroll-timer"; times are the window
// clock. Without a scrolled view presses do nothing; a bar shorter than 0.1
// pixel ignores moves and value changes. UI thread, but for prepareDraw
// and drawContent.
#include "Core/CTarget.h"
#include "UI/Views/CDragInfo.h"
#include "UI/ViewArea/CRealRect.h"
#include "UI/Views/CView.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <cstdint>

namespace nrv {

class CScrollerBar : public CView, public CUIParamUpdateHandler {
public:
    using CView::operator new;
    using CView::operator delete;

    /// Parts of the thumb.
    static constexpr std::int32_t kMiddle = 0, kEndEdge = 1, kStartEdge = 2;
    /// The smallest drawn thumb, pixels.
    static constexpr double kMinThumb = 40.0;
    /// The tone of the view's colour the true range is drawn in.
    static constexpr std::int32_t kRealRangeTone = 128;

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

    CError* init() override;
    CError* initChilds() override;
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;

    /// Clamped to 0 .. 1 - ratio; follow moves the drawn thumb with it (at
    /// half speed while it is drawn longer than the ratio); notify writes
    /// the view and the offset parameter.
    CError* setOffset(double value, bool notify, bool follow);
    /// mode -1: the end edge moves; 1: the start edge; 0: about the centre.
    CError* setRatio(double value, std::int32_t mode, bool notify);
    /// Places the thumb's layers and parts from the drawn range.
    void layout();
    /// The first step at once, then repeated from the timer (target: a
    /// fraction of the bar, -1 for none).
    CError* startScroll(std::int32_t direction, bool page, double target);
    CError* syncFromView();
    CError* switchSnapshot();

    static constexpr int kScrollerBarHandlersLine = __LINE__;
    virtual CError* onChangeRatioBy(CAttrMap& args);
    virtual CError* onScrollStart(CAttrMap& args);
    virtual CError* onScrollStop();
    virtual CError* onScrollTimer();
    virtual CError* onScrolledViewChanged();
    virtual CError* onSwitchSnapshot();
    virtual CError* onUpdateScroller();

    /// A cancelled press ends the drag and the page scroll.
    CError* onMouseCancel() override;
    CError* onMouseExit() override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMousePressR(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    CError* onMouseReleaseR(CAttrMap& args) override;
    CError* onMouseWheel(CAttrMap& args) override;

    CError* onUIParamChange(const Change& change) override;

    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;

    double offset() const { return mOffset; }
    double ratio() const { return mRatio; }
    double displayStart() const { return mDisplayStart; }
    double displayLength() const { return mDisplayLength; }
    bool isScrolling() const { return mIsScrolling; }
    std::int32_t hoveredPart() const { return mHovered; }
    /// The colour state an image index draws in: "Hilite" for the thumb's
    /// middle and caps (0 to 2) while the middle is hovered, "Hover" for an
    /// edge of a resizeable bar (3 end, 4 start) while that edge is; else
    /// none.
    const char* imageState(std::int32_t index) const;
    std::int32_t draggedPart() const { return mDragged; }
    /// A part's rectangle in the bar's pixels.
    const CRealRect& part(std::int32_t index) const { return mParts[index]; }
    CDragInfo& drag() { return mDrag; }

private:
    CError* located(CError* error, int line) const;
    double length() const;
    CTextString offsetName() const;
    CTextString ratioName() const;
    void beginPress(double x, double y, bool right, bool pan, bool allowPageScroll);
    bool onPart(std::int32_t index, double x, double y) const;
    void writeParam(std::int32_t slot, double value);
    void putCursorOn(std::int32_t part);

    std::int32_t mLayers[5] = {0, 0, 0, 0, 0};
    double mRepeatRate = 0.0, mStep = 0.0, mTarget = -1.0, mNextStepTime = 0.0;
    std::int32_t mImageX[5] = {0, 0, 0, 0, 0}, mImageY[5] = {0, 0, 0, 0, 0};
    std::uint32_t mSnapshotIndex = 0;
    CViewRender::CPreparedColors mColors[5];
    std::int32_t mPanMoves = 0;
    std::int32_t mHovered = -1;
    CDragInfo mDrag;
    bool mIsScrolling = false;
    bool mIsWrapAllowed = false;
    bool mIsPopupDrag = false;
    bool mIsPressed = false;
    bool mIsResizeable = false;
    bool mIsShowRealRange = false;
    bool mIsSnapshotsEnabled = false;
    bool mIsVertical = false;
    std::int32_t mDragged = -1;
    CRealRect mParts[3];
    std::int32_t mRealRangeLayer = -1;
    CTarget<CView*> mScrolledView;
    double mFastFps = 0.0, mFrameSize = 0.0, mHoldTime = 0.0;
    double mOffset = 0.0, mRatio = 1.0;
    double mScreensPerSecond = 0.0, mStepSize = 0.0;
    CTarget<CObject*> mScrollTimer;
    double mSnapshots[2][2] = {{0.0, 1.0}, {0.0, 1.0}};
    double mInitTime = 0.0;
    std::int32_t mOffsetSlot = -1, mRatioSlot = -1;
    double mDisplayStart = 0.0, mDisplayLength = 1.0;
};

} // namespace nrv
