#pragma once
// "ui:window-renderer", the child "window-renderer" of a root view: turns one
// window definition into one root window of the GUI platform. It reads the
// window's configuration from the root view and itself, computes the scale
// pair (pixel factor g: 1, or 2 in retina mode; window scale f = UI scale ×
// g), creates the window on the root view's first "content-ready" with a
// non-empty area (the main window as a child root inside the editor root's
// "ParentWindow", popups as override-redirect popup roots, other windows as
// tool roots), renders the view tree into the sectors of its sector map from
// its render timer and copies valid sectors to the window on "paint".
// Detaching stores the window's position and destroys the window.
//
// The window procedure (CWindowProc) raises the input events here; the
// mouse, wheel, key and focus events reach the views through the input
// dispatch (CWindowRendererInput.cpp); placement and position memory are in
// CWindowRendererPlacement.cpp, the popup record and closing in
// CWindowRendererPopups.cpp. The popup position timer is accepted and does
// nothing.
//
// Threads: everything on the thread of the nearest event bridge (init
// refuses any other); a render pass also draws sectors on pooled workers,
// ceil(num-threads × processors) − 1 of them, at most dirty sectors − 1.
// Source position: libnrv/Sources/UI/CWindowRenderer.
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "UI/Render/CSectorMap.h"
#include "UI/Views/CViewKeyFocusGuard.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/HostEdge.h>
#include <platform/gui/Monitors.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::gui {
class PaintContext;
class Window;
} // namespace platform::gui

namespace nrv {

class CIntervalTimer;
class CUpdateTimer;
class CAppData;
class CView;
class CWindowSharedData;

/// The stored UI-scale items of the plug-in's application data.
struct CUIScaleItems {
    CTextString useScreen = CTextString("true");  ///< "ui-scale-usesr"
    CTextString scale = CTextString("1.0");       ///< "ui-scale"
    CTextString screenScale = CTextString("1.0"); ///< "ui-scale2"

    /// The items as the settings window's shared attributes stored them
    /// (stream strings, ID "dstr"); the defaults above for missing or
    /// unreadable items.
    static CUIScaleItems readStored(CAppData& store);
};

class CWindowRenderer : public CObject, public CViewKeyFocusGuard {
public:
    CWindowRenderer();
    ~CWindowRenderer() override;

    CError* init() override;
    CError* createChilds() override;
    CError* initChilds() override;
    /// Leaves the window registry and the shared data, destroys the window.
    void detachFromParent() override;

    static constexpr int kWindowRendererHandlersLine = __LINE__;
    virtual CError* attrIsRetinaMode(CAttrValue* value);
    virtual CError* onContentReady();
    virtual CError* onPaint(CAttrMap& args);
    virtual CError* onRenderTimer();
    virtual CError* onUpdateActualPosTimer();
    virtual CError* onUpdatePixelSize();
    virtual CError* onUpdateWindowOrigin();
    virtual CError* onUpdateWindowScale(CAttrMap& args);

    /// The UI scale: a host scale when not 0, else the stored items, by the
    /// primary monitor when the screen rule is on (s × min(w, h) / 1080,
    /// rounded to 0.05, at least 0.8).
    static double computeUIScale(double hostScale, const CUIScaleItems& items, const platform::gui::Monitor& primary);
    /// ceil(numThreads × processors) − 1, at most dirty − 1, at least 0.
    static std::int32_t workerCount(double numThreads, std::int32_t processors, std::int32_t dirty);

    CError* applyScale(bool onlyCompute);
    /// Sizes in screen pixels; creates and shows the window.
    CError* createWindow(double width, double height);
    /// A popup window with a title that the user drags, and no local popup:
    /// a window of its own under a window manager, not an override-redirect one.
    bool isManagedDialog() const;
    /// The host's window the main window is embedded in, or 0.
    std::uint64_t hostWindow();
    void destroyWindow(bool stopTimers);
    CError* updateActualPosition(bool onlyActual);
    /// One render pass.
    CError* render(bool invalidate);
    /// Takes one dirty sector and draws it; more tells whether any is left.
    /// Any drawing thread.
    CError* renderNextSector(bool& more);
    /// The wheel from the host: "mouse-wheel" with delta −1 or +1.
    bool sendMouseWheel(bool down);
    /// Told the new size (screen pixels) each time this window, embedded in
    /// the host's window, takes another size (a new scale): the host's
    /// window is to follow it. Unset, the embedded window resizes alone.
    using HostResize = std::function<void(std::int32_t width, std::int32_t height)>;
    void setHostResize(HostResize resize) { mHostResize = std::move(resize); }

