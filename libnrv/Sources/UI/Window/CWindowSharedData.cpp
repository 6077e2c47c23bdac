/*
 * Holds what the windows of one interface share: the list of renderers, the main, active and popup
 * windows, the update timers and a common clock. Windows are kept by full name and looked up at
 * each use, so a name that no longer resolves gives null instead of a dangling pointer. Each
 * change of the window list works out anew which root views a modal window blocks. Timers of equal
 * interval share one group, and a group emptied during its own tick is destroyed later through a
 * queue message. Opening and closing are handed to two child objects, found by path and bound at
 * first use if need be.
 */
#include "UI/Window/CWindowSharedData.h"

#include "Core/CDebugLog.h"

#include "UI/Window/CUpdateTimer.h"
#include "UI/Window/CUpdateTimerGroup.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowCloser.h"
#include "UI/Window/CWindowOpener.h"
#include "UI/Window/CWindowRenderer.h"

#include <chrono>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowSharedData";
/// The queue message that destroys retired groups.
constexpr std::uint32_t kSweepMessage = 0x1404;

/// The error the lookup of a missing child gives (not found, or of another
/// class); an internal error when the lookup succeeds after all.
template <typename T> CError* lookupFailure(const CObject& self, const CTextString& path, T* found)
{
    if (CError* error = self.findObjectChecked(path, found))
        return error;
    return addError(nullptr, kSourcePath, __LINE__, self.getFullName(),
                    CTextString("@nrvstr_CWindowSharedData_NoChild A window child was found but not bound."));
}

// The steady clock doesn't jump when the system time is set. Its zero point is arbitrary, so only
// differences between two readings mean something.
double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// The handler captures this object, so it must not outlive it. After unlistenAll the target is
// already reset and nothing is removed twice.
CWindowSharedData::~CWindowSharedData()
{
    if (mQueue && mSweep)
        mQueue->removeHandler(mSweep);
}

CError* CWindowSharedData::init()
{
    if (CError* error = CObject::init())
        return error;
    // This is the queue of the thread that runs init. Without one there is no sweep target, and
    // retired groups wait for unlistenAll.
    mQueue = platform::os::MessageQueue::current();
    if (mQueue)
        mSweep = mQueue->addHandler([this](const platform::os::Message&) -> std::int64_t {
            sweepRetired();
            return 0;
        });
    return nullptr;
}

CError* CWindowSharedData::initChilds()
{
    bindChildren();
    return CObject::initChilds();
}

void CWindowSharedData::bindChildren()
{
    mCloser.init(this, CTextString(".window-closer"), CTextString(), nullptr, CTextString());
    mCloser.isRequired = true;
    mOpener.init(this, CTextString(".window-opener"), CTextString(), nullptr, CTextString());
    mOpener.isRequired = true;
}

CWindowOpener* CWindowSharedData::opener()
{
    // A shared data put together by hand (no initChilds) binds at first use.
    if (!mOpener.owner())
        bindChildren();
    // May be null when the child can't be found; openPopup and closeWindow turn that into an error
    // through lookupFailure.
    return mOpener.getChecked();
}

CWindowCloser* CWindowSharedData::closer()
{
    if (!mCloser.owner())
        bindChildren();
    return mCloser.getChecked();
}

void CWindowSharedData::unlistenAll()
{
    // The handler goes first, and the reset target keeps later code from posting to it. Since a
    // sweep message still queued has no handler now, the retired groups are destroyed directly
    // below.
    if (mQueue && mSweep) {
        mQueue->removeHandler(mSweep);
        mSweep = platform::os::MessageTarget();
    }
    sweepRetired();
    CObject::unlistenAll();
}

void CWindowSharedData::sweepRetired()
{
    std::vector<CUpdateTimerGroup*> retired;
    // The list is emptied before anything is destroyed, so a group retired while the loop runs
    // lands in the fresh list and can't upset the iteration.
    retired.swap(mRetired);
    for (CUpdateTimerGroup* group : retired)
        CObject::destroyTree(group);
}

