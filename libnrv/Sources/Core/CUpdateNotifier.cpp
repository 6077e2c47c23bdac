#include "Core/CUpdateNotifier.h"
#include "Core/CModuleUnload.h"

#include <cstdint>

namespace nrv {
namespace {

struct Bucket {
    CCriticalSection lock;
    CSortedMap<const CUpdateNotifier*, bool> live;
};

Bucket& bucketOf(const CUpdateNotifier* notifier)
{
    // Outlives static destruction (notifiers may be destroyed then); a
    // module deletes it at its unload.
    static Bucket* buckets = [] {
        Bucket* created = new Bucket[64];
        atModuleUnload(&deleteArray<Bucket>, created);
        return created;
    }();
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(notifier);
    return buckets[((a >> 4) ^ (a >> 12) ^ (a >> 20) ^ (a >> 28)) & 63];
}
} // namespace

CUpdateNotifier::CUpdateNotifier()
{
    Bucket& bucket = bucketOf(this);
    CCriticalSectionLock hold(bucket.lock);
    bucket.live.obtain(this)->value = true;
}

CUpdateNotifier::~CUpdateNotifier()
{
    CTeardownProbe::report(CTeardownProbe::Step::Notifier, this);
    // Leaving the registry and detaching the listeners happen under the
    // bucket lock together: a listener that then finds this notifier gone
    // can never be left in its tables (and be freed while they name it).
    Bucket& bucket = bucketOf(this);
    CCriticalSectionLock bucketHold(bucket.lock);
    bucket.live.erase(this);
    CCriticalSectionLock hold(mLock);
    for (auto* topic = mTopics.first(); topic; topic = mTopics.next(topic)) {
        for (auto* l = topic->value->first(); l; l = topic->value->next(l))
            l->key->mNotifier.store(nullptr);
        delete topic->value;
    }
    mTopics.clear();
}

std::uint64_t CUpdateNotifier::getTopicKey(std::uint64_t topic)
{
    return topic;
}

void CUpdateNotifier::notifyUpdate(const CUpdateRecord* record)
{
    const CUpdateRecord empty;
    const CUpdateRecord& r = record ? *record : empty;
    CCriticalSectionLock hold(mLock);
    auto* topic = mTopics.find(r.topicKey);
    if (!topic)
        return;
    for (auto* l = topic->value->first(); l;) {
        // The next one is looked up after the call: a listener may detach itself.
        CUpdateListener* listener = l->key;
        listener->onUpdate(r);
        topic = mTopics.find(r.topicKey);
        if (!topic)
            return;
        l = topic->value->first();
        while (l && !(listener < l->key))
            l = topic->value->next(l);
    }
}

std::uint32_t CUpdateNotifier::topicCount()
{
    CCriticalSectionLock hold(mLock);
    return mTopics.size();
}

std::uint32_t CUpdateNotifier::listenerCount(std::uint64_t key)
{
    CCriticalSectionLock hold(mLock);
    auto* topic = mTopics.find(key);
    return topic ? topic->value->size() : 0;
}

bool CUpdateNotifier::isAlive(const CUpdateNotifier* notifier)
{
    Bucket& bucket = bucketOf(notifier);
    CCriticalSectionLock hold(bucket.lock);
    return bucket.live.find(notifier) != nullptr;
}

void CUpdateListener::detachLocked()
{
    CUpdateNotifier* old = mNotifier.load();
    if (!old)
        return;
    Bucket& bucket = bucketOf(old);
    CCriticalSectionLock bucketHold(bucket.lock);
    // A notifier destroyed meanwhile has already cleared the pointer.
    if (mNotifier.load() != old || !bucket.live.find(old))
        return;
    mNotifier.store(nullptr);
    CCriticalSectionLock hold(old->mLock);
    if (auto* topic = old->mTopics.find(mTopicKey)) {
        topic->value->erase(this);
        if (topic->value->empty()) {
            delete topic->value;
            old->mTopics.erase(mTopicKey);
        }
    }
}

void CUpdateListener::listen(CUpdateNotifier* notifier, std::uint64_t topic)
{
    CCriticalSectionLock hold(mLock);
    detachLocked();
    if (!notifier)
        return;
    Bucket& bucket = bucketOf(notifier);
    CCriticalSectionLock bucketHold(bucket.lock);
    // A notifier that is gone is not remembered: nothing could detach from it.
    if (!bucket.live.find(notifier))
        return;
    mNotifier.store(notifier);
    mTopicKey = notifier->getTopicKey(topic);
    CCriticalSectionLock notifierHold(notifier->mLock);
    auto* entry = notifier->mTopics.obtain(mTopicKey);
    if (!entry->value)
        entry->value = new CUpdateNotifier::ListenerSet();
    entry->value->obtain(this)->value = true;
}

CUpdateNotifier* CUpdateListener::notifier()
{
    return mNotifier.load();
}

CUpdateListener::~CUpdateListener()
{
    CTeardownProbe::report(CTeardownProbe::Step::Listener, this);
    CCriticalSectionLock hold(mLock);
    detachLocked();
}

} // namespace nrv