    // ---- input dispatch (CWindowRendererInput.cpp) ---------------------
    /// "mouse-button", "mouse-xbutton": capture, press, release and cancel.
    virtual CError* onMouseButton(CAttrMap& args);
    /// "mouse-move", "mouse-wheel" (delta not 0): hover, top view, moves.
    virtual CError* onMouseMove(CAttrMap& args);
    virtual CError* onMouseExit();
    virtual CError* onKeyPress(CAttrMap& args);
    virtual CError* onKeyRelease(CAttrMap& args);
    virtual CError* onChangeKeyFocus(CAttrMap& args);
    /// Removes the key focus, unless the window's clock is before the key
    /// focus deadline (a popup opening for the focused view).
    virtual CError* onFocusLost();
    void setKeyFocusDeadline(double seconds) override { mKeyFocusDeadline = seconds; }
    double keyFocusDeadline() const { return mKeyFocusDeadline; }
    virtual CError* onMoveMouseCursor(CAttrMap& args);
    virtual CError* onWrapAroundMouseCursor();
    /// "auto-click-timer" (listened to only with the root view's
    /// auto-click-timeout above 0): once the timeout passed since the last
    /// click or reset, the text view under the cursor gets "auto-click"
    /// at the cursor in its coordinates; the first tick only arms it.
    virtual CError* onAutoClick();
    /// "reset-auto-click": the next auto-click a timeout from now.
    virtual CError* onResetAutoClick();
    /// The shared-clock time of the next auto-click; below 1 when not armed.
    double nextAutoClick() const { return mNextAutoClick; }
    /// A key to the key-focus view, chords translated.
    CError* dispatchKey(CAttrMap& args, bool press);
    /// The key code a view receives: Ctrl chords become the edit commands
    /// (select all 32532, cut 32533, copy 32534, paste 32535, undo 32536,
    /// redo 32537), Shift+Insert pastes; 0 drops the key.
    static std::int32_t translateKeyChord(std::int32_t keycode, bool ctrl, bool shift);
    /// Wraps a cursor inside a work area's 70-pixel margins to the other
    /// side; false (nothing changed) when it is in no margin.
    static bool wrapCursor(const platform::gui::Rect& workArea, double& x, double& y);
    /// Replaces the system pointer's warp (screen pixels) when set; unset,
    /// "move-mouse-cursor" has the back end warp the pointer over the
    /// renderer's root.
    static std::function<void(std::int32_t, std::int32_t)>& cursorMover();
    /// The points (screen pixels) of program-made cursor moves whose own
    /// "mouse-move" has not come yet, oldest first (at most
    /// kPendingWarpLimit; a move to where the cursor already was makes no
    /// event and is not kept). The move that lands on one is dropped with
    /// the older ones (they made no event); every other move is the user's
    /// and goes on, also when it comes before the warp's own, as it does on
    /// a loaded machine.
    static std::vector<std::pair<std::int32_t, std::int32_t>>& pendingWarps();
    static constexpr std::size_t kPendingWarpLimit = 8;
    /// Whether a move to (x, y) is a program-made cursor move's own; takes
    /// it (and the older ones) from the pending warps when it is.
    static bool takeWarpMove(double x, double y);
    double actualX() const { return mActualX; }
    double actualY() const { return mActualY; }
    bool isMouseInside() const { return mMouseInside; }
    /// The root view's "is-blocked": a modal window elsewhere holds input.
    bool isBlocked() const;
    bool hasSeenMouse() const { return mMouseSeen; }

