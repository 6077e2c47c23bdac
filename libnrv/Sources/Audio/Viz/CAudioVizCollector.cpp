#include "Audio/Viz/CAudioVizCollector.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizCollector";

} // namespace

CAudioVizCollector::~CAudioVizCollector()
{
    for (CDataSet* set : dataSets) {
        for (CAudioVizData* r : set->records)
            delete r;
        delete set;
    }
}

CError* CAudioVizCollector::init()
{
    NRV_RETURN_IF_ERROR(CObject::init());
    // Every enable parameter takes this definition, export or not: a tree
    // without it is refused here rather than left with enables that no
    // definition describes.
    const CAudioParamDef* def = nullptr;
    NRV_RETURN_IF_ERROR(findObjectChecked(CTextString("shared::audio.param-enable-viz"), def));
    enableParamDef = def;
    if (!getAttrText(CTextString("env")).empty())
        NRV_RETURN_IF_ERROR(findObjectByAttr(CTextString("env"), env));
    if (!getAttrText(CTextString("param-collector")).empty())
        NRV_RETURN_IF_ERROR(findObjectByAttr(CTextString("param-collector"), paramCollector));
    const CTextString exportParam = getAttrText(CTextString("export-slot-param"));
    if (!exportParam.empty()) {
        std::int32_t id = 0;
        CAudioVizSlotManager& manager = CAudioVizSlotManager::join(id);
        enableExport(&manager, id, exportParam, getAttrText(CTextString("export-color-param")));
    }
    return nullptr;
}

void CAudioVizCollector::setup(CAudioEnv* environment, CAudioParamCollector* collector, const CAudioParamDef* def)
{
    env = environment;
    paramCollector = collector;
    enableParamDef = def;
}

CAudioVizCollector::CDataSet* CAudioVizCollector::dataSet(std::int32_t handle)
{
    CCriticalSectionLock guard(dataSetLock);
    return handle >= 0 && std::uint32_t(handle) < dataSets.size() ? dataSets[std::uint32_t(handle)] : nullptr;
}

std::int32_t CAudioVizCollector::findSlotHandle(const CTextString& name)
{
    CCriticalSectionLock guard(dataSetLock);
    if (auto* e = dataSetIndex.find(name))
        return e->value;
    auto* set = new CDataSet;
    set->owner = this;
    set->name = name;
    dataSets.add(set);
    dataSetIndex.obtain(name)->value = std::int32_t(dataSets.size()) - 1;
    return std::int32_t(dataSets.size()) - 1;
}

void CAudioVizCollector::addSlotReference(std::int32_t handle)
{
    CCriticalSectionLock guard(pendingLock);
    for (CPendingChange& p : pendingLocal)
        if (p.handle == handle) {
            ++p.change;
            return;
        }
    pendingLocal.add(CPendingChange{handle, 1});
    pendingWaiting.store(true, std::memory_order_release);
}

void CAudioVizCollector::releaseSlotReference(std::int32_t handle)
{
    CCriticalSectionLock guard(pendingLock);
    for (CPendingChange& p : pendingLocal)
        if (p.handle == handle) {
            --p.change;
            return;
        }
    pendingLocal.add(CPendingChange{handle, -1});
    pendingWaiting.store(true, std::memory_order_release);
}

void CAudioVizCollector::addClientListener(std::int32_t slot, const CTextString& name)
{
    if (!slotManager || slot < 0 || slot >= CAudioVizSlotManager::kSlotCount)
        return;
    slotManager->queueSubscribe(slot, name);
    CCriticalSectionLock guard(pendingSlotLock);
    auto& items = pendingSlotChanges.obtain(name)->value;
    for (CSlotSubscription& item : items)
        if (item.slot == slot) {
            ++item.count;
            return;
        }
    items.add(CSlotSubscription{slot, 1});
}

void CAudioVizCollector::removeClientListener(std::int32_t slot, const CTextString& name)
{
    if (!slotManager || slot < 0 || slot >= CAudioVizSlotManager::kSlotCount)
        return;
    slotManager->queueUnsubscribe(slot, name);
    CCriticalSectionLock guard(pendingSlotLock);
    auto& items = pendingSlotChanges.obtain(name)->value;
    for (CSlotSubscription& item : items)
        if (item.slot == slot) {
            --item.count;
            return;
        }
    items.add(CSlotSubscription{slot, -1});
}

void CAudioVizCollector::processAudio()
{
    if (slotManager)
        processSlots();
    // Swapped out under the lock, applied without it. The pending list keeps
    // its capacity, so a steady block allocates nothing here.
    // The interface side sets the flag under the lock after adding an
    // entry; one added just after the look waits for the next block, as one
    // added while the lock is busy does (the audio thread never waits for it).
    CPendingChange taken[16];
    std::uint32_t count = 0;
    while (pendingWaiting.load(std::memory_order_acquire)) {
        if (!pendingLock.tryEnter())
            return;
        count = 0;
        while (!pendingLocal.empty() && count < 16) {
            taken[count++] = pendingLocal[0];
            pendingLocal.removeAt(0);
        }
        if (pendingLocal.empty())
            pendingWaiting.store(false, std::memory_order_relaxed);
        pendingLock.leave();
        if (count == 0)
            return;
        for (std::uint32_t i = 0; i < count; ++i)
            if (CDataSet* set = dataSet(taken[i].handle))
                changeListenCount(*set, taken[i].change, -1);
    }
}

