#pragma once
// The window drag (tag "ui:window-drag"): a frame that moves the window it
// lives in while the left button, pressed on it, is held: the window's "x"
// and "y" follow the mouse from where they were at the press (screen
// pixels), and every release asks the window to keep within the screen
// ("constrain-window"). Whether it drags is the window's root view's
// "is-window-draggable", as read at the root's init; without it the press
// and release commands still run but the window never moves and the move
// commands do not run. The window is the object the root view's "window"
// names; without one a press starts no drag. The drag holds the window as
// a typed reference bound at init to the root view's "window" and resolved
// at every press, move and release, so a window made anew is followed.
//
// A confirmation window's root answers "confirmed" (its Yes): it runs the
// event its "confirm-event" names on the object "confirm-target" names
// from the window's opener (a path relative to the opening view, the
// opener itself when empty), so a question asked by a button reaches the
// object that button works on. Without a "confirm-event" it does nothing;
// a target that is not found is an error.
//
// UI thread only.
#include "UI/Views/CFrame.h"

namespace nrv {

class CWinDrag : public CFrame {
public:
    static CObject* create();
    /// The frame's tables plus "confirmed".
    static void registerHandlers(CClassRecord& record);

    /// The frame's init, then whether the window may be dragged.
    CError* init() override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    /// The opener's confirmed command, as above.
    static constexpr int kWinDragHandlersLine = __LINE__;
    virtual CError* onConfirmed();

    bool isEnabled() const { return mIsEnabled; }
    bool isDragging() const { return mIsDragging; }

private:
    /// The mouse in screen pixels from the window's input state; false
    /// without one.
    bool mouseOnScreen(double& x, double& y);

    double mMouseStart[2] = {0, 0};
    bool mIsEnabled = false;
    bool mIsDragging = false;
    double mWindowStart[2] = {0, 0};
    CTarget<CObject*> mWindow;
};

} // namespace nrv
