#pragma once
// What a view needs of its window to open a popup while it keeps the key
// focus: a guard time before which the window ignores "focus-lost" (the
// popup's window taking the system focus for a moment). The window renderer
// implements it; a view reaches it as its window (findWindow) and does
// nothing when the window has none.

namespace nrv {

class CViewKeyFocusGuard {
public:
    virtual ~CViewKeyFocusGuard() = default;
    /// Seconds of the window's shared-data clock; 0 lifts the guard.
    virtual void setKeyFocusDeadline(double seconds) = 0;
};

} // namespace nrv
