// Export of the collector's data through the process-wide slots: the
// group-to-slot choice, the owned slots' subscriptions (audio thread), the
// reading of other instances' slots into "viz-data" and the slot labels.
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Viz/CAudioVizCollector.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizCollector";

// Rounds one element of a parameter to the nearest integer, halves away from zero: 2.5 becomes 3
// and -2.5 becomes -3. A null parameter counts as 0.
std::int32_t roundedValue(CAudioParam* p, std::int32_t element)
{
    const double v = p ? p->getValue(0, element, 0.0) : 0.0;
    // Written as a negated range test so that NaN, which fails both comparisons, also ends up as
    // 0. The bounds keep the cast below inside the int32 range.
    if (!(v > -1e9 && v < 1e9))
        return 0;
    return std::int32_t(v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v));
}

} // namespace

// paramCollector has to be set before this call: without it no parameter is obtained here and
// publishSlotLabels returns without publishing.
void CAudioVizCollector::enableExport(CAudioVizSlotManager* manager, std::int32_t id,
                                      const CTextString& exportName, const CTextString& colourName)
{
    slotManager = manager;
    instanceId = id;
    exportSlotParamName = exportName;
    colourParamName = colourName;
    if (paramCollector) {
        // Obtained once here: the audio thread never looks a name up.
        exportSlotParam = paramCollector->obtainParam(exportSlotParamName);
        colourParam = paramCollector->obtainParam(colourParamName);
        groupNamesParam = paramCollector->obtainParam(CTextString("plugin.modMain.io-params.group-names"));
        instanceNameParam = paramCollector->obtainParam(CTextString("plugin.modMain.instance-name"));
    }
    // The first slot update is triggered by exportChanged below. Taking the count here keeps
    // processSlots from treating the value already present as a further change.
    exportSlotCountSeen = exportSlotParam ? exportSlotParam->getChangeCount() : 0;
    exportChanged = true;
    lastLabelCounterAudio = lastLabelCounterSent = -1;
    publishSlotLabels();
}

namespace {

/// The change counts of the parameters a label is made of (0 for a missing one).
void labelCounts(CAudioParam* const (&params)[4], std::uint32_t (&counts)[4])
{
    for (std::uint32_t i = 0; i < 4; ++i)
        counts[i] = params[i] ? params[i]->getChangeCount() : 0;
}

} // namespace

void CAudioVizCollector::publishSlotLabels()
{
    if (!slotManager || !paramCollector)
        return;
    // Held until publishLabels has returned, so concurrent callers cannot mix their counts and
    // labels or publish an older set after a newer one.
    CCriticalSectionLock guard(labelLock);
    // The counts are taken before the values: a change racing with this
    // reading moves a count past them and is published on the next pass.
    CAudioParam* const params[4] = {exportSlotParam, colourParam, groupNamesParam, instanceNameParam};
    labelCounts(params, labelCountsSeen);
    const CTextString instanceName = instanceNameParam ? instanceNameParam->getStringValue(0, 0) : CTextString();
    CSortedMap<std::int32_t, CTextString> labels;
    for (std::int32_t g = 0; g < kGroups; ++g) {
        const std::int32_t slot = exportSlotOf(exportSlotParam ? exportSlotParam->getValue(0, g, 0.0) : 0.0);
        if (slot < 0)
            continue;
        const CTextString groupName = groupNamesParam ? groupNamesParam->getStringValue(0, g) : CTextString();
        // Labels are keyed by slot, so when two groups choose the same slot the higher group's
        // label replaces the lower one's. An element value of 3 gives slot 2, and the label shows
        // 3 again.
        labels.obtain(slot)->value = formatSlotLabel(slot, instanceName, groupName, roundedValue(colourParam, g));
    }
    slotManager->publishLabels(labels, instanceId);
}

bool CAudioVizCollector::refreshSlotLabels()
{
    if (!slotManager || !paramCollector)
        return false;
    {
        // The inner block drops the lock before publishSlotLabels, which takes labelLock itself.
        // Counts are compared for inequality only, so a counter that wraps around still registers
        // as moved.
        CCriticalSectionLock guard(labelLock);
        CAudioParam* const params[4] = {exportSlotParam, colourParam, groupNamesParam, instanceNameParam};
        std::uint32_t counts[4];
        labelCounts(params, counts);
        bool moved = false;
        for (std::uint32_t i = 0; i < 4; ++i)
            moved = moved || counts[i] != labelCountsSeen[i];
        if (!moved)
            return false;
    }
    publishSlotLabels();
    return true;
}

