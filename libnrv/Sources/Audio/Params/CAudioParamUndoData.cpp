/*
 * Records what one undo step changed and writes either side of it back. storeOldValues opens a
 * snapshot for a parameter's group, and storeNewValues fills in the other side, doing nothing for
 * a group that has no snapshot yet. Values are kept as reals; for data formats a real is the id of
 * an item, and each snapshot holds its own copies of those items, so its ids have meaning only
 * together with its own data. undo and redo share writeBack, while merge and clone carry values
 * and items over to another step.
 */
#include "Audio/Params/CAudioParamUndoData.h"

#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/NumberText.h"

#include <cstring>

namespace nrv {
namespace {

// Turns a stored real into an item id. The range test comes before the cast, because converting a
// double that does not fit is undefined; a result outside 1..kMaxId becomes 0.
std::int32_t roundId(double v)
{
    const double r = roundHalfAway(v);
    return r >= 1.0 && r <= double(CAudioParamData::kMaxId) ? std::int32_t(r) : 0;
}

/// The group's values into count and values (items copied into data).
void takeValues(const CAudioParamStorage& storage, std::int32_t group, bool noValues, std::int32_t& count,
                CSmallArray<double, 4>& values, CAudioParamData& data)
{
    // Cleared before the early return, so a group without values is recorded as count 0 with an
    // empty array. Writing that side back later empties the group.
    count = 0;
    values.reset();
    if (noValues || !storage.hasFormatSet() || storage.getElementCount(group) < 1)
        return;
    const CAudioParamFormat& f = storage.getFormat();
    count = storage.getElementCount(group);
    const double* source = storage.getGroupValues(group);
    // The count is in elements, the array in reals: 3 elements of size 2 take 6 reals.
    values.setSize(std::uint32_t(count) * std::uint32_t(f.elementSize));
    if (!f.isData())
        std::memcpy(values.data(), source, values.size() * sizeof(double));
    else
        for (std::int32_t e = 0; e < count; ++e)
            values[std::uint32_t(e)] = double(data.copyItem(roundId(source[e]), storage.getData()));
}

// Drops the items behind a set of values that is about to be replaced. Other formats hold plain
// numbers, which must not be taken for ids.
void releaseValues(CAudioParamUndoData::CSnapshot& s, const CSmallArray<double, 4>& values)
{
    if (s.format.isData())
        for (double id : values)
            s.data.removeItem(roundId(id));
}

} // namespace

CAudioParamUndoData::CParamRecord::~CParamRecord()
{
    for (std::uint32_t i = snapshots.size(); i-- > 0;)
        delete snapshots[i];
}

CAudioParamUndoData::CSnapshot* CAudioParamUndoData::CParamRecord::findSnapshot(std::int32_t group) const
{
    for (CSnapshot* s : snapshots)
        if (s->group == group)
            return s;
    return nullptr;
}

CAudioParamUndoData::CAudioParamUndoData(const CTextString& stepName, bool isMergeable, std::int32_t key)
    : name(stepName), mergeable(isMergeable), mergeKey(key)
{
}

CAudioParamUndoData::~CAudioParamUndoData()
{
    for (auto* e = params.first(); e; e = params.next(e))
        delete e->value;
}

CAudioParamUndoData::CParamRecord* CAudioParamUndoData::findParam(const CTextString& param)
{
    auto* e = params.obtain(param);
    // A new entry has no record yet. The loops over params use the value without a null test, so
    // entries have to come in through this method.
    if (!e->value)
        e->value = new CParamRecord;
    return e->value;
}

void CAudioParamUndoData::storeOldValues(const CTextString& param, std::int32_t group, const CAudioParamStorage& storage,
                                         bool noValues)
{
    CParamRecord* record = findParam(param);
    // Within a step a group may change many times; undo has to go back to the state before the
    // first change, so later calls keep the snapshot as it is.
    if (record->findSnapshot(group))
        return;
    auto* s = new CSnapshot;
    s->group = group;
    s->format = storage.getFormat();
    takeValues(storage, group, noValues, s->oldCount, s->oldValues, s->data);
    record->snapshots.add(s);
}

void CAudioParamUndoData::storeNewValues(const CTextString& param, std::int32_t group, const CAudioParamStorage& storage,
                                         bool noValues)
{
    auto* e = params.find(param);
    CSnapshot* s = e ? e->value->findSnapshot(group) : nullptr;
    // Both sides of a snapshot share one format field, so values in a different format cannot be
    // stored beside the old ones.
    if (!s || s->format != storage.getFormat())
        return;
    releaseValues(*s, s->newValues);
    takeValues(storage, group, noValues, s->newCount, s->newValues, s->data);
}

void CAudioParamUndoData::collectMoved(CAudioParamCollector& collector, CSmallArray<CMovedElement, 8>& out) const
{
    for (auto* e = params.first(); e; e = params.next(e)) {
        CAudioParam* param = nullptr;
        for (const CSnapshot* s : e->value->snapshots) {
            const std::int32_t size = s->format.elementSize > 0 ? s->format.elementSize : 1;
            const std::int32_t common = s->oldCount < s->newCount ? s->oldCount : s->newCount;
            const std::int32_t most = s->oldCount < s->newCount ? s->newCount : s->oldCount;
            for (std::int32_t k = 0; k < most; ++k) {
                // Elements that only one side holds count as moved without a comparison: with 2
                // old and 3 new elements, element 2 moved, while 0 and 1 are compared real by
                // real. This also keeps the index below inside both arrays.
                bool moved = k >= common;
                for (std::int32_t v = 0; !moved && v < size; ++v) {
                    const std::uint32_t at = std::uint32_t(k * size + v);
                    moved = s->oldValues[at] != s->newValues[at];
                }
                if (!moved)
                    continue;
                // Looked up at the first moved element and reused for the rest of the record; a
                // record in which nothing moved needs no lookup.
                if (!param)
                    param = collector.obtainParam(e->key);
                CMovedElement m;
                m.param = param;
                m.group = s->group;
                m.element = k;
                out.add(m);
            }
        }
    }
}

std::uint32_t CAudioParamUndoData::snapshotCount() const
{
    std::uint32_t n = 0;
    for (auto* e = params.first(); e; e = params.next(e))
        n += e->value->snapshots.size();
    return n;
}

bool CAudioParamUndoData::merge(const CAudioParamUndoData& next)
{
    if (params.size() != next.params.size())
        return false;
    // This pass only compares and the next one writes, so a mismatch at the last parameter still
    // leaves the step untouched. Snapshots are paired by index, so both steps must have recorded
    // their groups in the same order.
    for (auto* e = params.first(); e; e = params.next(e)) {
        auto* other = next.params.find(e->key);
        if (!other || other->value->snapshots.size() != e->value->snapshots.size())
            return false;
        for (std::uint32_t i = 0; i < e->value->snapshots.size(); ++i) {
            const CSnapshot& a = *e->value->snapshots[i];
            const CSnapshot& b = *other->value->snapshots[i];
            if (a.group != b.group || a.newCount != b.newCount || a.format != b.format)
                return false;
        }
    }
    for (auto* e = params.first(); e; e = params.next(e)) {
        auto* other = next.params.find(e->key);
        for (std::uint32_t i = 0; i < e->value->snapshots.size(); ++i) {
            CSnapshot& a = *e->value->snapshots[i];
            const CSnapshot& b = *other->value->snapshots[i];
            // The old values stay, as they are the start of the merged step. Items are copied into
            // this step's data because next keeps its own, which goes when the caller deletes that
            // step.
            releaseValues(a, a.newValues);
            a.newCount = b.newCount;
            a.newValues.setSize(b.newValues.size());
            for (std::uint32_t k = 0; k < b.newValues.size(); ++k)
                a.newValues[k] = a.format.isData() ? double(a.data.copyItem(roundId(b.newValues[k]), b.data)) : b.newValues[k];
        }
    }
    return true;
}

void CAudioParamUndoData::writeBack(CAudioParamCollector& collector, bool useOld)
{
    CAudioParamPendingList batch;
    CAudioParamChangeContext context;
    context.batchList = &batch;
    for (auto* e = params.first(); e; e = params.next(e)) {
        CAudioParam* param = collector.obtainParam(e->key);
        for (CSnapshot* s : e->value->snapshots) {
            CAudioParamChange change;
            change.group = s->group;
            // Each change covers the group from element 0 with truncate set, so elements beyond
            // the recorded count go too: a group that grew from 2 to 3 elements is back at 2 after
            // undo.
            change.first = 0;
            change.count = useOld ? s->oldCount : s->newCount;
            change.truncate = true;
            change.format = s->format;
            const auto& values = useOld ? s->oldValues : s->newValues;
            change.values = values.empty() ? nullptr : values.data();
            // The ids in values belong to the snapshot's data, not to the parameter's.
            change.data = &s->data;
            param->applyChange(change, nullptr, &context);
        }
    }
    // Handed over once after the loops, so the changes of all the step's groups arrive together.
    collector.takePendingChanges(batch);
}

void CAudioParamUndoData::undo(CAudioParamCollector& collector) { writeBack(collector, true); }
void CAudioParamUndoData::redo(CAudioParamCollector& collector) { writeBack(collector, false); }

CAudioParamUndoData* CAudioParamUndoData::clone() const
{
    auto* copy = new CAudioParamUndoData(name, mergeable, mergeKey);
    for (auto* e = params.first(); e; e = params.next(e)) {
        CParamRecord* record = copy->findParam(e->key);
        for (const CSnapshot* s : e->value->snapshots) {
            auto* snapshot = new CSnapshot;
            snapshot->group = s->group;
            snapshot->format = s->format;
            snapshot->oldCount = s->oldCount;
            snapshot->newCount = s->newCount;
            snapshot->oldValues = s->oldValues;
            snapshot->newValues = s->newValues;
            // The values were copied with their ids, so the data is copied whole rather than item
            // by item.
            snapshot->data.copyFrom(s->data);
            record->snapshots.add(snapshot);
        }
        for (auto* t = e->value->touched.first(); t; t = e->value->touched.next(t))
            record->touched.obtain(t->key)->value = t->value;
    }
    return copy;
}

} // namespace nrv