void CAudioVizCollector::changeListenCount(CDataSet& set, std::int32_t change, std::int32_t group)
{
    const std::int32_t before = set.listeners;
    std::int32_t after = before + change;
    if (group >= 0 && group < kGroups) {
        set.slotListeners += change;
        set.groupListeners[group] += change;
    }
    if (after < 0)
        after = 0;
    set.listeners = after;
    // Switched on by the first listener and off whenever the count leaves
    // the positive range, also by a change larger than the count.
    double value = -1.0;
    if (before == 0 && after > 0)
        value = 1.0;
    else if (before > 0 && after == 0)
        value = 0.0;
    if (value < 0.0 || !paramCollector)
        return;
    CTextString enableName(set.name);
    enableName.appendNarrow("-enable");
    CAudioParam* param = paramCollector->obtainParam(enableName);
    if (!param)
        return;
    if (!param->getInfo() && enableParamDef)
        param->setInfo(&enableParamDef->getInfo(), nullptr, nullptr);
    param->setRealValue(value, this, nullptr);
}

void CAudioVizCollector::addRecord(std::int32_t handle, CAudioVizData* record)
{
    CDataSet* set = dataSet(handle);
    if (!set) {
        delete record;
        return;
    }
    CCriticalSectionLock guard(localDataLock);
    set->records.add(record);
}

void CAudioVizCollector::clearQueues()
{
    {
        CCriticalSectionLock guard(localDataLock);
        CCriticalSectionLock sets(dataSetLock);
        for (CDataSet* set : dataSets) {
            for (CAudioVizData* r : set->records)
                delete r;
            set->records.clear();
        }
    }
    // What this instance queued for the other instances goes as well; the
    // slots stay owned (the audio side is stopped, so nobody changes them).
    for (CAudioVizSlotManager::CSlot* slot : ownedSlots)
        if (slot)
            CAudioVizSlotManager::clearDataQueue(*slot);
}

CError* CAudioVizCollector::writeVizData(COutputStream& stream, double uiTime)
{
    double reportedTime = 0.0;
    if (env) {
        // The time the request carried goes to the audio side, which copies
        // it at its next block; the body reports where the audio side is.
        CCriticalSectionLock guard(env->exchangeLock);
        reportedTime = env->reportedTime.load(std::memory_order_relaxed);
        env->timeField2 = uiTime;
    }
    // The records are taken first, so a failing write loses only what it
    // was writing and never a subscription.
    CSmallArray<CDataSet*, 4> sets;
    CSmallArray<CAudioVizData*, 8> records;
    CSmallArray<std::uint32_t, 4> counts;
    {
        CCriticalSectionLock guard(localDataLock);
        CCriticalSectionLock lock(dataSetLock);
        for (CDataSet* set : dataSets) {
            if (set->records.empty())
                continue;
            sets.add(set);
            counts.add(set->records.size());
            for (CAudioVizData* r : set->records)
                records.add(r);
            set->records.clear();
        }
    }
    CError* error = stream.writeDouble(reportedTime);
    std::uint32_t next = 0;
    for (std::uint32_t s = 0; s < sets.size() && !error; ++s) {
        error = stream.writeUInt32(counts[s]);
        if (!error)
            error = stream.writeString(sets[s]->name);
        for (std::uint32_t i = 0; i < counts[s] && !error; ++i)
            error = CAudioVizData::writeRecord(stream, *records[next + i]);
        next += counts[s];
    }
    for (CAudioVizData* r : records)
        delete r;
    bool labelsMoved = false;
    if (slotManager) {
        // Labels whose parameters changed since they were published are
        // rebuilt here, on this thread, never on the thread that set them.
        refreshSlotLabels();
        CCriticalSectionLock guard(exportReadLock);
        const std::int32_t counter = slotManager->getChangeCounter();
        labelsMoved = counter != lastLabelCounterSent;
        lastLabelCounterSent = counter;
        // Merged before anything is written: a failing write loses no subscription.
        mergePendingSlotChanges();
        if (!error)
            error = writeSlotData(stream);
    }
    if (!error)
        error = stream.writeUInt32(0);
    if (!error && labelsMoved)
        notifyUpdate(nullptr);
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

CError* CAudioVizCollector::writeExportSlotNames(COutputStream& stream)
{
    if (!slotManager) {
        NRV_RETURN_IF_ERROR(stream.writeUInt32(0));
        return nullptr;
    }
    // A reply carries the labels of the parameters as they are now.
    refreshSlotLabels();
    NRV_RETURN_IF_ERROR(slotManager->writeLabels(stream));
    return nullptr;
}

CTextString CAudioVizCollector::formatSlotLabel(std::int32_t slot, const CTextString& instance,
                                                const CTextString& group, std::int32_t colour)
{
    CTextString label = formatInt(slot + 1);
    label.appendNarrow(": ");
    label.append(instance);
    label.appendNarrow(" (");
    label.append(group);
    label.appendNarrow(")|color=");
    label.append(formatInt(colour));
    return label;
}

std::int32_t CAudioVizCollector::exportSlotOf(double value)
{
    if (!(value > -1e9 && value < 1e9))
        return -1;
    const double r = value >= 0.0 ? std::floor(value + 0.5) : -std::floor(0.5 - value);
    // Slot indices outside the table mean no export.
    return r >= 1.0 && r <= double(CAudioVizSlotManager::kSlotCount) ? std::int32_t(r) - 1 : -1;
}

} // namespace nrv
