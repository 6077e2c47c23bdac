#include "Core/CStdEventBridge.h"

#include "Core/CIdleWatch.h"

#include "Core/CDebugLog.h"

#include <platform/os/MessageQueue.h>

#include <climits>
#include <map>
#include <mutex>
#include <vector>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObject";
}

/// Shared by the bridge and the queue's handler, so a message that arrives
/// after the bridge is gone finds the state and drops its event.
struct CUIEventBridge::State {
    CStdEventBridge* owner = nullptr; // null once withdrawn
    platform::os::MessageQueue* queue = nullptr;
    platform::os::MessageTarget target;
};

namespace {

/// The pending registry: per bridge state, the queued copies by sequence
/// number. One lock for every bridge of the process.
struct PendingRegistry {
    std::mutex lock;
    std::int32_t nextSequence = 1;
    std::map<const void*, std::map<std::int32_t, CAttrMap*>> events;
};

PendingRegistry& registry()
{
    static PendingRegistry* instance = new PendingRegistry(); // outlives every static bridge
    return *instance;
}

/// Takes the bridge's entries out of the registry (the caller frees them).
std::vector<CAttrMap*> unregisterEvents(const void* key)
{
    std::vector<CAttrMap*> dropped;
    PendingRegistry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.events.find(key);
    if (it == r.events.end())
        return dropped;
    for (auto& entry : it->second)
        dropped.push_back(entry.second);
    r.events.erase(it);
    return dropped;
}

} // namespace

CUIEventBridge::CUIEventBridge(CStdEventBridge* owner) : mState(std::make_shared<State>())
{
    mState->owner = owner;
    mState->queue = platform::os::MessageQueue::current();
    {
        PendingRegistry& r = registry();
        std::lock_guard<std::mutex> hold(r.lock);
        r.events[mState.get()];
    }
    if (!mState->queue)
        return;
    std::weak_ptr<State> weak = mState;
    CUIEventBridge* self = this;
    mState->target = mState->queue->addHandler([weak, self](const platform::os::Message& message) -> std::int64_t {
        // A handler still queued after the bridge went finds no state.
        std::shared_ptr<State> state = weak.lock();
        if (!state || message.message != kBridgeMessage)
            return 0;
        // News from another thread wakes this one's parked timers; the
        // thread's own events (its timers' ticks among them) do not.
        if (message.wParam != 0)
            CIdleWatch::noteActivity();
        if (CError* error = self->deliverEvent(std::int32_t(message.lParam))) {
            logError(error);
            discardError(error);
        }
        return 0;
    });
}

CUIEventBridge::~CUIEventBridge()
{
    withdraw();
    // The registry entry itself goes with the bridge.
    for (CAttrMap* map : unregisterEvents(mState.get()))
        delete map;
}

void CUIEventBridge::withdraw()
{
    if (mState->queue && mState->target) {
        mState->queue->removeHandler(mState->target);
        mState->target = platform::os::MessageTarget();
    }
    mState->owner = nullptr;
    for (CAttrMap* map : unregisterEvents(mState.get()))
        delete map;
}

std::uint32_t CUIEventBridge::pendingCount() const
{
    PendingRegistry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.events.find(mState.get());
    return it == r.events.end() ? 0u : std::uint32_t(it->second.size());
}

std::int32_t CUIEventBridge::nextSequence()
{
    PendingRegistry& r = registry();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.nextSequence;
}

CError* CUIEventBridge::postEvent(CAttrMap& args)
{
    if (!mState->queue)
        return NRV_NEW_ERROR("@nrvstr_CUIEventBridge_NoQueue The event bridge's thread has no message queue.");
    CAttrMap* copy = new CAttrMap();
    copyAttrMap(args, *copy);
    std::int32_t sequence = 0;
    {
        PendingRegistry& r = registry();
        std::lock_guard<std::mutex> hold(r.lock);
        auto it = r.events.find(mState.get());
        if (it == r.events.end()) {
            delete copy; // withdrawn: dropped without error
            return nullptr;
        }
        sequence = r.nextSequence;
        // The counter wraps past the largest number back to 1, never to 0 or below.
        r.nextSequence = r.nextSequence == INT32_MAX ? 1 : r.nextSequence + 1;
        CAttrMap*& slot = it->second[sequence];
        delete slot; // a number reused after a wrap frees the old entry
        slot = copy;
    }
    const bool foreign = platform::os::MessageQueue::current() != mState->queue;
    if (!mState->target.post(kBridgeMessage, foreign ? 1 : 0, sequence))
        return NRV_NEW_ERROR("@nrvstr_CSystem_sendEvent_PostMessage Post message error %1.", CTextString("-1"));
    return nullptr;
}

CError* CUIEventBridge::deliverEvent(std::int32_t sequence)
{
    CAttrMap* map = nullptr;
    {
        PendingRegistry& r = registry();
        std::lock_guard<std::mutex> hold(r.lock);
        auto it = r.events.find(mState.get());
        if (it == r.events.end())
            return nullptr;
        auto entry = it->second.find(sequence);
        if (entry == it->second.end())
            return nullptr;
        map = entry->second;
        it->second.erase(entry);
    }
    CError* error = nullptr;
    if (CStdEventBridge* owner = mState->owner)
        error = owner->handleBridgedEvent(*map);
    delete map;
    if (error)
        return passError(error, "libnrv/Sources/UI/CUIEventBridge", __LINE__);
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
