// The renderer's input dispatch: the view under the pointer across all
// windows of the editor gets presses, releases, moves, wheel turns and keys.
// Capture: the first pressed button holds the pointer until its release; a
// second button meanwhile is ignored, and so is the release of a button that
// is not captured. The pressed view gets the cancel when the release lands
// elsewhere; a press outside an open popup closes it and still reaches the
// view under the pointer; a drop-down opener's press, dragged into its list,
// releases on the item. A program-made cursor move's own move is dropped.
// Auto-click repeats a click on the text view under a resting cursor.
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowRenderer.h"

#include "Core/CClassRecord.h"
#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <cmath>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRenderer";
constexpr std::int32_t kInsertKey = 32514;

CError* pass(const CWindowRenderer& r, int line, CError* error)
{
    return error ? addError(error, kSourcePath, line, r.getFullName(), sharedEmptyString()) : nullptr;
}

void copyModifiers(CAttrMap& from, CAttrMap& to)
{
    for (const char* name : {"is-alt", "is-ctrl", "is-shift"})
        setMapBoolean(to, name, getMapBoolean(from, name));
}

CWindowRenderer* windowOf(const CView* view)
{
    return view ? dynamic_cast<CWindowRenderer*>(view->findWindow()) : nullptr;
}

/// The view or one of its descendants (a null ancestor holds nothing).
bool inside(const CView* view, const CView* ancestor)
{
    return view && ancestor && view->isWithin(ancestor->getFullName());
}

/// Up to the first view that is not click-through (or decorative).
CView* upPast(CView* view, bool decorative)
{
    for (int depth = 0; view && depth < 4096; ++depth) {
        if (!(decorative ? view->isDecorative() : view->isClickThrough()))
            return view;
        view = view->parentCView();
    }
    return nullptr;
}

/// A screen point in a view's coordinates: its window's pixels (from the
/// refreshed actual position) less the view's place.
/// Whether the view is a text view: text views are the views whose class
/// takes "auto-click" (the window layer does not link the text layer to ask
/// for its type).
bool isTextView(const CView* view)
{
    const CClassRecord* record = view ? view->getClassRecord() : nullptr;
    return record && record->events.find(CTextString("auto-click"));
}

void putViewPoint(CWindowRenderer& window, CView* view, double x, double y, CAttrMap& out)
{
    if (CError* error = window.updateActualPosition(true)) {
        logError(error);
        discardError(error);
    }
    const double g = window.pixelFactor();
    double left = 0, top = 0;
    if (CViewArea* area = view->area()) {
        // A scroll (the wheel, a scroll bar's drag, keys, a program) marks
        // its area changed and leaves the rectangles to the next pass, which
        // the next frame runs. Laid out now, the point lands on the row the
        // scroll put under it, also before that frame, and a press and its
        // release land on the same row.
        if (area->hasChangedAreaQueued())
            if (CError* error = area->flushPendingUpdates()) {
                logError(error);
                discardError(error);
            }
        left = area->totalRect().x;
        top = area->totalRect().y;
    }
    setMapReal(out, "x", (x - window.actualX()) * g - left);
    setMapReal(out, "y", (y - window.actualY()) * g - top);
}

} // namespace

