/*
 * Carries a change of a parameter to its stored values and on to everyone who follows them.
 * applyChange opens a Section, fills any gap before the change and hands it to applyStored, where
 * the storage accepts or refuses it; only an accepted change reaches announceStored, which tells
 * the audio side, the selector registry, the listeners and the filters, in this order. Nested
 * calls pass on section.record() instead of taking the lock again. setInfo sends a definition's
 * defaults down the same path.
 */
#include "Audio/Params/CAudioParam.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamFilter.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Params/CAudioParamUndoData.h"
#include "Core/NumberText.h"

namespace nrv {

CAudioParam::Section::Section(CAudioParam& param, const CAudioParamLock* outer) : param(param), ownsLock(!outer)
{
    mRecord.param = &param;
    if (outer) {
        // Nested records point straight at the outermost one, not at their parent: with A opened
        // first, B inside A and C inside B, both B and C refer to A.
        mRecord.outermost = outer->outermost ? outer->outermost : outer;
        return;
    }
    // Counted before the lock is taken and uncounted after it is released, so the collector's
    // count covers the whole time the lock is held, waiting included.
    if (param.collector)
        param.collector->enterChange(false);
    param.lock.enter();
}

CAudioParam::Section::~Section()
{
    if (!ownsLock)
        return;
    param.lock.leave();
    if (param.collector)
        param.collector->leaveChange(false);
}

void CAudioParam::applyChange(const CAudioParamChange& change, const CAudioParamLock* outer,
                              const CAudioParamChangeContext* context)
{
    Section section(*this, outer);
    const std::int32_t n = change.group == CAudioParamChange::kFormatGroup ? 0 : current.getElementCount(change.group);
    // A malformed change or one of another format skips the gap fill, so its count and element
    // size are not used for sizes here; the storage gets to refuse it below.
    if (change.group != CAudioParamChange::kFormatGroup && change.first > n && change.isWellFormed() &&
        current.hasFormatSet() && change.format == current.getFormat()) {
        // Gap fill as one change: listeners and the audio side see one
        // change from the old end on, the gap holding the defaults.
        const std::int32_t es = change.format.elementSize;
        const std::int32_t gap = change.first - n;
        const auto& defaults = current.getDefaults();
        const std::int32_t defaultElements = std::int32_t(defaults.size()) / es;
        CSmallArray<double, 16> values;
        // With 2 stored elements, element size 1 and a change of one element at 5, gap is 3 and 4
        // values are sent: defaults for elements 2 to 4, then the caller's value for 5.
        values.setSize(std::uint32_t(gap + change.count) * std::uint32_t(es));
        // Default items have their ids in the current data set, so they are copied into a local
        // set that starts as a copy of the change's; the caller's own ids go over unchanged below.
        CAudioParamData data;
        if (change.format.isData() && change.data)
            data.copyFrom(*change.data);
        for (std::int32_t k = 0; k < gap; ++k) {
            const std::int32_t e = n + k;
            for (std::int32_t s = 0; s < es; ++s) {
                // An element past the end of the defaults takes default element 0; without
                // defaults the gap is filled with 0.
                const double def = defaultElements == 0 ? 0.0 : defaults[std::uint32_t((e < defaultElements ? e : 0) * es + s)];
                values[std::uint32_t(k * es + s)] =
                    change.format.isData() ? double(data.copyItem(std::int32_t(roundHalfAway(def)), current.getData())) : def;
            }
        }
        for (std::int64_t i = 0; i < std::int64_t(change.count) * es; ++i)
            values[std::uint32_t(gap * es + i)] = change.values[i];
        CAudioParamChange extended = change;
        extended.first = n;
        extended.count = gap + change.count;
        extended.values = values.data();
        extended.data = change.format.isData() ? &data : change.data;
        // The extended change starts exactly at the old end, so the nested call finds no gap and
        // goes on to applyStored.
        applyChange(extended, section.record(), context);
        return;
    }
    applyStored(change, section.record(), context);
}

CAudioParamRegistry* CAudioParam::findSelectorRegistry(const CAudioParamInfo& newInfo) const
{
    if (newInfo.paramRegistry.empty() || newInfo.elementSize != 1 || newInfo.dataType != CAudioParamFormat::kReal ||
        !collector)
        return nullptr;
    return dynamic_cast<CAudioParamRegistry*>(collector->findObject(newInfo.paramRegistry));
}

bool CAudioParam::applyStored(const CAudioParamChange& change, const CAudioParamLock* record,
                              const CAudioParamChangeContext* context)
{
    // A refused change (another format, bad group, NaN) is not announced:
    // listeners and the audio side would otherwise act on values never stored.
    CAudioParamUndoData* undo = context ? context->undoData : nullptr;
    if (undo && info && (info->isStorable || info->isPersistent)) {
        // The format group is recorded under group 0. Both halves are stored around the attempt
        // even if it is refused, so the step is complete either way.
        undo->storeOldValues(*name, change.group == CAudioParamChange::kFormatGroup ? 0 : change.group, current, false);
        const bool applied = current.apply(change);
        undo->storeNewValues(*name, change.group == CAudioParamChange::kFormatGroup ? 0 : change.group, current, false);
        if (!applied)
            return false;
    } else if (!current.apply(change)) {
        return false;
    }
    announceStored(change, record, context);
    return true;
}

void CAudioParam::announceStored(const CAudioParamChange& change, const CAudioParamLock* record,
                                 const CAudioParamChangeContext* context, bool toRegistry)
{
    // Counted once the values are stored and before anything is told: a
    // pass that reads the count and then the values never misses a change.
    changeCount.fetch_add(1, std::memory_order_acq_rel);
    // One route takes the audio-side copy: the batch list, the collector, or, without either, the
    // audio values at once, with the bindings told only if that storage accepted the change.
    if (context && context->batchList)
        context->batchList->add(new CAudioParamPendingChange(this, change));
    else if (collector)
        collector->pushAudioChange(this, change, context && context->direct);
    else if (audio.apply(change))
        notifyAllocNodes(change);
    if (selectorRegistry && toRegistry)
        selectorRegistry->onSelectorChange(change, context);
    if (collector) {
        // The record is a local with plain pointers, so a listener can use it only during the
        // announcement.
        CAudioParamUpdate update;
        update.source = change.source;
        update.param = this;
        update.change = &change;
        update.lock = record;
        update.context = context;
        collector->announce(update);
    }
    // Filters run with this section's record; a filter may remove itself
    // only through its destructor, which takes this parameter's lock too.
    for (std::uint32_t i = 0; i < filters.size(); ++i)
        filters[i]->update(record, change, context);
}

void CAudioParam::applySimple(std::int32_t group, std::int32_t first, std::int32_t count, bool truncate,
                              const CAudioParamFormat& format, const double* values, const CAudioParamData* data,
                              const CAudioParamLock* record, const CAudioParamChangeContext* context)
{
    CAudioParamChange change;
    change.group = group;
    change.first = first;
    change.count = count;
    change.truncate = truncate;
    change.source = nullptr;
    change.format = format;
    change.values = count > 0 ? values : nullptr;
    change.data = data;
    applyChange(change, record, context);
}

void CAudioParam::setInfo(const CAudioParamInfo* newInfo, const CAudioParamLock* outer,
                          const CAudioParamChangeContext* context)
{
    if (!newInfo)
        return;
    Section section(*this, outer);
    // A definition of the same name and format counts as bound already: the old info pointer and
    // the current values stay, even if the defaults differ.
    if (info && info->name == newInfo->name && info->format() == newInfo->format())
        return;
    // Set before the defaults are applied, so that listeners see the new definition and the new
    // selector registry hears the defaults.
    info = newInfo;
    selectorRegistry = findSelectorRegistry(*newInfo);
    // Default groups are never recorded for undo.
    CAudioParamChangeContext ctx;
    if (context)
        ctx = *context;
    ctx.undoData = nullptr;
    const CAudioParamStorage& defaults = newInfo->defaults;
    if (defaults.getGroupCount() == 0) {
        // Without default values no group carries the format; the storage
        // would refuse every later change for want of one.
        CAudioParamChange change;
        change.group = CAudioParamChange::kFormatGroup;
        change.first = 0;
        change.count = 0;
        change.truncate = true;
        change.format = newInfo->format();
        applyChange(change, section.record(), &ctx);
        reference.apply(change);
        return;
    }
    for (std::int32_t j = 0; j < defaults.getGroupCount(); ++j) {
        CAudioParamChange change;
        // Group 0 goes first, as the format group, because it sets the format that the later
        // groups must match: three default groups are sent as kFormatGroup, 1, 2.
        change.group = j == 0 ? CAudioParamChange::kFormatGroup : j;
        change.first = 0;
        change.count = defaults.getElementCount(j);
        change.truncate = true;
        change.format = newInfo->format();
        change.values = defaults.getGroupValues(j);
        change.data = &defaults.getData();
        applyChange(change, section.record(), &ctx);
        reference.apply(change);
    }
}

double CAudioParam::getValue(std::int32_t group, std::int32_t element, double fallback)
{
    Section section(*this, nullptr);
    return current.getValue(group, element, fallback);
}

} // namespace nrv
