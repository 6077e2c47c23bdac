#pragma once
// The status line (tag "ui:status-line-controller"): a frame that gets out
// of the mouse's way: every time the mouse enters it, it moves from the
// bottom edge of its parent to the top edge ("placement" "bottom" becomes
// "top", anything else "bottom"), placed again at once (its layout pass
// runs in the entry, not at the next input event).
//
// UI thread, like the frame.
#include "UI/Views/CFrame.h"

namespace nrv {

class CStatusLineController : public CFrame {
public:
    static CObject* create();
    static void registerHandlers(CClassRecord& record);

    /// The view's own mouse-enter handling, then the placement flip.
    CError* onMouseEnter() override;
};

} // namespace nrv