namespace {
std::int32_t roundToPixel(double v)
{
    return std::int32_t(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
}
} // namespace

std::vector<std::pair<std::int32_t, std::int32_t>>& CWindowRenderer::pendingWarps()
{
    static auto* warps = new std::vector<std::pair<std::int32_t, std::int32_t>>();
    return *warps;
}

bool CWindowRenderer::takeWarpMove(double x, double y)
{
    auto& warps = pendingWarps();
    const std::pair<std::int32_t, std::int32_t> at{roundToPixel(x), roundToPixel(y)};
    for (std::size_t i = 0; i < warps.size(); ++i)
        if (warps[i] == at) {
            // The server moves in request order: the warps before this one
            // that have not shown up made no event.
            warps.erase(warps.begin(), warps.begin() + std::ptrdiff_t(i) + 1);
            return true;
        }
    return false;
}

std::function<void(std::int32_t, std::int32_t)>& CWindowRenderer::cursorMover()
{
    static auto* mover = new std::function<void(std::int32_t, std::int32_t)>();
    return *mover;
}

bool CWindowRenderer::isBlocked() const
{
    return mRootView && mRootView->getAttrBool(CTextString("is-blocked"));
}

CError* CWindowRenderer::onMouseButton(CAttrMap& args)
{
    CWindowSharedData* shared = sharedData();
    if (!shared)
        return nullptr;
    const double px = getMapFiniteReal(args, "x"), py = getMapFiniteReal(args, "y");
    shared->inputState.readEventArgs(args);
    shared->cursorX = px;
    shared->cursorY = py;
    if (CError* error = updateActualPosition(true))
        return pass(*this, __LINE__, error);
    const std::int32_t button = getMapInteger(args, "button");
    const bool down = getMapBoolean(args, "is-button-down");
    platform::gui::Window* captor = mWindow && mWindow->isAlive() ? mWindow : nullptr;
    if (!down) {
        if (button != shared->capturedButton) {
            if (shared->capturedButton == CWindowSharedData::kNoButton)
                shared->setInterceptingView(nullptr);
            return nullptr;
        }
        shared->capturedButton = CWindowSharedData::kNoButton;
        if (captor)
            captor->thread().tree().releaseCapture();
    } else {
        if (button == shared->capturedButton) {
            shared->capturedButton = CWindowSharedData::kNoButton;
            if (captor)
                captor->thread().tree().releaseCapture();
        }
        if (shared->capturedButton != CWindowSharedData::kNoButton)
            return nullptr;
        shared->capturedButton = button;
        if (captor)
            captor->setCapture();
    }

    CView* s = shared->getViewAtPoint(px, py, false);
    CView* intercepting = shared->getInterceptingView();
    CView* pressed = shared->getPressedView();
    CWindowRenderer* popup = shared->getPopupWindow();
    CView* opener = popup ? dynamic_cast<CView*>(shared->getPopupOpener()) : nullptr;
    CView* popupRoot = popup ? popup->rootView() : nullptr;
    // A press outside closes an override-redirect popup; a managed dialog
    // (a window of its own the user works beside) stays.
    const auto closePopup = [&]() -> CError* {
        return popupRoot && !popup->isDialogWindow() ? popupRoot->runEvent(CTextString("close-window")) : nullptr;
    };

    bool toRelease = !down;
    if (intercepting) {
        if (!(intercepting->isInterceptingAllowChilds() && inside(s, intercepting)))
            s = intercepting;
        if (!down)
            shared->setInterceptingView(nullptr);
        else if (!s)
            return nullptr;
    } else {
        if (down && getMapBoolean(args, "is-double-click") && s) {
            const CTextString saver = s->getAttrText(CTextString("is-screenshot-on-double-click"));
            if (!saver.empty())
                if (CObject* target = s->findObject(saver))
                    if (CError* error = target->runEvent(CTextString("take-screenshot")))
                        return pass(*this, __LINE__, error);
        }
        s = upPast(s, false);
        if (!s && down) {
            if (popupRoot)
                return pass(*this, __LINE__, closePopup());
            return nullptr;
        }
    }

    if (toRelease) {
        // A release over a child of the pressed view (same window, no popup)
        // is the pressed view's own: no cancel before it.
        const bool toPressed =
            !popup && pressed && s && pressed != s && inside(s, pressed) && windowOf(s) == windowOf(pressed);
        if (pressed && pressed != s && !toPressed) {
            const bool dropDownRelease = opener && pressed == opener && s && inside(s, popupRoot);
            if (!dropDownRelease && !pressed->isDisabledInTree())
                if (CError* error = pressed->runEvent(CTextString(button == 'L' ? "mouse-cancel" : "mouse-cancel-r")))
                    return pass(*this, __LINE__, error);
        }
        shared->setPressedView(nullptr);
        if (popup && opener && s == opener && !opener->getAttrBool(CTextString("is-drop-down-behavior-disabled")))
            return nullptr;
        if (!s)
            return nullptr;
        if (!popup) {
            if (toPressed)
                s = pressed;
            if (s != pressed)
                return nullptr;
        } else if (!(s == pressed || (inside(pressed, opener) && inside(s, popupRoot) && !popup->isHelperWindow()))) {
            // A drop-down's list takes the release of a press on its opener;
            // a helper (an on-screen keyboard opening under a double click)
            // takes only releases of presses on itself.
            return nullptr;
        }
    } else if (popup && opener && !inside(s, popupRoot)) {
        if (CError* error = closePopup())
            return pass(*this, __LINE__, error);
    }

    CWindowRenderer* w = windowOf(s);
    if (!w || w->isBlocked())
        return nullptr;
    CAttrMap event;
    putViewPoint(*w, s, px, py, event);
    copyModifiers(args, event);
    if (down) {
        shared->setPressedView(s);
        // The left button moves the key focus, and the right one outside a
        // text view (whose right press opens its menu on the focused text);
        // the middle and extra buttons leave it where it is.
        if (!mIsHelperWindow && (button == 'L' || (button == 'R' && !isTextView(s)))) {
            if (CError* error = shared->setKeyFocus(this, s, false))
                return pass(*this, __LINE__, error);
            shared->setActiveWindow(this);
        }
        if (s->isIntercepting())
            shared->setInterceptingView(s);
        setMapBoolean(event, "is-double-click", getMapBoolean(args, "is-double-click"));
    }
    const char* name =
        button == 'L' ? (down ? "mouse-press" : "mouse-release") : (down ? "mouse-press-r" : "mouse-release-r");
    const std::int32_t xbutton = getMapInteger(args, "xbutton");
    if (xbutton > 0) {
        setMapInteger(event, "xbutton", xbutton);
        setMapBoolean(event, "is-xbutton1", getMapBoolean(args, "is-xbutton1"));
        setMapBoolean(event, "is-xbutton2", getMapBoolean(args, "is-xbutton2"));
        name = down ? "mouse-xbutton-press" : "mouse-xbutton-release";
    }
    if (s->isDisabledInTree())
        return nullptr;
    if (CError* error = s->runEvent(CTextString(name), event))
        return pass(*this, __LINE__, error);
    if (CViewArea* area = s->area())
        if (CError* error = area->flushPendingUpdates())
            return pass(*this, __LINE__, error);
    if (CView* hover = shared->getViewAtPoint(shared->cursorX, shared->cursorY, false); hover != s)
        if (CError* error = shared->setHover(hover))
            return pass(*this, __LINE__, error);
    if (CView* top = shared->getViewAtPoint(shared->cursorX, shared->cursorY, true); top != s) {
        if (CError* error = shared->setTopView(top, nullptr))
            return pass(*this, __LINE__, error);
        w->mMouseInside = false;
    }
    return nullptr;
}

CError* CWindowRenderer::onMouseMove(CAttrMap& args)
{
    if (getMapInteger(args, "is-content-ready") == 0)
        mMouseSeen = true;
    // Only the warp's own move is dropped: a "skip the next move" would, on
    // a loaded machine, drop a real move queued before it (the last one of a
    // fast drag, say) and let the warp's move, from an older place, through.
    if (takeWarpMove(getMapFiniteReal(args, "x"), getMapFiniteReal(args, "y")))
        return nullptr;
    CWindowSharedData* shared = sharedData();
    if (!shared)
        return nullptr;
    const double px = getMapFiniteReal(args, "x"), py = getMapFiniteReal(args, "y");
    shared->inputState.readEventArgs(args);
    shared->previousCursorX = shared->cursorX;
    shared->previousCursorY = shared->cursorY;
    shared->cursorX = px;
    shared->cursorY = py;
    if (CError* error = updateActualPosition(true))
        return pass(*this, __LINE__, error);
    CView* intercepting = shared->getInterceptingView();
    CView* s = shared->getViewAtPoint(px, py, false);
    CView* t = shared->getViewAtPoint(px, py, true);
    CView* hover = nullptr;
    if (intercepting) {
        if (intercepting->isInterceptingHoverOther())
            hover = upPast(s, true);
        if (intercepting->isInterceptingAllowChilds() && !s)
            return pass(*this, __LINE__, onMouseExit());
        if (!(intercepting->isInterceptingAllowChilds() && inside(s, intercepting))) {
            if (shared->inputState.cursorHidden)
                t = intercepting;
            s = intercepting;
        }
    } else {
        if (!s)
            return pass(*this, __LINE__, onMouseExit());
        s = upPast(s, true);
        if (!s)
            return nullptr;
    }
    CWindowRenderer* w = windowOf(s);
    if (w && w->isBlocked())
        return nullptr;
    CWindowRenderer* popup = shared->getPopupWindow();
    if (popup && w != popup) {
        CView* opener = dynamic_cast<CView*>(shared->getPopupOpener());
        if (s != opener && !inside(s, popup->rootView())) {
            if (CError* error = shared->setHover(hover ? hover : s))
                return pass(*this, __LINE__, error);
            if (CError* error = shared->setTopView(t, nullptr))
                return pass(*this, __LINE__, error);
        }
    }
    if (!w)
        return nullptr;
    w->mMouseInside = true;
    if (!s->isDisabledInTree()) {
        CAttrMap event;
        putViewPoint(*w, s, px, py, event);
        setMapInteger(event, "button", shared->capturedButton);
        setMapBoolean(event, "is-button-l", getMapBoolean(args, "is-button-l"));
        setMapBoolean(event, "is-button-r", getMapBoolean(args, "is-button-r"));
        copyModifiers(args, event);
        const double delta = getMapFiniteReal(args, "delta");
        if (delta != 0) {
            setMapInteger(event, "delta", delta < 0 ? -1 : 1);
            if (CError* error = s->runEvent(CTextString("mouse-wheel"), event))
                return pass(*this, __LINE__, error);
        } else {
            if (CError* error = s->runEvent(CTextString("mouse-move"), event))
                return pass(*this, __LINE__, error);
            if (hover && hover != s)
                if (CError* error = hover->runEvent(CTextString("mouse-move"), event))
                    return pass(*this, __LINE__, error);
        }
    }
    if (CError* error = shared->setHover(hover ? hover : s))
        return pass(*this, __LINE__, error);
    return pass(*this, __LINE__, shared->setTopView(t, nullptr));
}

CError* CWindowRenderer::onMouseExit()
{
    CWindowSharedData* shared = sharedData();
    if (!shared || !mMouseInside || isBlocked() || shared->getInterceptingView())
        return nullptr;
    mMouseInside = false;
    if (CError* error = shared->setHover(nullptr))
        return pass(*this, __LINE__, error);
    return pass(*this, __LINE__, shared->setTopView(nullptr, this));
}

std::int32_t CWindowRenderer::translateKeyChord(std::int32_t keycode, bool ctrl, bool shift)
{
    std::int32_t code = keycode;
    if (ctrl) {
        switch (keycode) {
        case 'A':
        case 'a':
            code = 32532;
            break;
        case 'X':
        case 'x':
            code = 32533;
            break;
        case 'C':
        case 'c':
        case kInsertKey:
            code = 32534;
            break;
        case 'V':
        case 'v':
            code = 32535;
            break;
        case 'Y':
        case 'y':
            code = 32537;
            break;
        case 'Z':
        case 'z':
            code = shift ? 32537 : 32536;
            break;
        default:
            code = 0;
            break;
        }
    } else if (shift && keycode == kInsertKey) {
        code = 32535;
    }
    return code == 32527 || code == 32528 ? 0 : code;
}

CError* CWindowRenderer::dispatchKey(CAttrMap& args, bool press)
{
    const bool ctrl = getMapBoolean(args, "is-ctrl"), shift = getMapBoolean(args, "is-shift");
    const std::int32_t code = translateKeyChord(getMapInteger(args, "keycode"), ctrl, shift);
    if (code == 0)
        return nullptr;
    CWindowSharedData* shared = sharedData();
    CView* focus = shared ? shared->getKeyFocusView() : nullptr;
    if (!focus || focus->isDisabledInTree())
        return nullptr;
    CAttrMap event;
    copyModifiers(args, event);
    setMapInteger(event, "keycode", code);
    if (CError* error = focus->runEvent(CTextString(press ? "key-press" : "key-release"), event))
        return pass(*this, __LINE__, error);
    // As after a button: what the key changed (typed text, a new size) is
    // laid out and reaches the sectors now, not at the next mouse event.
    // The focused view may be gone; the window's root view is not.
    if (mRootView && mRootView->area())
        if (CError* error = mRootView->area()->flushPendingUpdates())
            return pass(*this, __LINE__, error);
    return nullptr;
}

CError* CWindowRenderer::onKeyPress(CAttrMap& args)
{
    if (CWindowSharedData* shared = sharedData())
        shared->inputState.readModifiers(args);
    return isBlocked() ? nullptr : dispatchKey(args, true);
}

CError* CWindowRenderer::onKeyRelease(CAttrMap& args)
{
    if (CWindowSharedData* shared = sharedData())
        shared->inputState.readModifiers(args);
    return isBlocked() ? nullptr : dispatchKey(args, false);
}

CError* CWindowRenderer::onChangeKeyFocus(CAttrMap& args)
{
    CWindowSharedData* shared = sharedData();
    if (!shared)
        return nullptr;
    const CTextString path = getMapText(args, "key-focus-view");
    CView* view = path.empty() ? nullptr : dynamic_cast<CView*>(findObject(path));
    return pass(*this, __LINE__, shared->setKeyFocus(this, view, getMapInteger(args, "is-tab") != 0));
}

CError* CWindowRenderer::onFocusLost()
{
    CWindowSharedData* shared = sharedData();
    if (shared && shared->windowTime() < mKeyFocusDeadline)
        return nullptr;
    return shared ? pass(*this, __LINE__, shared->setKeyFocus(nullptr, nullptr, false)) : nullptr;
}

CError* CWindowRenderer::onMoveMouseCursor(CAttrMap& args)
{
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    const std::pair<std::int32_t, std::int32_t> target{roundToPixel(x), roundToPixel(y)};
    CWindowSharedData* shared = sharedData();
    // A warp to where the cursor is makes no event to wait for.
    if (!shared || target != std::pair{roundToPixel(shared->cursorX), roundToPixel(shared->cursorY)}) {
        auto& warps = pendingWarps();
        if (warps.size() >= kPendingWarpLimit)
            warps.erase(warps.begin());
        warps.push_back(target);
    }
    if (shared) {
        shared->cursorX = shared->previousCursorX = x;
        shared->cursorY = shared->previousCursorY = y;
        shared->inputState.x = shared->inputState.previousX = x;
        shared->inputState.y = shared->inputState.previousY = y;
        // Running drags measure their next step from the new position.
        shared->notifyInputUpdateHandlers();
    }
    if (cursorMover()) {
        cursorMover()(target.first, target.second);
    } else if (mWindow && mWindow->isAlive()) {
        // The screen point less the root's place: the back end warps in the
        // root's coordinates, which an embedded root needs.
        platform::gui::Window& root = mWindow->root();
        const platform::gui::Rect b = root.bounds();
        root.warpPointer(target.first - b.left, target.second - b.top);
    }
    return nullptr;
}

bool CWindowRenderer::wrapCursor(const platform::gui::Rect& k, double& x, double& y)
{
    bool moved = false;
    const auto wrap = [&moved](double& v, double start, double size) {
        if (v > start + size - 70) {
            v -= size - 140;
            moved = true;
        }
        if (v < start + 70) {
            v += size - 140;
            moved = true;
        }
    };
    wrap(x, k.left, k.width());
    wrap(y, k.top, k.height());
    return moved;
}

CError* CWindowRenderer::onWrapAroundMouseCursor()
{
    CWindowSharedData* shared = sharedData();
    if (!shared)
        return nullptr;
    // The shared cursor is in the points of the window layer's events, which
    // for an editor embedded in a host's window are that window's; monitors
    // and their margins are the screen's.
    std::int32_t dx = 0, dy = 0;
    if (mWindow && mWindow->isAlive())
        mWindow->thread().tree().screenOffset(mWindow->root(), dx, dy);
    double x = shared->cursorX + dx, y = shared->cursorY + dy;
    const std::int32_t ix = std::int32_t(std::floor(x)), iy = std::int32_t(std::floor(y));
    const platform::gui::Monitor* on = nullptr;
    const std::vector<platform::gui::Monitor> monitors = platform::gui::Monitors::list();
    for (const platform::gui::Monitor& m : monitors)
        if (ix >= m.bounds.left && ix < m.bounds.right && iy >= m.bounds.top && iy < m.bounds.bottom)
            on = &m;
    if (!on || !wrapCursor(on->workArea, x, y))
        return nullptr;
    CAttrMap args;
    setMapReal(args, "x", x - dx);
    setMapReal(args, "y", y - dy);
    setMapInteger(args, "is-skip-update", 1);
    setMapInteger(args, "is-wrap-around", 1);
    return pass(*this, __LINE__, runEvent(CTextString("move-mouse-cursor"), args));
}

CError* CWindowRenderer::onResetAutoClick()
{
    CWindowSharedData* shared = sharedData();
    if (shared && mRootView)
        mNextAutoClick = shared->windowTime() + mRootView->getAttrDouble(CTextString("auto-click-timeout"));
    return nullptr;
}

CError* CWindowRenderer::onAutoClick()
{
    CWindowSharedData* shared = sharedData();
    if (!shared || !mRootView)
        return nullptr;
    const double now = shared->windowTime();
    const double timeout = mRootView->getAttrDouble(CTextString("auto-click-timeout"));
    // Off (the definitions' −1): no timer is listened to, and a tick run by
    // hand clicks nothing either.
    if (!(timeout > 0))
        return nullptr;
    if (mNextAutoClick < 1) {
        mNextAutoClick = now + timeout;
        return nullptr;
    }
    if (mNextAutoClick > now)
        return nullptr;
    mNextAutoClick = now + timeout;
    CView* v = upPast(shared->getViewAtPoint(shared->cursorX, shared->cursorY, false), false);
    if (!isTextView(v) || v->isDisabledInTree() || windowOf(v) != this || isBlocked())
        return nullptr;
    CAttrMap args;
    putViewPoint(*this, v, shared->cursorX, shared->cursorY, args);
    return pass(*this, __LINE__, v->runEvent(CTextString("auto-click"), args));
}

} // namespace nrv
