#pragma once
// Where the window sends pointer input, decided by the views' input flags:
// a press goes up from click-through views to the first that is not; moves
// and wheel events go up from decorative views; while a view intercepts
// (after a press on a view with "is-intercepting", until the release),
// presses and moves go to it unless it allows its children and the pointer
// is over itself or one of them; the hover follows the pointer during an
// interception only with "is-intercepting-hover-other".
//
// The window layer finds the view under the pointer and keeps the
// intercepting view; these rules are the views' part. UI thread only.
#include <cstdint>

namespace nrv {

class CViewBaseCtlEvents;

class CViewPointerRoute {
public:
    /// The receiver of a press; null when every view up the chain is
    /// click-through (no view, no press).
    static CViewBaseCtlEvents* pressReceiver(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting);
    /// The receiver of a move.
    static CViewBaseCtlEvents* moveReceiver(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting);
    /// The receiver of a wheel event (never intercepted).
    static CViewBaseCtlEvents* wheelReceiver(CViewBaseCtlEvents* underPointer);
    /// The view the hover tracking should make the hovered one.
    static CViewBaseCtlEvents* hoverTarget(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting);
    /// A press delivered to the receiver starts an interception.
    static bool startsInterception(const CViewBaseCtlEvents* receiver);

private:
    /// The view under the pointer when the interception lets it through.
    static bool passesInterception(CViewBaseCtlEvents* underPointer, CViewBaseCtlEvents* intercepting);
    static CViewBaseCtlEvents* nonDecorative(CViewBaseCtlEvents* view);
};

} // namespace nrv
