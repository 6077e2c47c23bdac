// The input state the windows of one editor share: the view under a screen
// point across the windows, the key focus with the keyboard hook, the hover
// chain, the top view with its hint, and the pressed and intercepting views.
#include "UI/Window/CWindowSharedData.h"

#include "Core/CDebugLog.h"
#include "UI/Window/CKeyboardHook.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowSharedData";

std::uint32_t handleOf(const CWindowRenderer* renderer)
{
    return renderer && renderer->window() ? renderer->window()->handle() : 0;
}

/// Clears a flag on every way out of a scope.
struct BusyFlag {
    explicit BusyFlag(bool& f) : flag(f) { flag = true; }
    ~BusyFlag() { flag = false; }
    bool& flag;
};
} // namespace

CView* CWindowSharedData::getViewAtPoint(double x, double y, bool topForm)
{
    CWindowRenderer* candidate = nullptr;
    double width = 0, height = 0, left = 0, top = 0;
    for (std::uint32_t i = 0; i < mWindows.count(); ++i) {
        CWindowRenderer* w = window(i);
        // Blocked by a modal window: the renderer's attribute (bound to the
        // root view's by the definitions) or the root view's own.
        if (!w || !w->rootView() || w->getAttrBool(CTextString("is-blocked")) || w->isBlocked())
            continue;
        if (CError* error = w->updateActualPosition(true)) {
            logError(error);
            discardError(error);
        }
        const double ww = w->windowWidth(), wh = w->windowHeight();
        const double wx = w->actualX(), wy = w->actualY();
        if (x < wx || y < wy || x >= wx + ww || y >= wy + wh)
            continue;
        // Later windows (popups, tool windows) open above those before them.
        candidate = w;
        width = ww;
        height = wh;
        left = wx;
        top = wy;
    }
    if (!candidate || !candidate->sectorMap())
        return nullptr;
    const double g = candidate->pixelFactor();
    const double dx = x - left, dy = y - top;
    if (dx < 0 || dy < 0 || dx > width - 1 || dy > height - 1)
        return nullptr;
    // The map holds the views' drawing halves.
    auto* hit = dynamic_cast<CViewRender*>(candidate->sectorMap()->getViewAt(dx * g, dy * g, topForm));
    return hit ? &hit->view() : nullptr;
}