void CAudioVizCollector::unlistenAll()
{
    // A slot left owned by a closed instance could never be taken by another.
    for (std::int32_t g = 0; g < kGroups && slotManager; ++g) {
        if (!ownedSlots[g])
            continue;
        // The release goes by slot number, so groupSlots must still hold the number under which
        // this slot was acquired.
        slotManager->release(groupSlots[g], instanceId);
        ownedSlots[g] = nullptr;
        --ownedSlotCount;
    }
    CObject::unlistenAll();
}

// Brings each group's owned slot in line with the parameter. An unchanged group is skipped if it
// owns its slot or exports nothing; an unchanged group whose earlier acquire failed falls through
// and tries again. A group moving from slot 2 to slot 5 first takes back the listen counts that
// slot 2 brought, releases it, then acquires slot 5 and adds the counts waiting there. Needs
// slotManager to be set.
void CAudioVizCollector::updateExportSlots()
{
    CAudioParam* exportParam = exportSlotParam;
    acquireFailed = false;
    for (std::int32_t g = 0; g < kGroups; ++g) {
        const std::int32_t s = exportSlotOf(exportParam ? exportParam->getValue(0, g, 0.0) : 0.0);
        if (s == groupSlots[g]) {
            if (ownedSlots[g] || s == -1)
                continue;
        } else if (ownedSlots[g]) {
            --ownedSlotCount;
            // The subscriptions are walked before the release, while the slot still belongs to
            // this instance. Each stored total is subtracted in one step: a name with 3 listeners
            // is changed by -3.
            if (ownedSlots[g]->subscriptions)
                for (auto* e = ownedSlots[g]->subscriptions->first(); e; e = ownedSlots[g]->subscriptions->next(e))
                    changeListenCount(*dataSet(findSlotHandle(e->key)), -e->value, g);
            slotManager->release(groupSlots[g], instanceId);
            ownedSlots[g] = nullptr;
        }
        // Stored even when the acquire below fails, so the next pass recognises the group as
        // unchanged but without a slot.
        groupSlots[g] = s;
        if (s == -1)
            continue;
        CAudioVizSlotManager::CSlot* slot = slotManager->acquire(s, instanceId);
        if (!slot) {
            acquireFailed = true;
            continue;
        }
        ownedSlots[g] = slot;
        ++ownedSlotCount;
        // Subscriptions stay with the slot, not the instance, so a new owner has to take over the
        // totals already recorded in it.
        if (slot->subscriptions)
            for (auto* e = slot->subscriptions->first(); e; e = slot->subscriptions->next(e))
                changeListenCount(*dataSet(findSlotHandle(e->key)), e->value, g);
    }
}

void CAudioVizCollector::processSlots()
{
    // The export-slot parameter may have been set on any thread, the host's
    // audio thread included; its change count is all that thread touched.
    if (exportSlotParam) {
        const std::uint32_t count = exportSlotParam->getChangeCount();
        if (count != exportSlotCountSeen) {
            exportSlotCountSeen = count;
            exportChanged.store(true, std::memory_order_release);
        }
    }
    // Reading and clearing in one atomic step means a request arriving during the update stays set
    // and is served by the next call.
    bool update = exportChanged.exchange(false, std::memory_order_acq_rel);
    // While some slot could not be acquired, a retry is made only when the manager's change
    // counter has moved since the last look, not on every call.
    if (acquireFailed) {
        const std::int32_t counter = slotManager->getChangeCounter();
        update = update || counter != lastLabelCounterAudio;
        lastLabelCounterAudio = counter;
    }
    if (update)
        updateExportSlots();
    const double now = env ? env->streamTime.load(std::memory_order_relaxed) : 0.0;
    for (std::int32_t g = 0; g < kGroups && ownedSlotCount > 0; ++g) {
        CAudioVizSlotManager::CSlot* slot = ownedSlots[g];
        if (!slot)
            continue;
        // Runs before the pending changes are taken, and for each owned slot on each call, whether
        // or not a subscription changed.
        CAudioVizSlotManager::expire(*slot, now);
        // The returned map belongs to this function, which deletes it after the loop; null means
        // there is nothing to apply.
        CSortedMap<CTextString, std::int32_t>* taken = CAudioVizSlotManager::takePending(*slot);
        if (!taken)
            continue;
        for (auto* e = taken->first(); e; e = taken->next(e)) {
            if (!slot->subscriptions)
                slot->subscriptions = new CSortedMap<CTextString, std::int32_t>;
            // The slot keeps the running total per name, while the data set receives only the
            // difference. With a total of 2, a change of -2 erases the entry here and passes -2 to
            // changeListenCount.
            auto* sub = slot->subscriptions->obtain(e->key);
            sub->value += e->value;
            if (sub->value == 0)
                slot->subscriptions->erase(sub);
            CDataSet& set = *dataSet(findSlotHandle(e->key));
            changeListenCount(set, e->value, g);
            if (set.slotListeners == 0)
                CAudioVizSlotManager::removeDataSet(*slot, e->key);
        }
        delete taken;
    }
}

