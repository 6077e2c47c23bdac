#pragma once
// The framework's observer pair: a notifier keeps, per 64-bit topic key, the
// listeners attached to it and calls them when an update of the topic is
// announced. Notifiers and listeners are destroyed in any order on any
// thread: a process-wide registry of live notifiers (64 buckets) lets a
// listener check that its notifier still exists before touching it.
//
// Lock order when a listener acts: listener lock, bucket lock, notifier lock.
// A notifier's destruction leaves the registry and detaches its listeners in
// one step under its bucket lock (then its own lock), so a listener that
// finds it gone is also off its tables. A listener's notifier pointer is
// written only under the bucket lock of the notifier it names. notifyUpdate
// holds the notifier's lock while listeners run (re-entrant for the
// announcing thread); a notifier must not be destroyed while it notifies.
#include "Core/CCriticalSection.h"
#include "Core/CSortedMap.h"

#include <atomic>
#include <cstdint>

namespace nrv {

class CUpdateListener;

/// What a listener receives: the sender (defined by the notifier kind) and the topic key.
struct CUpdateRecord {
    const void* sender = nullptr;
    std::uint64_t topicKey = 0;
};

class CUpdateNotifier : public CCheckedObject {
public:
    /// Enters the notifier in the live registry.
    CUpdateNotifier();
    /// Leaves the registry, then detaches every listener.
    virtual ~CUpdateNotifier();
    CUpdateNotifier(const CUpdateNotifier&) = delete;
    CUpdateNotifier& operator=(const CUpdateNotifier&) = delete;

    /// The key of a topic; the base takes the topic value itself.
    virtual std::uint64_t getTopicKey(std::uint64_t topic);
    /// Calls every listener of the record's key (null: key 0) in address order.
    void notifyUpdate(const CUpdateRecord* record);

    std::uint32_t topicCount();
    std::uint32_t listenerCount(std::uint64_t key);
    /// Whether a notifier at that address is alive now.
    static bool isAlive(const CUpdateNotifier* notifier);

private:
    friend class CUpdateListener;
    using ListenerSet = CSortedMap<CUpdateListener*, bool>;

    CCriticalSection mLock;
    CSortedMap<std::uint64_t, ListenerSet*> mTopics;
};

class CUpdateListener : public CCheckedObject {
public:
    CUpdateListener() = default;
    /// Detaches from a live notifier.
    virtual ~CUpdateListener();
    CUpdateListener(const CUpdateListener&) = delete;
    CUpdateListener& operator=(const CUpdateListener&) = delete;

    /// Moves to another notifier and topic; null detaches.
    void listen(CUpdateNotifier* notifier, std::uint64_t topic);
    virtual void onUpdate(const CUpdateRecord& record) = 0;

    CUpdateNotifier* notifier();
    std::uint64_t topicKey() const { return mTopicKey; }

private:
    friend class CUpdateNotifier;
    void detachLocked();

    CCriticalSection mLock;
    std::atomic<CUpdateNotifier*> mNotifier{nullptr};
    std::uint64_t mTopicKey = 0;
};

/// A listener acting for an owner object.
template <typename Owner>
class COwnedUpdateListener : public CUpdateListener {
public:
    explicit COwnedUpdateListener(Owner* owner) : mOwner(owner) {}
    Owner* owner() const { return mOwner; }

private:
    Owner* mOwner;
};

} // namespace nrv
