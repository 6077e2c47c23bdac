// The renderer's popup record and orderly closing: the open popup and its
// opener live in the shared data; a popup that lost activation closes at the
// next tick of its deactivate timer; a close request goes through the window
// closer, and the final close tells the opener and releases the window's
// tree through the event bridge (never inside one of its own handlers).
#include "UI/Window/CWindowRenderer.h"

#include "UI/Views/CView.h"
#include "UI/Window/CWindowSharedData.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRenderer";

CError* pass(const CWindowRenderer& r, int line, CError* error)
{
    return error ? addError(error, kSourcePath, line, r.getFullName(), sharedEmptyString()) : nullptr;
}
} // namespace

CError* CWindowRenderer::onPopupChanged(CAttrMap& args)
{
    CWindowSharedData* shared = sharedData();
    if (!shared)
        return nullptr;
    const CTextString openerPath = getMapText(args, "opener"), popupPath = getMapText(args, "popup");
    CObject* opener = openerPath.empty() ? nullptr : findObject(openerPath);
    CObject* popup = popupPath.empty() ? nullptr : findObject(popupPath);
    auto* window =
        popup ? dynamic_cast<CWindowRenderer*>(findObject(popup->getAttrText(CTextString("window")))) : nullptr;
    shared->setPopup(opener, window);
    return nullptr;
}

CError* CWindowRenderer::onActivateWindow()
{
    CWindowSharedData* shared = sharedData();
    CWindowRenderer* popup = shared ? shared->getPopupWindow() : nullptr;
    if (!popup || !popup->rootView() || !mRootView || !mRootView->isWithin(popup->rootView()->getFullName()))
        return nullptr;
    return pass(*this, __LINE__, popup->setAttrText(CTextString("popup-deactivated"), CTextString("false"), true));
}

CError* CWindowRenderer::onDeactivateWindow()
{
    CWindowSharedData* shared = sharedData();
    // A managed dialog stays open while the user works elsewhere, as a
    // window of its own does; only override-redirect popups close.
    if (!shared || shared->getPopupWindow() != this || isDialogWindow())
        return nullptr;
    return pass(*this, __LINE__, setAttrText(CTextString("popup-deactivated"), CTextString("true"), true));
}

CError* CWindowRenderer::onDeactivateTimer()
{
    if (!getAttrBool(CTextString("popup-deactivated")))
        return nullptr;
    return pass(*this, __LINE__, runEvent(CTextString("close-window")));
}

CError* CWindowRenderer::onPopupClose()
{
    CWindowSharedData* shared = sharedData();
    CWindowRenderer* popup = shared ? shared->getPopupWindow() : nullptr;
    return popup ? pass(*this, __LINE__, popup->runEvent(CTextString("close-window"))) : nullptr;
}

CError* CWindowRenderer::onCloseWindow()
{
    CWindowSharedData* shared = sharedData();
    return shared ? pass(*this, __LINE__, shared->closeWindow(this)) : nullptr;
}

CError* CWindowRenderer::onCloseApp()
{
    // The platform turns a press outside a popup (seen by its grab) into the
    // popup's close request.
    if (mIsPopupWindow && mRootView)
        return pass(*this, __LINE__, mRootView->runEvent(CTextString("close-window")));
    CWindowSharedData* shared = sharedData();
    CWindowRenderer* main = shared ? shared->getMainWindow() : nullptr;
    if (!main || main->isChildWindow() || !main->rootView())
        return nullptr;
    return pass(*this, __LINE__, main->rootView()->runEvent(CTextString("close-window")));
}

CError* CWindowRenderer::onPerformCloseWindow()
{
    mIsClosing = true;
    CWindowSharedData* shared = sharedData();
    if (shared && shared->getPopupWindow() == this) {
        CObject* opener = shared->getPopupOpener();
        shared->setPopup(nullptr, nullptr);
        if (opener)
            if (CError* error = opener->runEvent(CTextString("popup-closed")))
                return pass(*this, __LINE__, error);
    }
    if (mRootView)
        releaseBridged(mRootView);
    return nullptr;
}

} // namespace nrv
