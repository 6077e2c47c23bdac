#pragma once
// The export slots shared by every plug-in instance of the library in one
// process: 48 slots, each with an owner instance, subscriptions of other
// instances by data set name, a queue of records per name and the labels
// instances publish for it (the first label is the one shown).
//
// Locks: the manager's lock (labels, change counter), per slot a data lock
// (owner, queues) and a pending lock (pending subscriptions); no operation
// holds two of them. `subscriptions` of a slot belongs to the owner's audio
// thread. Slot indices outside 0..47 are ignored (acquire gives null).
#include "Audio/Viz/CAudioVizData.h"
#include "Core/CCriticalSection.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CAudioVizSlotManager : public CCheckedObject {
public:
    static constexpr std::int32_t kSlotCount = 48;
    /// Items older than this (seconds of stream time) are expired.
    static constexpr double kExpiry = 0.75;

    struct CQueueItem : CCheckedObject {
        double time = 0.0;
        CAudioVizData* record = nullptr;
        CSmallArray<std::int32_t, 8> readers;
        std::int32_t expectedReaders = 1;
        CQueueItem* newer = nullptr;
        CQueueItem* older = nullptr;
        ~CQueueItem() { delete record; }
    };
    struct CQueue {
        CQueueItem* oldest = nullptr;
        CQueueItem* newest = nullptr;
    };
    struct CLabel {
        std::int32_t instance;
        CTextString* label;
    };
    struct CSlot : CCheckedObject {
        CSlot() : dataLock(4000), pendingLock(4000) {}
        ~CSlot();
        CCriticalSection dataLock;
        CCriticalSection pendingLock;
        CSortedMap<CTextString, std::int32_t>* pending = nullptr;
        CSortedMap<CTextString, std::int32_t>* subscriptions = nullptr;
        CSortedMap<CTextString, CQueue>* dataQueue = nullptr;
        std::int32_t owner = -1;
        CSmallArray<CLabel, 4> labels;
    };

    CAudioVizSlotManager() : lock(4000) {}
    ~CAudioVizSlotManager();
    CAudioVizSlotManager(const CAudioVizSlotManager&) = delete;
    CAudioVizSlotManager& operator=(const CAudioVizSlotManager&) = delete;

    /// The process-wide manager, created on first use, and a new instance id
    /// (1, 2, ...; never reused). Any thread; takes the creation lock.
    static CAudioVizSlotManager& join(std::int32_t& instanceId);
    /// A new instance id of this manager.
    std::int32_t nextInstanceId();

    /// The slot when it was free (it is now owned by id), else null.
    CSlot* acquire(std::int32_t index, std::int32_t id);
    /// By the owner only: frees the slot, deletes its queues and the
    /// owner's first label there.
    void release(std::int32_t index, std::int32_t id);
    void queueSubscribe(std::int32_t index, const CTextString& name);
    void queueUnsubscribe(std::int32_t index, const CTextString& name);
    /// The pending changes (caller owns; null when none).
    static CSortedMap<CTextString, std::int32_t>* takePending(CSlot& slot);
    /// Deletes the items more than kExpiry before now.
    static void expire(CSlot& slot, double now);
    static void removeDataSet(CSlot& slot, const CTextString& name);
    static void clearDataQueue(CSlot& slot);
    /// Appends a record at the newest end of a name's queue (takes the record).
    static void pushRecord(CSlot& slot, const CTextString& name, CAudioVizData* record, std::int32_t expectedReaders);
    /// Replaces the labels of an instance (slot index -> text).
    void publishLabels(const CSortedMap<std::int32_t, CTextString>& labels, std::int32_t id);
    /// u32 count of labelled slots, then per slot its index (u32) and first label.
    CError* writeLabels(COutputStream& stream);

    CSlot* slot(std::int32_t index) { return index >= 0 && index < kSlotCount ? &slots[index] : nullptr; }
    std::int32_t getChangeCounter();
    CCriticalSection& getLock() { return lock; }

private:
    static void changePending(CSlot& slot, const CTextString& name, std::int32_t step);
    static void deleteQueue(CQueue& queue);
    /// Removes the first label of id; true when that marks a change.
    static bool removeLabel(CSlot& slot, std::int32_t id);

    CCriticalSection lock;
    std::int32_t changeCounter = 0;
    CSlot slots[kSlotCount];
    std::int32_t instanceCounter = 0;
};

} // namespace nrv
