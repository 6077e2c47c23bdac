#include "Core/CStdEventBridge.h"

#include "Core/CDebugLog.h"

#include <platform/os/MessageQueue.h>

#include <deque>
#include <mutex>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObject";
}

/// Shared by the bridge and the queue's handler, so a message that arrives
/// after the bridge is gone finds the state and drops its event.
struct CUIEventBridge::State {
    mutable std::mutex lock;
    std::deque<CAttrMap*> pending;
    CStdEventBridge* owner = nullptr;
    platform::os::MessageQueue* queue = nullptr;
    platform::os::MessageTarget target;

    void dropAll()
    {
        std::deque<CAttrMap*> dropped;
        {
            std::lock_guard<std::mutex> hold(lock);
            owner = nullptr;
            dropped.swap(pending);
        }
        for (CAttrMap* map : dropped)
            delete map;
    }
};

CUIEventBridge::CUIEventBridge(CStdEventBridge* owner) : mState(std::make_shared<State>())
{
    mState->owner = owner;
    mState->queue = platform::os::MessageQueue::current();
    if (!mState->queue)
        return;
    std::weak_ptr<State> weak = mState;
    mState->target = mState->queue->addHandler([weak](const platform::os::Message&) -> std::int64_t {
        std::shared_ptr<State> state = weak.lock();
        if (!state)
            return 0;
        CAttrMap* map = nullptr;
        CStdEventBridge* owner = nullptr;
        {
            std::lock_guard<std::mutex> hold(state->lock);
            if (state->pending.empty())
                return 0;
            map = state->pending.front();
            state->pending.pop_front();
            owner = state->owner;
        }
        if (owner) {
            if (CError* error = owner->handleBridgedEvent(*map)) {
                logError(error);
                discardError(error);
            }
        }
        delete map;
        return 0;
    });
}

CUIEventBridge::~CUIEventBridge()
{
    withdraw();
}

void CUIEventBridge::withdraw()
{
    if (mState->queue && mState->target) {
        mState->queue->removeHandler(mState->target);
        mState->target = platform::os::MessageTarget();
    }
    mState->dropAll();
}

std::uint32_t CUIEventBridge::pendingCount() const
{
    std::lock_guard<std::mutex> hold(mState->lock);
    return std::uint32_t(mState->pending.size());
}

CError* CUIEventBridge::postEvent(CAttrMap& args)
{
    if (!mState->queue)
        return NRV_NEW_ERROR("@nrvstr_CUIEventBridge_NoQueue The event bridge's thread has no message queue.");
    CAttrMap* copy = new CAttrMap();
    copyAttrMap(args, *copy);
    {
        std::lock_guard<std::mutex> hold(mState->lock);
        if (!mState->owner) {
            delete copy;
            return nullptr;
        }
        mState->pending.push_back(copy);
    }
    // One message per event; the handler takes the oldest event.
    if (!mState->target.post(kBridgeMessage)) {
        // The owner thread's queue is gone: nothing can deliver the event.
        std::lock_guard<std::mutex> hold(mState->lock);
        for (auto it = mState->pending.begin(); it != mState->pending.end(); ++it) {
            if (*it == copy) {
                mState->pending.erase(it);
                delete copy;
                break;
            }
        }
    }
    return nullptr;
}

CStdEventBridge::CStdEventBridge() : mBridge(new CUIEventBridge(this))
{
    becomeThreadOwner(mBridge);
}

CStdEventBridge::~CStdEventBridge()
{
    delete mBridge;
}

void CStdEventBridge::unlistenAll()
{
    mBridge->withdraw();
    CObject::unlistenAll();
}

CError* CStdEventBridge::handleBridgedEvent(CAttrMap& args)
{
    CObject* listener = findObject(getMapText(args, "listener"));
    if (!listener)
        return nullptr;
    if (listener->getObjectId() != getMapInteger(args, "listener-id"))
        return nullptr;
    if (CError* error = listener->runEvent(getMapText(args, "listener-proc"), args))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CObject* CStdEventBridge::create()
{
    return new CStdEventBridge();
}

void CStdEventBridge::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
}

} // namespace nrv
