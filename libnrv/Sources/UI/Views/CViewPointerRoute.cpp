// The routing rules of pointer input over the view tree.
#include "UI/Views/CViewPointerRoute.h"

#include "UI/Views/CViewBaseCtlEvents.h"

namespace nrv {

namespace {

/// Views are nested a few dozen levels at most; a longer parent chain is a
/// broken tree and ends the walk.
constexpr int kMaxDepth = 4096;

// The cast gives null both at the root and for a parent that is not a CViewBaseCtlEvents, so each
// walk below ends there.
CViewBaseCtlEvents* parentOf(const CViewBaseCtlEvents* view)
{
    return dynamic_cast<CViewBaseCtlEvents*>(view->parentView());
}

// A view counts as within itself, and a null view is within nothing.
bool isWithin(const CViewBaseCtlEvents* view, const CViewBaseCtlEvents* ancestor)
{
    int depth = 0;
    for (const CViewBaseCtlEvents* v = view; v && depth < kMaxDepth; v = parentOf(v), ++depth)
        if (v == ancestor)
            return true;
    return false;
}

} // namespace

bool CViewPointerRoute::passesInterception(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting)
{
    // With no interception everything passes. With one, a null view under the pointer does not
    // pass, so the event still goes to the intercepting view.
    return !intercepting ||
           (intercepting->isInterceptingAllowChilds() && underPointer && isWithin(underPointer, intercepting));
}

CViewBaseCtlEvents* CViewPointerRoute::nonDecorative(CViewBaseCtlEvents* view)
{
    int depth = 0;
    while (view && view->isDecorative() && depth++ < kMaxDepth)
        view = parentOf(view);
    // The view can still be decorative here only when the depth limit ended the walk. The answer
    // is then null, not a view that must not receive input.
    return view && view->isDecorative() ? nullptr : view;
}

CViewBaseCtlEvents* CViewPointerRoute::pressReceiver(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting)
{
    // The intercepting view is returned before the click-through walk, so its own click-through
    // flag does not matter while it holds the pointer.
    if (!passesInterception(underPointer, intercepting))
        return intercepting;
    CViewBaseCtlEvents* view = underPointer;
    int depth = 0;
    while (view && view->isClickThrough() && depth++ < kMaxDepth)
        view = parentOf(view);
    return view && view->isClickThrough() ? nullptr : view;
}

CViewBaseCtlEvents* CViewPointerRoute::moveReceiver(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting)
{
    return passesInterception(underPointer, intercepting) ? nonDecorative(underPointer) : intercepting;
}

CViewBaseCtlEvents* CViewPointerRoute::wheelReceiver(CViewBaseCtlEvents* underPointer)
{
    return nonDecorative(underPointer);
}

CViewBaseCtlEvents* CViewPointerRoute::hoverTarget(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting)
{
    // Unlike a press or a move, the hover ignores isInterceptingAllowChilds: without the
    // hover-other flag the intercepting view stays hovered even when the pointer is over one of
    // its children.
    if (intercepting && !intercepting->isInterceptingHoverOther())
        return intercepting;
    return nonDecorative(underPointer);
}

bool CViewPointerRoute::startsInterception(const CViewBaseCtlEvents* receiver)
{
    return receiver && receiver->isIntercepting();
}

} // namespace nrv
