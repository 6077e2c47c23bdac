#pragma once
// "ui:window-shared-data" at "ui.window-shared-data": what all windows of one
// editor share. Here: the list of window renderers (registration order), the
// main, popup and active windows, the update-timer groups (one per interval,
// each a child "group-timer" made from the run-time template
// "ui:update-timer-group"), modal blocking of the windows' root views, the
// shared cursor position and the window clock the views read; and the input
// state of all windows (CWindowSharedDataInput.cpp): the view under a screen
// point across the windows, the key focus, the hover chain and top view,
// the captured button and the pressed and intercepting views.
//
// Objects are kept by full name and resolved on use, so a destroyed one just
// stops resolving. The children "window-opener" and "window-closer" are held
// as typed references, bound at initChilds and resolved at every opening
// and closing (required: a missing one is a fault of the definitions). A
// group that loses its last timer while it ticks is retired after its pass:
// it leaves the registry at once and is destroyed from the thread's queue
// once the pass is over. UI thread only, but for the window clock: it is
// reached through CViewWindowClock, which any view may ask from whatever
// thread draws it, so it is read and written under the shared data's lock.
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "Core/CTextStringArray.h"
#include "UI/Window/CInputState.h"
#include "UI/Views/CViewHoverChain.h"
#include "UI/Views/CViewHoverService.h"
#include "UI/Views/CViewPopupService.h"
#include "UI/Views/CViewWindowService.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Window/CWindowCloser.h"
#include "UI/Window/CWindowOpener.h"

#include <platform/os/MessageQueue.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace nrv {

class CUpdateTimer;
class CUpdateTimerGroup;
class CView;
class CWindowRenderer;

