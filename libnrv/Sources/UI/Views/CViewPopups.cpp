// A view's popups and its part in closing windows: "popup-toggle" closes the
// popup it opened or asks the window's shared data for a new one placed
// below the view, "popup-created" remembers the new window, "close-window"
// goes to the view's window and "pre-close-window" answers the closer.
//
// The window renderer, its opener and closer belong to the window layer:
// here a window is the object the root view's "window" attribute names, and
// popups open through the CViewPopupService of the window's shared data.
#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewPopupService.h"
#include "UI/Views/CViewWindowClock.h"

#include <cstdio>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CView";

/// Popup windows nest a few levels at most; a longer chain of windows under
/// views is a cycle in the tree and ends here.
constexpr int kMaxWindowNesting = 32;

/// The arguments of "popup-toggle" that steer the placement and stay here.
constexpr const char* kPlacementArgs[] = {"do-showerror", "is-manual-coords", "is-same-width", "shift-x", "shift-y",
                                          "tag",          "width-modif"};

bool isPlacementArg(const CTextString& name)
{
    for (const char* arg : kPlacementArgs)
        if (name == arg)
            return true;
    return false;
}

} // namespace

CObject* CView::findWindow() const
{
    if (!mRootCView)
        return nullptr;
    const CTextString path = mRootCView->getAttrText(CTextString("window"));
    return path.empty() ? nullptr : findObject(path);
}

CView* CView::outermostRootView() const
{
    CObject* window = findWindow();
    if (!window)
        return nullptr;
    // A popup window lives under a view of the window that opened it; that
    // view's window is the next one out.
    CView* root = mRootCView;
    for (int level = 0; level < kMaxWindowNesting; ++level) {
        auto* opener = dynamic_cast<CView*>(window->getParent());
        CObject* outer = opener ? opener->findWindow() : nullptr;
        if (!outer || outer == window)
            break;
        window = outer;
        root = opener->mRootCView;
    }
    return root;
}

CTextString CView::popupWindowFor(const CTextString& tag) const
{
    auto* entry = mPopupWindows.find(tag);
    return entry ? entry->value : CTextString();
}

CError* CView::onPopupToggle(CAttrMap& args)
{
    const CTextString tag = getMapText(args, "popup-tag");
    const bool alwaysCreate = getMapBoolean(args, "is-popup-toggle-always-create");
    CTextString closedWindow;

    // The local popup: closed when it is still there, forgotten when not.
    if (!mLocalPopupName.empty()) {
        if (CObject* popup = findObject(mLocalPopupName)) {
            closedWindow = popup->getFullName();
            if (CError* error = popup->runEvent(CTextString("close-window")))
                return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
            if (!alwaysCreate) {
                mLocalPopupName = CTextString();
                mHasPopup = false;
                return nullptr;
            }
        } else {
            mLocalPopupName = CTextString();
            mHasPopup = false;
        }
    }

    // The popup of the same tag in the outermost window: closed when open;
    // its entry stays (a later toggle simply does not find the window).
    CObject* window = findWindow();
    CView* outermost = window ? outermostRootView() : nullptr;
    if (outermost)
        if (auto* entry = outermost->mPopupWindows.find(tag))
            if (CObject* popup = findObject(entry->value)) {
                closedWindow = popup->getFullName();
                if (CError* error = popup->runEvent(CTextString("close-window")))
                    return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
                if (!alwaysCreate)
                    return nullptr;
            }

    if (tag.empty() || !window)
        return nullptr;
    const bool showErrors = getMapBoolean(args, "do-showerror");
    CAttrMap popupArgs;
    for (auto* e = args.first(); e; e = args.next(e))
        if (!isPlacementArg(e->key))
            popupArgs.obtain(e->key)->value.assign(e->value);
    popupArgs.obtain(CTextString("opener"))->value.setText(getFullName());

    // s0: window pixels per screen unit, s1: window pixels per definition
    // unit. A scale that is not positive counts as 1 (no division by it).
    const double* pair = mRootCView ? mRootCView->area()->scalePair() : nullptr;
    const double s0 = pair && pair[0] > 0 ? pair[0] : 1.0;
    const double s1 = pair && pair[1] > 0 ? pair[1] : 1.0;
    const CRealRect& rect = area()->totalRect();
    double dx = getMapReal(args, "shift-x") * s1;
    double dy = getMapReal(args, "shift-y") * s1;
    if (getMapBoolean(args, "is-manual-coords")) {
        popupArgs.obtain(CTextString("is-manual-coords"))->value.setInteger(1);
    } else {
        // Below the view.
        dx += rect.x;
        dy += rect.y + rect.height;
    }
    popupArgs.obtain(CTextString("window-x"))->value.setReal(window->getAttrDouble(CTextString("actual-x")) + dx / s0);
    popupArgs.obtain(CTextString("window-y"))->value.setReal(window->getAttrDouble(CTextString("actual-y")) + dy / s0);
    if (getMapBoolean(args, "is-same-width"))
        popupArgs.obtain(CTextString("popup-width"))
            ->value.setReal((rect.width + getMapReal(args, "width-modif") * s1) / s1);
    else
        popupArgs.obtain(CTextString("popup-width"))->value.setText(CTextString("compact"));
    popupArgs.obtain(CTextString("window-tag"))->value.setText(tag);

    auto* service = dynamic_cast<CViewPopupService*>(mWindowClock);
    if (!service) {
        logLine("NULL pointer usage detected!", getFullName());
        return nullptr;
    }
    CTextString windowName("popup-");
    windowName.append(CTextString::fromInteger(service->nextPopupNumber(), 0, 10));
    // The spectrum editor stays with its view; every other popup hangs under
    // the outermost window's root view.
    const CView* parent = tag == "ui:spectrum-editor" || !outermost ? this : outermost;
    if (CError* error = service->openPopup(parent->getFullName(), tag, windowName, popupArgs, closedWindow, showErrors))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CView::onPopupCreated(CAttrMap& args)
{
    const CTextString window = getMapText(args, "window");
    if (getMapBoolean(args, "is-local-popup")) {
        mLocalPopupName = window;
        mHasPopup = true;
        return nullptr;
    }
    if (findWindow())
        if (CView* outermost = outermostRootView())
            outermost->mPopupWindows.obtain(getMapText(args, "window-tag"))->value = window;
    return nullptr;
}

CError* CView::onCloseWindow()
{
    CObject* window = findWindow();
    if (!window)
        return nullptr;
    if (CError* error = window->runEvent(CTextString("close-window")))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CView::onPreCloseWindow(CAttrMap& args)
{
    if (CError* error = answerCloseRequest(args))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CView::answerCloseRequest(CAttrMap& args)
{
    std::int32_t queueId = 0;
    if (auto* id = args.find(CTextString("queue-id")); !id || !id->value.toInteger(queueId))
        queueId = 0;
    CObject* closer = nullptr;
    if (CError* error = findObjectChecked(getMapText(args, "window-closer"), closer))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CAttrMap answer;
    answer.obtain(CTextString("queue-id"))->value.setInteger(queueId);
    answer.obtain(CTextString("window"))->value.setText(getFullName());
    if (CError* error = closer->runEvent(CTextString("confirm-close-window"), answer))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

} // namespace nrv