    // ---- the host's window around an embedded one (CWindowRendererHostEdge.cpp)
    /// After a paint that reached the editor's last row: the host's window
    /// the main window is embedded in takes the row's commonest colour as
    /// its background, so where a host gives the editor a little more room
    /// than it asked for (Ardour's tool-bar allowance) the margin continues
    /// the editor's bottom edge instead of a bare strip. The window keeps
    /// its own size: a host reads a child's new size as the editor's wish.
    void showEdgeOnHost(const platform::gui::Rect& painted);

    // ---- placement and position memory (CWindowRendererPlacement.cpp) ---
    /// For an editor window embedded in a host's window: how far its places
    /// (its bounds, its views' points) lie from where the system shows it
    /// (Placement's rootOnScreen). False for any other window, or when the
    /// back end cannot tell.
    bool embeddedScreenShift(double& dx, double& dy) const;
    /// Position from the root view's window-alignment (and the opener).
    CError* alignWindow();
    /// A "bottom" or "bottom-local-center" popup near the bottom of the
    /// work area, or under an opener in the lower half of its window, goes
    /// above the opener when there is room.
    void flipPopupAboveOpener();
    /// Keeps the window inside the work area of its monitor; "constrain-window".
    virtual CError* constrainWindow();
    /// After a geometry change: sizes the sector map to the root area; for
    /// a window that is not a child also flips a popup above its opener,
    /// re-aligns with is-window-alignment-auto and marks the bounds pending,
    /// applied at once when apply is set, else by the next render pass.
    /// Nothing before the children are initialised or while the root area
    /// is under 1 x 1.
    CError* updateWindowBounds(bool apply);
    /// Pending bounds to the window: the root area's size over the pixel
    /// factor and, unless it is a child window, the position.
    void applyWindowBounds();
    bool isBoundsPending() const { return mIsBoundsPending; }
    /// "update-window-bounds": updateWindowBounds without applying.
    virtual CError* onUpdateWindowBounds();
    /// "x" and "y": the position from both attributes, then updateWindowBounds
    /// applying at once; a new value that is no number changes nothing.
    virtual CError* attrXY(CAttrValue* value);
    /// The "winpos-" item of the window (nested windows: relative to the
    /// parent in its view units), written on close after a mouse move.
    CError* storeWindowPosition();
    CError* restoreWindowPosition();
    /// The item's name: "winpos-", the parent's id and "-" for a nested
    /// window, the own window-position-id.
    CTextString windowPositionItem() const;
    /// Moves the window to the position (screen pixels) and keeps "x", "y".
    void moveWindowTo(double x, double y);
    double positionX() const { return mX; }
    double positionY() const { return mY; }

    // ---- popups and closing (CWindowRendererPopups.cpp) ------------------
    virtual CError* onPopupChanged(CAttrMap& args);
    virtual CError* onActivateWindow();
    virtual CError* onDeactivateWindow();
    /// A popup that lost activation closes at its deactivate timer's tick.
    virtual CError* onDeactivateTimer();
    virtual CError* onPopupClose();
    /// Asks the views of this window and of the windows inside it (through
    /// the window closer) whether they may close.
    virtual CError* onCloseWindow();
    /// A stand-alone editor's main window closes; an embedded one ignores
    /// it. A popup's close request (its grab saw a press outside it) closes
    /// the popup.
    virtual CError* onCloseApp();
    /// Tells a popup's opener ("popup-closed"), clears the popup record and
    /// has the root view released through the event bridge.
    virtual CError* onPerformCloseWindow();

    /// The renderer of the window whose tree holds this window's root view.
    CWindowRenderer* parentWindow() const;
    CWindowRenderer* topWindow() const;

