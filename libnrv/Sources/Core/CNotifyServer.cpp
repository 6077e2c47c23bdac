/*
 * Stores listeners in three levels, from event name to sender name to listener object, and walks
 * them to deliver notifications. Each event record has its own lock and a stack of running
 * dispatches: notify queues its direct deliveries there, and removeListener edits those queues
 * while handlers run. Event records stay until the server is destroyed, which is why findEvent can
 * hand out a pointer after dropping the table lock. The static calls reach a server through an id
 * registry and hold its lock while they use the server.
 */
#include "Core/CNotifyServer.h"
#include "Core/CModuleUnload.h"

#include "Core/CObject.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CNotifyServer";

struct Registry {
    CCriticalSection lock;
    CSortedMap<std::int32_t, CNotifyServer*> servers;
    std::int32_t counter = 0;
};

Registry& registry()
{
    // Outlives static destruction; a module deletes it at its unload.
    static Registry* instance = [] {
        Registry* created = new Registry();
        atModuleUnload(&deleteObject<Registry>, created);
        return created;
    }();
    return *instance;
}

// takesArgs tells which of the two callbacks is in use, so entries of different kinds are unequal
// before any callback is compared.
bool sameHandler(const CEventEntry& a, const CEventEntry& b)
{
    if (a.takesArgs != b.takesArgs)
        return false;
    return a.takesArgs ? a.withArgs == b.withArgs : a.plain == b.plain;
}
} // namespace

// Listener objects are only keys here and are not owned; the name strings and the per-sender
// tables are.
CNotifyServer::EventRecord::~EventRecord()
{
    for (auto* s = senders.first(); s; s = senders.next(s)) {
        for (auto* l = s->value->first(); l; l = s->value->next(l))
            delete l->value.handlerName;
        delete s->value;
    }
    for (Dispatch* d : dispatchStack)
        delete d;
}

CNotifyServer::CNotifyServer()
{
    Registry& r = registry();
    CCriticalSectionLock hold(r.lock);
    // Drawing the id and filing the server happen under one lock. The counter is raised first, so
    // 0 is not given to the first server and CObject::getNotifyServerId can return it for "no
    // server".
    mId = ++r.counter;
    r.servers.obtain(mId)->value = this;
}

CNotifyServer::~CNotifyServer()
{
    {
        // Waits for a notifyById still working in this server, since that call holds the same lock
        // to its end. Once the id is erased no other thread can find the server, and the tables
        // below can go.
        Registry& r = registry();
        CCriticalSectionLock hold(r.lock);
        r.servers.erase(mId);
    }
    for (auto* e = mEvents.first(); e; e = mEvents.next(e))
        delete e->value;
}

std::int32_t CNotifyServer::nextObjectId()
{
    CCriticalSectionLock hold(mObjectIdLock);
    return mObjectCounter++;
}

CNotifyServer::EventRecord* CNotifyServer::findEvent(const CTextString& event, bool create)
{
    CCriticalSectionLock hold(mTableLock);
    if (auto* found = mEvents.find(event))
        return found->value;
    if (!create)
        return nullptr;
    EventRecord* record = new EventRecord();
    mEvents.obtain(event)->value = record;
    return record;
}

void CNotifyServer::addListener(CObject* listener, const CEventEntry& entry, const CTextString& handlerName,
                                const CTextString& sender, const CTextString& event)
{
    EventRecord* record = findEvent(event, true);
    CCriticalSectionLock hold(record->lock);
    auto* senderEntry = record->senders.obtain(sender);
    if (!senderEntry->value)
        senderEntry->value = new ListenerTable();
    // A listener has one record per event and sender: listening again replaces the handler and
    // reuses the name string, and does not lead to a second delivery.
    auto* listenerEntry = senderEntry->value->obtain(listener);
    listenerEntry->value.entry = entry;
    if (!listenerEntry->value.handlerName)
        listenerEntry->value.handlerName = new CTextString();
    listenerEntry->value.handlerName->assign(handlerName);
}

