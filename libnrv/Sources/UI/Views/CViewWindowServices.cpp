// What views know of their window, the mouse and the pointer, through the
// window service of the shared data (CViewWindowService.h).
#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Views/CViewWindowService.h"

#include <cmath>
#include <limits>
#include <string>

namespace nrv {
namespace {

/// The service and the view's window as it sees it; false when either is
/// missing.
bool windowOf(const CView& view, CViewWindowService*& service, CObject*& window, CViewWindowInfo& info)
{
    // The clock object doubles as the service when it implements both interfaces; a plain clock
    // casts to null, and callers then fall back to their defaults.
    service = dynamic_cast<CViewWindowService*>(view.windowClock());
    window = view.findWindow();
    return service && window && service->windowInfo(window, info);
}

} // namespace

bool CView::getMousePosition(double& x, double& y, bool useClipRect)
{
    CViewWindowService* service = nullptr;
    CObject* window = nullptr;
    CViewWindowInfo info;
    // Without a created window or an area there is no origin to measure from, so both coordinates
    // become -1.
    if (!windowOf(*this, service, window, info) || !info.created || !area()) {
        x = y = -1.0;
        return false;
    }
    const CInputState& m = service->mouseState();
    const CRealRect& r = useClipRect ? area()->clipRect() : area()->totalRect();
    // Screen pixels become window coordinates first, then relative to the rectangle: mouse 500,
    // origin 100, scale 0.5 and r.x 50 give (500 - 100) × 0.5 - 50 = 150.
    x = (m.x - info.originX) * info.scale - r.x;
    y = (m.y - info.originY) * info.scale - r.y;
    // The 0.01 margin lets a rounded edge position count as inside. A false result here still
    // leaves the real coordinates in x and y, unlike the -1 above.
    return x > -0.01 && y > -0.01 && x < r.width + 0.01 && y < r.height + 0.01;
}

void CView::getWindowOrigin(double& x, double& y)
{
    CViewWindowService* service = nullptr;
    CObject* window = nullptr;
    CViewWindowInfo info;
    x = y = 0.0;
    if (windowOf(*this, service, window, info) && info.created) {
        x = info.originX;
        y = info.originY;
    }
}

std::uint64_t CView::getWindowHandle()
{
    CViewWindowService* service = nullptr;
    CObject* window = nullptr;
    CViewWindowInfo info;
    // Unlike the origin, the handle is returned even while the window is not marked created.
    return windowOf(*this, service, window, info) ? info.handle : 0;
}

double CView::getScreenScale()
{
    CViewWindowService* service = nullptr;
    CObject* window = nullptr;
    CViewWindowInfo info;
    if (!windowOf(*this, service, window, info) || !info.created)
        return 1.0;
    const CInputState& m = service->mouseState();
    double w = 0, h = 0;
    // The mouse position picks the monitor, not the window's place.
    if (!service->monitorAt(m.x, m.y, w, h))
        return 1.0;
    const double side = std::fmin(w, h);
    if (std::fabs(side) <= std::numeric_limits<double>::epsilon())
        return 1.0;
    // The shorter side counts, so rotation makes no difference: 1920 × 1080 gives 1, 2160 × 3840
    // gives 0.5.
    return 1080.0 / side;
}

CInputState* CView::getMouseState()
{
    auto* service = dynamic_cast<CViewWindowService*>(windowClock());
    return service ? &service->mouseState() : nullptr;
}

void CView::moveMouseCursorTo(double x, double y)
{
    const CRealRect r = area() ? area()->totalRect() : CRealRect{};
    moveMouseCursor(r.x + x, r.y + y);
}

void CView::moveMouseCursor(double x, double y)
{
    CObject* window = findWindow();
    if (!window)
        return;
    // Runs before actual-x and actual-y are read below; a failure is only logged and the move
    // still goes ahead.
    if (CError* error = window->runEvent(CTextString("update-window-origin"))) {
        logError(error);
        discardError(error);
    }
    auto* service = dynamic_cast<CViewWindowService*>(windowClock());
    CViewWindowInfo info;
    // A missing service or a zero scale falls back to 1, which keeps the divisions below defined.
    const double scale = service && service->windowInfo(window, info) && info.scale != 0 ? info.scale : 1.0;
    CAttrMap args;
    // Inverse of getMousePosition: x 200 at scale 0.5 with actual-x 100 gives 100 + 400 = 500.
    args.obtain(CTextString("x"))->value.setReal(window->getAttrDouble(CTextString("actual-x")) + x / scale);
    args.obtain(CTextString("y"))->value.setReal(window->getAttrDouble(CTextString("actual-y")) + y / scale);
    if (CError* error = window->runEvent(CTextString("move-mouse-cursor"), args)) {
        logError(error);
        discardError(error);
    }
}

void CView::showCursor(bool show)
{
    auto* service = dynamic_cast<CViewWindowService*>(windowClock());
    if (!service)
        return;
    CInputState& m = service->mouseState();
    if (show) {
        // Hides nest: after two hides, the first show only lowers the count to 1 and the pointer
        // stays hidden until the second.
        if (--m.hiddenCursorCount < 0) {
            std::string line = "ERROR: Number of cursor hide/show calls mismatch";
            if (!getFullName().empty())
                line += " // " + getFullName().toUtf8();
            logText(line.c_str(), true);
        }
    } else {
        ++m.hiddenCursorCount;
    }
    // cursorHidden records what the system was last told, so it is called only on a change and not
    // for each nested request.
    if (m.hiddenCursorCount == 0 && m.cursorHidden) {
        service->showSystemCursor(true);
        m.cursorHidden = false;
    } else if (m.hiddenCursorCount > 0 && !m.cursorHidden) {
        service->showSystemCursor(false);
        m.cursorHidden = true;
    }
}

} // namespace nrv