class CWindowSharedData : public CObject,
                          public CViewWindowClock,
                          public CViewHoverService,
                          public CViewPopupService,
                          public CViewWindowService {
public:
    CWindowSharedData() = default;
    ~CWindowSharedData() override;
    CError* init() override;
    /// Binds the opener and the closer, then CObject's.
    CError* initChilds() override;
    /// Destroys retired groups, then CObject's.
    void unlistenAll() override;

    CError* addWindow(CWindowRenderer* renderer);
    CError* removeWindow(CWindowRenderer* renderer);
    /// Marks every root view outside the last modal window as blocked.
    CError* updateBlocking();
    const CTextStringArray& windows() const { return mWindows; }
    /// The registered renderer of that index, resolved; null when gone.
    CWindowRenderer* window(std::uint32_t index) const;

    void setMainWindow(CWindowRenderer* renderer);
    CWindowRenderer* getMainWindow() const;
    void setPopup(CObject* opener, CWindowRenderer* popup);
    CWindowRenderer* getPopupWindow() const;
    void setActiveWindow(CWindowRenderer* renderer);
    CWindowRenderer* getActiveWindow() const;

    /// Joins the group of the timer's interval, creating it when absent.
    CError* addUpdateTimer(CUpdateTimer* timer);
    /// Leaves the group; an emptied group is destroyed (after its pass when
    /// it is ticking).
    void removeUpdateTimer(CUpdateTimer* timer);
    /// The group of an interval, or null.
    CUpdateTimerGroup* group(std::int32_t milliseconds) const;
    std::uint32_t groupCount() const { return std::uint32_t(mGroups.size()); }

    /// The clock: seconds since its first update (counter seconds).
    void updateClock();
    double windowTime() const override;
    /// Tests: the clock reads seconds until the next updateClock.
    void setClockForTesting(double seconds);

    /// The shared cursor position (screen pixels) and the one before it.
    double cursorX = 0.0, cursorY = 0.0, previousCursorX = 0.0, previousCursorY = 0.0;

    // ---- input (CWindowSharedDataInput.cpp) -------------------------------

    /// The button that has the pointer captured ('?' when none).
    static constexpr std::int32_t kNoButton = '?';
    std::int32_t capturedButton = kNoButton;
    CInputState inputState;

    /// The view under a screen point: over the unblocked windows, the one
    /// covering it that was registered last (popups and tool windows open
    /// above their openers), then that window's sector-map hit test, plain
    /// or top (hint) form. Null outside every window's inner area.
    CView* getViewAtPoint(double x, double y, bool topForm);
    /// Moves the key focus: "blur" on the old view (unless disabled),
    /// "focus" with "is-tab" on the new one when it is focusable and
    /// enabled; the keyboard hook follows the window. Re-entry is ignored.
    CError* setKeyFocus(CWindowRenderer* renderer, CView* view, bool isTab);
    CView* getKeyFocusView() const;
    CWindowRenderer* getKeyFocusWindow() const;
    /// The hover chain's move (CViewHoverChain.h).
    CError* setHover(CView* view);
    CView* getHoverView() const;
    /// The view whose hint the window's status object shows; renderer null:
    /// the view's own window, else the current one.
    CError* setTopView(CView* view, CWindowRenderer* renderer);
    CView* getTopView() const;
    /// Sets the status object's "title" to the top view's hint (or its
    /// nearest ancestor's).
    CError* setHintView();

    void setPressedView(CView* view);
    CView* getPressedView() const;
    void setInterceptingView(CView* view);
    CView* getInterceptingView() const;
    /// Queues the window and every open window inside it with the window
    /// closer ("window-closer"): the modal ones first, then the others, each
    /// walked from the last registered; then asks their views.
    CError* closeWindow(CWindowRenderer* renderer);
    /// The opener of the open popup (resolved; null when none or gone).
    CObject* getPopupOpener() const;

    // CViewPopupService: popups open through the child "window-opener",
    // waiting for the window just asked to close.
    std::int32_t nextPopupNumber() override { return ++mPopupCount; }
    CError* openPopup(const CTextString& parentName, const CTextString& popupTag, const CTextString& windowName,
                      CAttrMap& args, const CTextString& closedWindow, bool showErrors) override;

    // CViewWindowService
    bool windowInfo(CObject* window, CViewWindowInfo& out) override;
    CInputState& mouseState() override { return inputState; }
    /// Through the back end of the calling UI thread (its ShowCursor count).
    void showSystemCursor(bool show) override;
    bool monitorAt(double x, double y, double& width, double& height) override;
    void addInputUpdateHandler(CHIDInfoUpdateHandler* handler) override;
    void removeInputUpdateHandler(CHIDInfoUpdateHandler* handler) override;
    /// Tells every listed drag that the program moved the cursor, in the
    /// order they registered.
    void notifyInputUpdateHandlers();
    std::size_t inputUpdateHandlerCount() const { return mInputUpdateHandlers.size(); }

    // CViewHoverService
    void lastMousePosition(double& x, double& y) const override;
    CView* getViewAt(double x, double y) override { return getViewAtPoint(x, y, false); }
    CError* updateHover(CView* view) override { return setHover(view); }

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    void sweepRetired();
    /// Binds the two children's references (again).
    void bindChildren();
    /// The children, resolved (getChecked: a missing one is logged).
    CWindowOpener* opener();
    CWindowCloser* closer();

    // Declared first, so that they go last, the lock after the references.
    mutable CCriticalSection mLock{4000};
    CTarget<CWindowCloser*> mCloser;
    /// Active drags that follow the program's cursor moves (not owned).
    std::vector<CHIDInfoUpdateHandler*> mInputUpdateHandlers;
    CTarget<CWindowOpener*> mOpener;

    CTextStringArray mWindows;
    CTextString mMainWindow;
    CTextString mPopupOpener;
    CTextString mPopupWindow;
    CTextString mActiveWindow;
    CTextString mKeyFocusView;
    CTextString mKeyFocusWindow;
    CTextString mTopView;
    CTextString mTopViewWindow;
    CTextString mPressedView;
    CTextString mInterceptingView;
    bool mFocusBusy = false;
    std::int32_t mPopupCount = 0;
    std::unique_ptr<CViewHoverChain> mHover;
    std::map<std::int32_t, CUpdateTimerGroup*> mGroups;
    std::vector<CUpdateTimerGroup*> mRetired;
    platform::os::MessageQueue* mQueue = nullptr;
    platform::os::MessageTarget mSweep;
    bool mClockStarted = false;
    double mClockStart = 0.0;
    double mClock = 0.0;
};

} // namespace nrv