void CNotifyServer::removeListener(CObject* listener, const CTextString& sender, const CTextString& event)
{
    EventRecord* record = findEvent(event, false);
    if (!record)
        return;
    CCriticalSectionLock hold(record->lock);
    auto* senderEntry = record->senders.find(sender);
    if (!senderEntry)
        return;
    auto* listenerEntry = senderEntry->value->find(listener);
    if (!listenerEntry)
        return;
    const CEventEntry removed = listenerEntry->value.entry;
    for (Dispatch* dispatch : record->dispatchStack) {
        // Closes up the deliveries not yet made; those before next are done and stay put. With
        // next 2, five pending and a match at index 3, index 4 moves to 3 and the size becomes 4.
        // A delivery to the same listener through a different handler is kept.
        std::uint32_t write = dispatch->next;
        for (std::uint32_t read = dispatch->next; read < dispatch->pending.size(); ++read) {
            const Delivery& d = dispatch->pending[read];
            if (d.listener == listener && sameHandler(d.entry, removed))
                continue;
            dispatch->pending[write++] = d;
        }
        dispatch->pending.setSize(write);
    }
    delete listenerEntry->value.handlerName;
    senderEntry->value->erase(listener);
    // A sender's table goes with its last listener, so a sender entry that is found has at least
    // one.
    if (senderEntry->value->empty()) {
        delete senderEntry->value;
        record->senders.erase(sender);
    }
}

std::uint32_t CNotifyServer::listenerCount(const CTextString& sender, const CTextString& event)
{
    EventRecord* record = findEvent(event, false);
    if (!record)
        return 0;
    CCriticalSectionLock hold(record->lock);
    auto* senderEntry = record->senders.find(sender);
    return senderEntry ? senderEntry->value->size() : 0;
}

CError* CNotifyServer::notify(const CTextString& sender, const CTextString& event, CAttrMap& args,
                              bool throughBridge)
{
    EventRecord* record = findEvent(event, false);
    if (!record)
        return nullptr;
    // An event nobody has listened to returns before args is touched; for a known event both
    // entries are set even if this sender has no listeners.
    setMapText(args, "sender", sender);
    setMapText(args, "event-name", event);
    CCriticalSectionLock hold(record->lock);
    auto* senderEntry = record->senders.find(sender);
    if (!senderEntry)
        return nullptr;
    Dispatch* dispatch = new Dispatch();
    // A handler may notify the same event again on this thread, which pushes another dispatch on
    // top. Such calls nest under the re-entrant lock, so the last element is this call's own when
    // it is removed below.
    record->dispatchStack.add(dispatch);
    CError* error = nullptr;
    const std::int32_t thread = currentThreadId();
    ListenerTable* listeners = senderEntry->value;
    for (auto* l = listeners->first(); l && !error; l = listeners->next(l)) {
        CObject* listener = l->key;
        std::int32_t ownerThread = 0;
        CObjectEventBridge* bridge = nullptr;
        if (!listener->findThreadOwner(&ownerThread, &bridge))
            continue;
        if (throughBridge || ownerThread != thread) {
            if (!bridge)
                continue;
            setMapText(args, "listener", listener->getFullName());
            setMapInteger(args, "listener-id", listener->getObjectId());
            setMapText(args, "listener-proc", *l->value.handlerName);
            error = bridge->postEvent(args);
        } else {
            // Only queued here and called after the walk, because a handler may remove listeners
            // and so delete the table being walked.
            dispatch->pending.add(Delivery{listener, l->value.entry});
        }
    }
    // The count is read anew after every call: removeListener may close up
    // the pending deliveries meanwhile.
    while (!error && dispatch->next < dispatch->pending.size()) {
        // Copied, and counted as made, before the call: the handler may shrink pending, and
        // removeListener touches only deliveries from next on.
        const Delivery d = dispatch->pending[dispatch->next++];
        error = d.entry.takesArgs ? d.entry.withArgs(d.listener, args) : d.entry.plain(d.listener);
    }
    record->dispatchStack.removeAt(record->dispatchStack.size() - 1);
    delete dispatch;
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

bool CNotifyServer::notifyById(std::int32_t serverId, const CTextString& sender, const CTextString& event,
                               CAttrMap& args, CError** error)
{
    Registry& r = registry();
    CCriticalSectionLock hold(r.lock);
    auto* found = r.servers.find(serverId);
    if (!found)
        return false;
    CError* result = found->value->notify(sender, event, args, true);
    // The return value tells that the server was found, not that delivery succeeded; without an
    // error slot a failure is dropped.
    if (error)
        *error = result;
    else
        discardError(result);
    return true;
}

bool CNotifyServer::isRegistered(std::int32_t serverId)
{
    Registry& r = registry();
    CCriticalSectionLock hold(r.lock);
    return r.servers.find(serverId) != nullptr;
}

} // namespace nrv
