#pragma once
// The hovered views of a window: the view under the pointer and its
// ancestors, innermost first, kept by full name so that a view that has gone
// is simply not found. Moving the hover runs, in this order: "mouse-exit" on
// each view left (in chain order), "mouse-enter" on each view entered
// (innermost first; disabled views are not entered), "mouse-top-exit" on
// every ancestor of the new view, then "mouse-exit-top" on the old innermost
// view and "mouse-enter-top" on the new one when they differ. A move asked
// for while one runs (from inside those events) runs once at its end, with
// the latest view.
//
// The window's shared data holds one; UI thread only.
#include "Core/CError.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CObject;
class CView;

class CViewHoverChain {
public:
    /// Names resolve from the anchor (any object of the window's tree).
    explicit CViewHoverChain(const CObject& anchor) : mAnchor(anchor) {}

    /// Makes the view (null: none) the hovered one; the first failing event
    /// ends the move and is returned.
    CError* setHover(CView* view);
    /// The innermost hovered view, resolved; null when none or gone.
    CView* hoverView() const;
    const CTextStringArray& chain() const { return mChain; }

private:
    CView* resolve(const CTextString& name) const;
    CError* move(CView* view);

    const CObject& mAnchor;
    CTextStringArray mChain;
    bool mBusy = false;
    bool mPending = false;
    CTextString mPendingName;
};

} // namespace nrv