    // What the window procedure and the shared data read and write.
    platform::gui::Window* window() const { return mWindow; }
    std::uint64_t ownerWindow() const { return mOwnerWindow; }
    platform::gui::PaintContext* paintContext = nullptr;
    bool mouseTracking = false;
    bool isMainWindow() const { return mIsMainWindow; }
    bool isChildWindow() const { return mIsChildWindow; }
    bool isHelperWindow() const { return mIsHelperWindow; }
    bool isPopupWindow() const { return mIsPopupWindow; }
    /// Shown as a managed dialog (not an override-redirect popup).
    bool isDialogWindow() const;
    bool isCreated() const { return mIsCreated; }
    /// Set once the window started closing (onPerformCloseWindow): others
    /// stop sending it work such as rescaling.
    bool isClosing() const { return mIsClosing; }
    bool isRenderingEnabled() const { return mIsRenderingEnabled; }
    CWindowSharedData* sharedData() const;
    CView* rootView() const { return mRootView; }
    CSectorMap* sectorMap() const { return mSectorMap; }
    double pixelFactor() const { return mPixelFactor; }
    double windowScale() const { return mWindowScale; }
    /// The window's size in screen pixels (root area ÷ pixel factor).
    double windowWidth() const;
    double windowHeight() const;
    std::int32_t renderCount() const { return mRenderCount; }
    std::int32_t windowId() const { return mWindowId; }
    /// Workers the last pass used.
    std::int32_t lastWorkers() const { return mLastWorkers; }
    /// Sector addresses the last pass drew.
    const std::vector<CSectorAddress>& lastDrawn() const { return mDrawn; }
    /// The window's role without a definition (tests of the procedure).
    void setRoleForTesting(bool isMain, bool isChild, bool isHelper)
    {
        mIsMainWindow = isMain;
        mIsChildWindow = isChild;
        mIsHelperWindow = isHelper;
    }
    /// Logical processors the pass divides over (tests set it).
    static void setProcessorCountForTesting(std::int32_t count);

    static CObject* create();
    static void registerHandlers(CClassRecord& record);
    /// Renderers alive in the process (the window-id registry).
    static std::uint32_t registeredCount();

private:
    double mKeyFocusDeadline = 0.0;
    bool mClipboardAttached = false;
    CError* openWindow(bool& opened);
    void drawSector(const CSectorAddress& address, CSector& sector);
    void invalidateDrawnSectors();
    void listenTimers(bool listen);
    double rootWidth() const;
    double rootHeight() const;

    bool mMouseInside = false;
    bool mMouseSeen = false;

    std::uint64_t mOwnerWindow = 0;
    platform::gui::HostEdge mHostEdge; // the host's window's colour
    platform::gui::Window* mWindow = nullptr;
    bool mIsHelperWindow = false;
    bool mIsChildWindow = false;
    bool mIsBoundsPending = false;
    HostResize mHostResize;
    bool mIsLocalPopup = false;
    bool mIsMainWindow = false;
    bool mIsPluginVst = true;
    bool mIsPopupWindow = false;
    bool mIsCreated = false;
    bool mIsClosing = false;
    bool mIsRenderingEnabled = false;
    bool mIsWindowPositionStored = false;
    bool mIsWindowPositionStoredGlobally = false;
    std::int32_t mRenderCount = 0;
    CUpdateTimer* mRenderTimer = nullptr;
    CIntervalTimer* mUpdateActualPosTimer = nullptr;
    CUpdateTimer* mAutoClickTimer = nullptr; // only with an auto-click timeout
    double mNextAutoClick = 0.0;
    CView* mRootView = nullptr;
    /// The root and repaint count (viewRepaintRequests) of
    /// the last walk over the views.
    CView* mWalkedRoot = nullptr;
    std::uint64_t mWalkedRequests = 0;
    // The root view's sector map: made here, owned by the root view.
    CSectorMap* mSectorMap = nullptr;
    std::int32_t mWindowId = 0;
    CTextString mUniqueName;
    // "ui.window-shared-data" as a typed reference, bound at the first use
    // and resolved at every one (UI thread), so a shared data made anew is
    // found.
    mutable CTarget<CWindowSharedData*> mSharedData;
    double mActualX = 0, mActualY = 0;
    double mBaseX = 0, mBaseY = 0;
    double mX = 0, mY = 0;
    double mPixelFactor = 1.0;
    double mWindowScale = 1.0;
    // The pass in progress: dirty sectors (a stack) and those drawn.
    std::mutex mPassLock;
    std::vector<CSectorAddress> mDirty;
    std::vector<CSectorAddress> mDrawn;
    std::int32_t mLastWorkers = 0;
};

} // namespace nrv
