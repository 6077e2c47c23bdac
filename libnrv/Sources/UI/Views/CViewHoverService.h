#pragma once
// What a view needs of its window's shared data ("ui.window-shared-data") to
// refresh the hover state after its tree was laid out again: the last mouse
// position the window recorded, the view under a point and the hover update
// that sends the mouse-enter and mouse-exit events. The window layer's
// shared-data object implements it beside the window clock; the view finds
// it on the same object, and without it a view's updateNow only lays out.
#include "Core/CError.h"

namespace nrv {

class CView;

class CViewHoverService {
public:
    virtual ~CViewHoverService() = default;
    /// The last mouse position the window recorded, in screen coordinates.
    virtual void lastMousePosition(double& x, double& y) const = 0;
    /// The view under the screen point, or null.
    virtual CView* getViewAt(double x, double y) = 0;
    /// Makes the view the hovered one, sending the hover events of the views
    /// whose hover state changed; the first failing event is returned.
    virtual CError* updateHover(CView* view) = 0;
};

} // namespace nrv
