/*
 * Hands out numbered slots to plug-in instances and keeps what they exchange there: timed records
 * queued by name, subscription changes waiting to be applied, and display labels. An instance
 * acquires a slot, records are appended with pushRecord and aged out with expire, and release
 * empties the slot again. Subscribers add their changes to a pending map, which takePending hands
 * over as a whole. The change counter moves when the label shown for a slot changes, so a poller
 * can tell when to call writeLabels again.
 */
#include "Audio/Viz/CAudioVizSlotManager.h"

#include <mutex>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizSlotManager";

} // namespace

CAudioVizSlotManager::CSlot::~CSlot()
{
    for (CLabel& l : labels)
        delete l.label;
    delete pending;
    delete subscriptions;
    if (dataQueue) {
        // CQueue has no destructor of its own, so each list is freed here before the map that
        // holds its ends.
        for (auto* e = dataQueue->first(); e; e = dataQueue->next(e))
            deleteQueue(e->value);
        delete dataQueue;
    }
}

CAudioVizSlotManager::~CAudioVizSlotManager() = default;

CAudioVizSlotManager& CAudioVizSlotManager::join(std::int32_t& instanceId)
{
    static std::mutex creation;
    static CAudioVizSlotManager* manager = nullptr;
    std::lock_guard<std::mutex> guard(creation);
    if (!manager)
        manager = new CAudioVizSlotManager; // lives until the process ends
    instanceId = ++manager->instanceCounter;
    return *manager;
}

std::int32_t CAudioVizSlotManager::nextInstanceId()
{
    CCriticalSectionLock guard(lock);
    return ++instanceCounter;
}

std::int32_t CAudioVizSlotManager::getChangeCounter()
{
    CCriticalSectionLock guard(lock);
    return changeCounter;
}

void CAudioVizSlotManager::deleteQueue(CQueue& queue)
{
    for (CQueueItem* item = queue.oldest; item;) {
        // The link is saved first because the item is gone after the delete, which also frees its
        // record.
        CQueueItem* newer = item->newer;
        delete item;
        item = newer;
    }
    queue.oldest = queue.newest = nullptr;
}

CAudioVizSlotManager::CSlot* CAudioVizSlotManager::acquire(std::int32_t index, std::int32_t id)
{
    CSlot* s = slot(index);
    if (!s)
        return nullptr;
    CCriticalSectionLock guard(s->dataLock);
    // -1 marks a free slot. An instance that already owns the slot gets null as well.
    if (s->owner != -1)
        return nullptr;
    s->owner = id;
    return s;
}

// Both callers hold the manager's lock. With labels from instances 7 and 9, removing 9 returns
// false because 7 is still shown, while removing 7 returns true because 9 moves to the front.
bool CAudioVizSlotManager::removeLabel(CSlot& s, std::int32_t id)
{
    for (std::uint32_t i = 0; i < s.labels.size(); ++i) {
        if (s.labels[i].instance != id)
            continue;
        delete s.labels[i].label;
        s.labels.removeAt(i);
        return i == 0 || s.labels.empty();
    }
    return false;
}

void CAudioVizSlotManager::release(std::int32_t index, std::int32_t id)
{
    CSlot* s = slot(index);
    if (!s)
        return;
    {
        CCriticalSectionLock guard(s->dataLock);
        // Anyone but the owner leaves here, before queues or labels are touched.
        if (s->owner != id)
            return;
        s->owner = -1;
        if (s->dataQueue) {
            for (auto* e = s->dataQueue->first(); e; e = s->dataQueue->next(e))
                deleteQueue(e->value);
            delete s->dataQueue;
            s->dataQueue = nullptr;
        }
    }
    // The data lock is left before the manager's lock is taken.
    CCriticalSectionLock guard(lock);
    // Another instance may acquire the slot between the two locks; removal goes by id, so a label
    // it publishes there is not affected.
    if (removeLabel(*s, id))
        ++changeCounter;
}

void CAudioVizSlotManager::changePending(CSlot& s, const CTextString& name, std::int32_t step)
{
    CCriticalSectionLock guard(s.pendingLock);
    if (!s.pending)
        s.pending = new CSortedMap<CTextString, std::int32_t>;
    auto* e = s.pending->obtain(name);
    // Changes are summed per name: two subscribes and one unsubscribe leave 1, and a matching pair
    // cancels out and leaves no entry.
    e->value += step;
    // An entry is never 0.
    if (e->value == 0)
        s.pending->erase(e);
}

void CAudioVizSlotManager::queueSubscribe(std::int32_t index, const CTextString& name)
{
    if (CSlot* s = slot(index))
        changePending(*s, name, 1);
}