CError* CWindowSharedData::setKeyFocus(CWindowRenderer* renderer, CView* view, bool isTab)
{
    if (mFocusBusy)
        return nullptr;
    BusyFlag busy(mFocusBusy);
    CWindowRenderer* oldWindow = getKeyFocusWindow();
    CView* old = getKeyFocusView();
    if (view == old)
        return nullptr;
    if (old && oldWindow) {
        bool listed = false;
        const CTextString name = oldWindow->getFullName();
        for (std::uint32_t i = 0; i < mWindows.count() && !listed; ++i)
            listed = mWindows[i] == name;
        if (listed) {
            if (!old->isDisabledInTree())
                if (CError* error = old->runEvent(CTextString("blur")))
                    return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
            CKeyboardHook::release(handleOf(oldWindow));
        }
    }
    mKeyFocusView = CTextString();
    CError* error = nullptr;
    if (view && view->isFocusable() && !view->isDisabledInTree()) {
        mKeyFocusView = view->getFullName();
        CKeyboardHook::capture(handleOf(renderer));
        CAttrMap args;
        setMapInteger(args, "is-tab", isTab ? 1 : 0);
        if (CError* e = view->runEvent(CTextString("focus"), args))
            error = addError(e, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    mKeyFocusWindow = renderer ? renderer->getFullName() : CTextString();
    return error;
}

CView* CWindowSharedData::getKeyFocusView() const
{
    return mKeyFocusView.empty() ? nullptr : dynamic_cast<CView*>(findObject(mKeyFocusView));
}

CWindowRenderer* CWindowSharedData::getKeyFocusWindow() const
{
    return mKeyFocusWindow.empty() ? nullptr : dynamic_cast<CWindowRenderer*>(findObject(mKeyFocusWindow));
}

CError* CWindowSharedData::setHover(CView* view)
{
    if (!mHover)
        mHover = std::make_unique<CViewHoverChain>(*this);
    if (CError* error = mHover->setHover(view))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CView* CWindowSharedData::getHoverView() const
{
    return mHover ? mHover->hoverView() : nullptr;
}

CError* CWindowSharedData::setTopView(CView* view, CWindowRenderer* renderer)
{
    if (view == getTopView() && (view || mTopView.empty()))
        return nullptr;
    mTopView = view ? view->getFullName() : CTextString();
    CObject* w = renderer;
    if (!w && view)
        w = view->findWindow();
    if (!w)
        w = findObject(mTopViewWindow);
    auto* resolved = dynamic_cast<CWindowRenderer*>(w);
    if (!resolved)
        return nullptr;
    mTopViewWindow = resolved->getFullName();
    if (CError* error = setHintView())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CView* CWindowSharedData::getTopView() const
{
    return mTopView.empty() ? nullptr : dynamic_cast<CView*>(findObject(mTopView));
}

CError* CWindowSharedData::setHintView()
{
    auto* w = mTopViewWindow.empty() ? nullptr : dynamic_cast<CWindowRenderer*>(findObject(mTopViewWindow));
    CView* root = w ? w->rootView() : nullptr;
    if (!root)
        return nullptr;
    // Appended to a named string: GCC's Release build saw an overlapping copy
    // (-Wrestrict) in the temporaries of "." + std::string.
    std::string dotted = ".";
    dotted.append(root->getAttrText(CTextString("window-status-path")).toUtf8());
    const CTextString path(dotted.c_str());
    CObject* status = root->findObject(path);
    if (!status)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CWindowSharedData_setHintView_NoWinStatus Unable to find window status "
                                    "object."),
                        sharedEmptyString());
    CTextString text;
    for (CView* v = getTopView(); v && text.empty(); v = v->parentCView())
        text = v->getAttrText(CTextString("hint"));
    return status->setAttrText(CTextString("title"), text, true);
}

void CWindowSharedData::setPressedView(CView* view)
{
    mPressedView = view ? view->getFullName() : CTextString();
}

CView* CWindowSharedData::getPressedView() const
{
    return mPressedView.empty() ? nullptr : dynamic_cast<CView*>(findObject(mPressedView));
}

void CWindowSharedData::setInterceptingView(CView* view)
{
    mInterceptingView = view ? view->getFullName() : CTextString();
}

CView* CWindowSharedData::getInterceptingView() const
{
    return mInterceptingView.empty() ? nullptr : dynamic_cast<CView*>(findObject(mInterceptingView));
}

CObject* CWindowSharedData::getPopupOpener() const
{
    return mPopupOpener.empty() ? nullptr : findObject(mPopupOpener);
}

bool CWindowSharedData::windowInfo(CObject* window, CViewWindowInfo& out)
{
    auto* renderer = dynamic_cast<CWindowRenderer*>(window);
    if (!renderer)
        return false;
    if (CError* error = renderer->updateActualPosition(true)) {
        logError(error);
        discardError(error);
    }
    out.created = renderer->isCreated();
    out.originX = renderer->actualX();
    out.originY = renderer->actualY();
    out.scale = renderer->pixelFactor();
    out.handle = renderer->ownerWindow();
    return true;
}

void CWindowSharedData::addInputUpdateHandler(CHIDInfoUpdateHandler* handler)
{
    if (handler &&
        std::find(mInputUpdateHandlers.begin(), mInputUpdateHandlers.end(), handler) == mInputUpdateHandlers.end())
        mInputUpdateHandlers.push_back(handler);
}

void CWindowSharedData::removeInputUpdateHandler(CHIDInfoUpdateHandler* handler)
{
    mInputUpdateHandlers.erase(std::remove(mInputUpdateHandlers.begin(), mInputUpdateHandlers.end(), handler),
                               mInputUpdateHandlers.end());
}

void CWindowSharedData::notifyInputUpdateHandlers()
{
    // A handler may leave the list while it is told.
    const std::vector<CHIDInfoUpdateHandler*> handlers = mInputUpdateHandlers;
    for (CHIDInfoUpdateHandler* handler : handlers)
        if (std::find(mInputUpdateHandlers.begin(), mInputUpdateHandlers.end(), handler) != mInputUpdateHandlers.end())
            handler->onHIDInfoUpdate();
}

void CWindowSharedData::showSystemCursor(bool show)
{
    if (platform::gui::UiThread* ui = platform::gui::UiThread::current())
        ui->backend().showCursor(show);
}

bool CWindowSharedData::monitorAt(double x, double y, double& width, double& height)
{
    const std::int32_t ix = std::int32_t(std::floor(x)), iy = std::int32_t(std::floor(y));
    for (const platform::gui::Monitor& m : platform::gui::Monitors::list())
        if (ix >= m.bounds.left && ix < m.bounds.right && iy >= m.bounds.top && iy < m.bounds.bottom) {
            width = m.bounds.width();
            height = m.bounds.height();
            return true;
        }
    return false;
}

void CWindowSharedData::lastMousePosition(double& x, double& y) const
{
    x = cursorX;
    y = cursorY;
}

} // namespace nrv
