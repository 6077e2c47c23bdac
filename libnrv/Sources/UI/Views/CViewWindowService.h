#pragma once
// What a view needs of its window's shared data ("ui.window-shared-data") to
// know the mouse and its window on the screen: the window's state (created,
// screen origin refreshed, coordinate scale, owner handle), the shared mouse
// record with the cursor's hide count, the system pointer's visibility and
// the monitor under a point. The window layer's shared-data object
// implements it beside the window clock; without it a view answers as a
// view without a window does.
#include "UI/Views/CHIDInfoUpdateHandler.h"
#include "UI/Window/CInputState.h"

#include <cstdint>

namespace nrv {

class CObject;

/// A window as a view sees it.
struct CViewWindowInfo {
    bool created = false;
    double originX = 0.0, originY = 0.0; ///< screen pixels, refreshed
    double scale = 1.0;                  ///< screen pixels × scale = window coordinates
    std::uint64_t handle = 0;            ///< the owner handle
};

class CViewWindowService {
public:
    virtual ~CViewWindowService() = default;
    /// The window object (a renderer); false when it is none.
    virtual bool windowInfo(CObject* window, CViewWindowInfo& out) = 0;
    /// The mouse record all windows of the editor share.
    virtual CInputState& mouseState() = 0;
    /// Shows (true) or hides the system pointer.
    virtual void showSystemCursor(bool show) = 0;
    /// The size of the whole monitor holding the screen point; false when
    /// no monitor does.
    virtual bool monitorAt(double x, double y, double& width, double& height) = 0;
    /// An active drag asks to hear when the program moves the cursor
    /// (listed once however often it asks), and stops hearing it. A window
    /// layer that never moves the cursor ignores both.
    virtual void addInputUpdateHandler(CHIDInfoUpdateHandler*) {}
    virtual void removeInputUpdateHandler(CHIDInfoUpdateHandler*) {}
};

} // namespace nrv