void CAudioVizSlotManager::queueUnsubscribe(std::int32_t index, const CTextString& name)
{
    if (CSlot* s = slot(index))
        changePending(*s, name, -1);
}

CSortedMap<CTextString, std::int32_t>* CAudioVizSlotManager::takePending(CSlot& s)
{
    CCriticalSectionLock guard(s.pendingLock);
    auto* taken = s.pending;
    // With the pointer cleared, the next change starts a new map, and the caller can work through
    // the taken one without holding the lock.
    s.pending = nullptr;
    return taken;
}

void CAudioVizSlotManager::expire(CSlot& s, double now)
{
    CCriticalSectionLock guard(s.dataLock);
    if (!s.dataQueue)
        return;
    for (auto* e = s.dataQueue->first(); e; e = s.dataQueue->next(e)) {
        CQueue& q = e->value;
        // The loop stops at the first item that is recent enough, so it relies on items being
        // pushed in time order. At now = 10.0 an item of time 9.2 is deleted and one of 9.25
        // stays.
        while (q.oldest && q.oldest->time < now - kExpiry) {
            CQueueItem* item = q.oldest;
            q.oldest = item->newer;
            if (q.oldest)
                q.oldest->older = nullptr;
            else
                q.newest = nullptr;
            delete item;
        }
    }
}

void CAudioVizSlotManager::removeDataSet(CSlot& s, const CTextString& name)
{
    CCriticalSectionLock guard(s.dataLock);
    if (!s.dataQueue)
        return;
    if (auto* e = s.dataQueue->find(name)) {
        // The items must go before the entry, since erasing the entry drops the only pointers to
        // them.
        deleteQueue(e->value);
        s.dataQueue->erase(e);
    }
}

void CAudioVizSlotManager::clearDataQueue(CSlot& s)
{
    CCriticalSectionLock guard(s.dataLock);
    if (!s.dataQueue)
        return;
    for (auto* e = s.dataQueue->first(); e; e = s.dataQueue->next(e))
        deleteQueue(e->value);
    delete s.dataQueue;
    s.dataQueue = nullptr;
}

void CAudioVizSlotManager::pushRecord(CSlot& s, const CTextString& name, CAudioVizData* record,
                                      std::int32_t expectedReaders)
{
    CCriticalSectionLock guard(s.dataLock);
    if (!s.dataQueue)
        s.dataQueue = new CSortedMap<CTextString, CQueue>;
    CQueue& q = s.dataQueue->obtain(name)->value;
    auto* item = new CQueueItem;
    // An item without a record gets time 0.0, so it expires once now passes 0.75.
    item->time = record ? record->time : 0.0;
    item->record = record;
    item->expectedReaders = expectedReaders;
    item->older = q.newest;
    if (q.newest)
        q.newest->newer = item;
    else
        q.oldest = item;
    q.newest = item;
}

void CAudioVizSlotManager::publishLabels(const CSortedMap<std::int32_t, CTextString>& labels, std::int32_t id)
{
    CCriticalSectionLock guard(lock);
    bool changed = false;
    for (std::int32_t i = 0; i < kSlotCount; ++i)
        if (!labels.find(i))
            changed = removeLabel(slots[i], id) || changed;
    for (auto* e = labels.first(); e; e = labels.next(e)) {
        CSlot* s = slot(e->key);
        if (!s)
            continue;
        bool found = false;
        for (std::uint32_t i = 0; i < s->labels.size() && !found; ++i) {
            if (s->labels[i].instance != id)
                continue;
            found = true;
            if (s->labels[i].label->compare(e->value) != 0) {
                *s->labels[i].label = e->value;
                // Only the text at index 0 is shown, so an edit further back does not count as a
                // change.
                changed = changed || i == 0;
            }
        }
        if (!found) {
            // Tested before the add: a label that joins an occupied slot goes to the back and is
            // not shown.
            changed = changed || s->labels.empty();
            s->labels.add(CLabel{id, new CTextString(e->value)});
        }
    }
    if (changed)
        ++changeCounter;
}

CError* CAudioVizSlotManager::writeLabels(COutputStream& stream)
{
    CCriticalSectionLock guard(lock);
    // Counting and writing happen under one lock, so the count matches the entries that follow.
    std::uint32_t count = 0;
    for (const CSlot& s : slots)
        count += s.labels.empty() ? 0 : 1;
    NRV_RETURN_IF_ERROR(stream.writeUInt32(count));
    for (std::int32_t i = 0; i < kSlotCount; ++i) {
        if (slots[i].labels.empty())
            continue;
        NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(i)));
        NRV_RETURN_IF_ERROR(stream.writeString(*slots[i].labels[0].label));
    }
    return nullptr;
}

} // namespace nrv
