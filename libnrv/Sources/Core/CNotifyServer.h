#pragma once
// The switchboard of one object tree: who listens to which event of which
// sender (by full name), delivery of announced events (directly on the
// announcing thread, or through the listeners' event bridges), the tree's
// object ids, and a process-wide registry by server id through which other
// threads reach the tree and learn safely that it is gone.
//
// Lock order: registry lock, then table lock, then an event's lock; the
// table lock is released before an event lock is taken. The event lock is
// held for the whole notification, handlers included (it is re-entrant, so a
// handler may notify, listen, unlisten or destroy listeners).
#include "Core/CAttrValue.h"
#include "Core/CClassRecord.h"
#include "Core/CCriticalSection.h"
#include "Core/CError.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"

#include <cstdint>

namespace nrv {

class CObject;

class CNotifyServer : public CCheckedObject {
public:
    /// Takes the next server id (1, 2, 3 …) and enters the registry.
    CNotifyServer();
    /// Leaves the registry, then frees every record.
    ~CNotifyServer();
    CNotifyServer(const CNotifyServer&) = delete;
    CNotifyServer& operator=(const CNotifyServer&) = delete;

    std::int32_t getId() const { return mId; }
    /// The counter's value, then the counter grows by one. Any thread.
    std::int32_t nextObjectId();

    void addListener(CObject* listener, const CEventEntry& entry, const CTextString& handlerName,
                     const CTextString& sender, const CTextString& event);
    /// Also cancels this listener's deliveries that running notifications have not made yet.
    void removeListener(CObject* listener, const CTextString& sender, const CTextString& event);
    /// Delivers an event to the listeners of (sender, event); fills "sender"
    /// and "event-name" in args. Stops at the first posting or handler error.
    CError* notify(const CTextString& sender, const CTextString& event, CAttrMap& args, bool throughBridge);

    /// Listener records of (sender, event), for tests and diagnostics.
    std::uint32_t listenerCount(const CTextString& sender, const CTextString& event);

    /// Under the registry lock: the server of that id notifies with the
    /// through-bridge flag. False (nothing sent) when the id is gone.
    static bool notifyById(std::int32_t serverId, const CTextString& sender, const CTextString& event,
                           CAttrMap& args, CError** error = nullptr);
    static bool isRegistered(std::int32_t serverId);

private:
    struct ListenerRecord {
        CEventEntry entry;
        CTextString* handlerName = nullptr;
    };
    struct Delivery {
        CObject* listener;
        CEventEntry entry;
    };
    struct Dispatch : CCheckedObject {
        CSmallArray<Delivery, 16> pending;
        std::uint32_t next = 0;
    };
    using ListenerTable = CSortedMap<CObject*, ListenerRecord>;
    struct EventRecord : CCheckedObject {
        CCriticalSection lock;
        CSortedMap<CTextString, ListenerTable*> senders;
        CSmallArray<Dispatch*, 3> dispatchStack;
        ~EventRecord();
    };

    EventRecord* findEvent(const CTextString& event, bool create);

    std::int32_t mId;
    CCriticalSection mObjectIdLock;
    std::int32_t mObjectCounter = 0;
    CCriticalSection mTableLock;
    CSortedMap<CTextString, EventRecord*> mEvents;
};

/// Where a thread owner's events are posted: takes a copy of the arguments
/// and delivers them later on the bridge's thread.
class CObjectEventBridge : public CCheckedObject {
public:
    virtual ~CObjectEventBridge() = default;
    virtual CError* postEvent(CAttrMap& args) = 0;
};

} // namespace nrv