CError* CWindowSharedData::addWindow(CWindowRenderer* renderer)
{
    mWindows.add(renderer->getFullName());
    CError* error = updateBlocking();
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

CError* CWindowSharedData::removeWindow(CWindowRenderer* renderer)
{
    const CTextString name = renderer->getFullName();
    for (std::uint32_t i = 0; i < mWindows.count(); ++i) {
        if (mWindows[i] == name) {
            mWindows.removeAt(i);
            break;
        }
    }
    // The error is held back until the end, so the main window's name is cleared even if the
    // blocking update fails.
    CError* error = updateBlocking();
    if (getMainWindow() == renderer)
        mMainWindow = CTextString(); // an embedded editor has no loop of its own to end
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

// Null stands for an index past the end, a name that doesn't resolve and an object of another
// class alike.
CWindowRenderer* CWindowSharedData::window(std::uint32_t index) const
{
    return index < mWindows.count() ? dynamic_cast<CWindowRenderer*>(findObject(mWindows[index])) : nullptr;
}

CError* CWindowSharedData::updateBlocking()
{
    // A renderer registers during its own init, before the tree can find it
    // by name: names that do not resolve yet are left out; one of another
    // class is an error.
    std::vector<CWindowRenderer*> windows;
    for (std::uint32_t i = 0; i < mWindows.count(); ++i) {
        CObject* found = findObject(mWindows[i]);
        if (!found)
            continue;
        CWindowRenderer* w = nullptr;
        if (CError* error = findObjectChecked(mWindows[i], w))
            return NRV_PASS_ERROR(error);
        windows.push_back(w);
    }
    CView* modal = nullptr;
    // The last modal window in the list wins: with modal windows A and then B, B takes the input
    // and A is blocked unless it lies within B.
    for (CWindowRenderer* w : windows)
        if (CView* root = w->rootView(); root && root->getAttrBool(CTextString("is-modal-window")))
            modal = root;
    for (CWindowRenderer* w : windows) {
        CView* root = w->rootView();
        if (!root)
            continue;
        bool blocked = false;
        // Roots inside the modal one stay usable, such as a list opened from a dialog; the others
        // are blocked. Without a modal window every root gets 0, which lifts an earlier block.
        if (modal && root != modal) {
            const CTextString modalName = modal->getFullName();
            blocked = !(modalName.empty() || root->isWithin(modalName));
        }
        // Written only on a change, to spare the views needless attribute updates. The hasAttr
        // test makes sure that a root without the attribute gets it once, even when the value is
        // 0.
        if (root->getAttrInt(CTextString("is-blocked")) != (blocked ? 1 : 0) ||
            !root->hasAttr(CTextString("is-blocked")))
            if (CError* error = root->setAttrInt(CTextString("is-blocked"), blocked ? 1 : 0))
                return NRV_PASS_ERROR(error);
    }
    // Under a modal window nothing stays hovered or hinted: a view of a
    // blocked window would keep its hover look and its hint while it takes
    // no input.
    if (modal) {
        if (CError* error = setTopView(nullptr, nullptr))
            return NRV_PASS_ERROR(error);
        if (CError* error = setHover(nullptr))
            return NRV_PASS_ERROR(error);
    }
    return nullptr;
}

void CWindowSharedData::setMainWindow(CWindowRenderer* renderer)
{
    mMainWindow = renderer ? renderer->getFullName() : CTextString();
}

CWindowRenderer* CWindowSharedData::getMainWindow() const
{
    return mMainWindow.empty() ? nullptr : dynamic_cast<CWindowRenderer*>(findObject(mMainWindow));
}

// Opener and popup are replaced as a pair; passing null for both ends the popup record.
void CWindowSharedData::setPopup(CObject* opener, CWindowRenderer* popup)
{
    mPopupOpener = opener ? opener->getFullName() : CTextString();
    mPopupWindow = popup ? popup->getFullName() : CTextString();
}

CWindowRenderer* CWindowSharedData::getPopupWindow() const
{
    return mPopupWindow.empty() ? nullptr : dynamic_cast<CWindowRenderer*>(findObject(mPopupWindow));
}

void CWindowSharedData::setActiveWindow(CWindowRenderer* renderer)
{
    mActiveWindow = renderer ? renderer->getFullName() : CTextString();
}

CWindowRenderer* CWindowSharedData::getActiveWindow() const
{
    return mActiveWindow.empty() ? nullptr : dynamic_cast<CWindowRenderer*>(findObject(mActiveWindow));
}

// The first timer of an interval creates the group and later ones join it: two timers of 40 share
// one group. The group enters the map only after its class is checked, so a failure leaves the map
// as it was.
CError* CWindowSharedData::addUpdateTimer(CUpdateTimer* timer)
{
    const std::int32_t interval = timer->interval();
    auto it = mGroups.find(interval);
    if (it == mGroups.end()) {
        CAttrMap attrs;
        attrs.obtain(CTextString("interval"))->value.setInteger(interval);
        CObject* child = nullptr;
        if (CError* error = createChild(child, CTextString("ui:update-timer-group"), CTextString("group-timer"), true,
                                        &attrs, nullptr))
            return NRV_PASS_ERROR(error);
        auto* group = dynamic_cast<CUpdateTimerGroup*>(child);
        if (!group) {
            // Both names are copied before the child is destroyed, because the error text still
            // needs them.
            const CTextString tag("ui:update-timer-group");
            const CTextString name = child ? child->getShortName() : CTextString("group-timer");
            if (child)
                CObject::destroyTree(child);
            return NRV_NEW_ERROR("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class created "
                                 "(child tag '%1', child name '%2').",
                                 tag, name);
        }
        it = mGroups.emplace(interval, group).first;
    }
    it->second->addTimer(timer);
    return nullptr;
}

void CWindowSharedData::removeUpdateTimer(CUpdateTimer* timer)
{
    // The group is found by the timer's present interval, so a timer must be removed while it
    // still has the interval it was added with.
    auto it = mGroups.find(timer->interval());
    if (it == mGroups.end())
        return;
    CUpdateTimerGroup* group = it->second;
    group->removeTimer(timer);
    if (group->timerCount() != 0)
        return;
    // Leaves the map before it is destroyed or retired, so a new timer of this interval gets a
    // fresh group and never joins one that is about to go.
    mGroups.erase(it);
    if (!group->isTicking()) {
        CObject::destroyTree(group);
        return;
    }
    // Destroying the group inside its own pass would pull its system timer
    // out from under the tick being delivered: it goes after the pass.
    mRetired.push_back(group);
    if (!mSweep || !mSweep.post(kSweepMessage))
        logText("Update timer group retired without a queue; it goes with the shared data.", true);
}

CUpdateTimerGroup* CWindowSharedData::group(std::int32_t milliseconds) const
{
    auto it = mGroups.find(milliseconds);
    return it == mGroups.end() ? nullptr : it->second;
}

// Returns the time of the last updateClock, not the current time, so readers between two updates
// all see the same value.
double CWindowSharedData::windowTime() const
{
    CCriticalSectionLock hold(mLock);
    return mClock;
}

void CWindowSharedData::setClockForTesting(double seconds)
{
    CCriticalSectionLock hold(mLock);
    mClock = seconds;
}

void CWindowSharedData::updateClock()
{
    const double now = nowSeconds();
    CCriticalSectionLock hold(mLock);
    // The first call sets the start and the clock reads 0. With a start of 50.0, a later call at
    // 52.5 gives 2.5. A value from setClockForTesting lasts until the next call here.
    if (!mClockStarted) {
        mClockStarted = true;
        mClockStart = now;
    }
    mClock = now - mClockStart;
}

CError* CWindowSharedData::openPopup(const CTextString& parentName, const CTextString& popupTag,
                                     const CTextString& windowName, CAttrMap& args, const CTextString& closedWindow,
                                     bool showErrors)
{
    CWindowOpener* opener = this->opener();
    // The null pointer also tells lookupFailure which class to look for, so the error names the
    // real cause.
    if (!opener)
        return NRV_PASS_ERROR(lookupFailure(*this, CTextString(".window-opener"), opener));
    if (CError* error = opener->requestOpen(parentName, popupTag, windowName, args, closedWindow, showErrors))
        return NRV_PASS_ERROR(error);
    return nullptr;
}

CError* CWindowSharedData::closeWindow(CWindowRenderer* renderer)
{
    CWindowCloser* closer = this->closer();
    if (!closer)
        return NRV_PASS_ERROR(lookupFailure(*this, CTextString(".window-closer"), closer));
    CView* root = renderer ? renderer->rootView() : nullptr;
    if (!root)
        return nullptr;
    const std::int32_t id = closer->newQueue(renderer->getFullName());
    const CTextString rootName = root->getFullName();
    // Modal windows are queued first, then the rest, each pass from the end of the list. For roots
    // A, B and C within the closing one, with B modal, the order is B, C, A.
    for (bool modal : {true, false})
        for (std::uint32_t i = mWindows.count(); i-- > 0;) {
            CWindowRenderer* w = nullptr;
            if (CError* error = findObjectChecked(mWindows[i], w))
                return NRV_PASS_ERROR(error);
            CView* r = w->rootView();
            if (r && r->isWithin(rootName) && r->getAttrBool(CTextString("is-modal-window")) == modal)
                closer->addToQueue(id, r->getFullName());
        }
    // Started only once the queue is complete; a lookup error above returns before any window has
    // been asked to close.
    if (CError* error = closer->startQueue(id))
        return NRV_PASS_ERROR(error);
    return nullptr;
}

CObject* CWindowSharedData::create()
{
    return new CWindowSharedData();
}

void CWindowSharedData::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
}

} // namespace nrv