// Folds the queued changes into slotSubscriptions, which then holds only positive counts. For one
// name, +1 and +1 on slot 4 give a count of 2; a later -2 removes the slot's entry.
void CAudioVizCollector::mergePendingSlotChanges()
{
    CCriticalSectionLock guard(pendingSlotLock);
    for (auto* e = pendingSlotChanges.first(); e; e = pendingSlotChanges.next(e)) {
        auto* node = slotSubscriptions.obtain(e->key);
        for (const CSlotSubscription& change : e->value) {
            if (change.count == 0)
                continue;
            bool found = false;
            for (std::uint32_t i = 0; i < node->value.size(); ++i) {
                if (node->value[i].slot != change.slot)
                    continue;
                found = true;
                node->value[i].count += change.count;
                // The removal shifts the array, so the loop must end here; one entry per slot is
                // kept, so no second match can follow.
                if (node->value[i].count <= 0)
                    node->value.removeAt(i);
                break;
            }
            // A decrease for a slot that has no entry is dropped, so a count never starts below
            // zero.
            if (!found && change.count > 0)
                node->value.add(change);
        }
        // obtain creates the name's node even if every change was dropped, so empty nodes are
        // erased here.
        if (node->value.empty())
            slotSubscriptions.erase(node);
    }
    pendingSlotChanges.clear();
}

// Sends what this instance has not yet read from each subscribed slot. Every record is preceded by
// a u32 1 and the data set's name, which sets it apart from the u32 0 that ends the data.
CError* CAudioVizCollector::writeSlotData(COutputStream& stream)
{
    for (auto* e = slotSubscriptions.first(); e; e = slotSubscriptions.next(e)) {
        for (const CSlotSubscription& sub : e->value) {
            CAudioVizSlotManager::CSlot* slot = slotManager->slot(sub.slot);
            if (!slot)
                continue;
            CCriticalSectionLock guard(slot->dataLock);
            auto* queue = slot->dataQueue ? slot->dataQueue->find(e->key) : nullptr;
            if (!queue)
                continue;
            // The walk goes from the newest item to the oldest and stops at the first one this
            // instance has read, since older items were passed in the same earlier walk.
            for (CAudioVizSlotManager::CQueueItem* item = queue->value.newest; item;) {
                // Fetched first because the item may be deleted before the loop moves on.
                CAudioVizSlotManager::CQueueItem* older = item->older;
                bool seen = false;
                for (std::int32_t r : item->readers)
                    seen = seen || r == instanceId;
                if (seen)
                    break;
                if (item->record) {
                    NRV_RETURN_IF_ERROR(stream.writeUInt32(1));
                    NRV_RETURN_IF_ERROR(stream.writeString(e->key));
                    NRV_RETURN_IF_ERROR(CAudioVizData::writeRecord(stream, *item->record));
                }
                // The last expected reader unlinks and deletes the item; earlier ones only note
                // their id. With expectedReaders 2, the first reader is added to the list and the
                // second frees the item. An item without a record is counted the same way.
                if (std::int32_t(item->readers.size()) + 1 >= item->expectedReaders) {
                    (item->older ? item->older->newer : queue->value.oldest) = item->newer;
                    (item->newer ? item->newer->older : queue->value.newest) = item->older;
                    delete item;
                } else {
                    item->readers.add(instanceId);
                }
                item = older;
            }
        }
    }
    return nullptr;
}

} // namespace nrv
