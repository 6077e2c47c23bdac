#pragma once
// "ui:window-shared-data" at "ui.window-shared-data": what all windows of one
// editor share. Here: the list of window renderers (registration order), the
// main, popup and active windows, the update-timer groups (one per interval,
// each a child "group-timer" made from the run-time template
// "ui:update-timer-group"), modal blocking of the windows' root views, the
// shared cursor position and the window clock the views read.
//
// Objects are kept by full name and resolved on use, so a destroyed one just
// stops resolving. A group that loses its last timer while it ticks is
// retired after its pass: it leaves the registry at once and is destroyed
// from the thread's queue once the pass is over. UI thread only.
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"
#include "UI/CViewWindowClock.h"

#include <platform/os/MessageQueue.h>

#include <cstdint>
#include <map>
#include <vector>

namespace nrv {

class CUpdateTimer;
class CUpdateTimerGroup;
class CWindowRenderer;

class CWindowSharedData : public CObject, public CViewWindowClock {
public:
    CWindowSharedData() = default;
    ~CWindowSharedData() override;
    CError* init() override;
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
    double windowTime() const override { return mClock; }

    /// The shared cursor position (screen pixels) and the one before it.
    double cursorX = 0.0, cursorY = 0.0, previousCursorX = 0.0, previousCursorY = 0.0;

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    void sweepRetired();

    CTextStringArray mWindows;
    CTextString mMainWindow;
    CTextString mPopupOpener;
    CTextString mPopupWindow;
    CTextString mActiveWindow;
    std::map<std::int32_t, CUpdateTimerGroup*> mGroups;
    std::vector<CUpdateTimerGroup*> mRetired;
    platform::os::MessageQueue* mQueue = nullptr;
    platform::os::MessageTarget mSweep;
    bool mClockStarted = false;
    double mClockStart = 0.0;
    double mClock = 0.0;
};

} // namespace nrv
