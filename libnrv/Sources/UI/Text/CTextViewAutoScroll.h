#pragma once
// nrv::CTextViewAutoScroll ("ui:textview-auto-scroll"): a one-line text view
// whose text glides sideways while the mouse is over it, so the part under
// the mouse comes into sight; arrow views at its edges (".auto-scroll-arrow-
// left" and "-right", state "show") tell that text is hidden on their side.
// A timer child made from the run-time template "timer-tag" drives it while
// the mouse is inside and until the text is back at its start.
#include "UI/Text/CTextView.h"

namespace nrv {

class CTextViewAutoScroll : public CTextView {
public:
    static CObject* create();
    /// The text view's tables, then "auto-scroll-timer".
    static void registerHandlers(CClassRecord& record);

    /// The text view's, then the two arrow views (both must exist).
    CError* initChilds() override;
    CError* onMouseEnter() override;
    CError* onMouseExit() override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    CError* updateCompactSize() override;
    /// One smoothing step; the timer goes once stopped near the start.
    static constexpr int kAutoScrollEventsLine = __LINE__;
    virtual CError* onAutoScrollTimer();

    /// The overflow of the text over the area, and what follows from it.
    CError* measureOverflow();
    /// position = position × 0.9 + target × 0.1; the offset and the arrows.
    CError* updateAutoScroll();
    /// The text's own clip area, narrowed beside a shown arrow.
    void updateTextClip();

    double overflowWidth() const { return mOverflowWidth; }
    double scrollPosition() const { return mScrollPosition; }
    double targetPosition() const { return mTargetPosition; }
    double scrollX() const { return mScrollX; }
    bool leftArrowShown() const { return mLeftArrowShown; }
    bool rightArrowShown() const { return mRightArrowShown; }
    bool hasTimer() const { return mTimer != nullptr; }
    std::int32_t textArea() const { return mTextArea; }

private:
    CError* showArrow(CView* arrow, bool show, bool& shown);

    CView* mArrowLeft = nullptr;
    CView* mArrowRight = nullptr;
    bool mLeftArrowShown = false;
    bool mRightArrowShown = false;
    bool mStopRequested = false;
    double mOverflowWidth = 0.0;
    double mScrollPosition = 0.0;
    double mTargetPosition = 0.0;
    CObject* mTimer = nullptr;
};

} // namespace nrv
