/*
 * Runs the modules of a terminal node and keeps them in step with the main port's channels and the
 * parameter slots. init builds the slots, updateStructure turns structural changes and slot change
 * masks into new records, direct updates or cross-fades, and process runs the resulting list.
 * Modules move between records and a stock of spares, so a module leaving a record is kept for
 * reuse. outputList and runModules hold pointers into the current modules, which is why a swap
 * sets recordsChanged and runListChanged and both lists are refilled before the next block. Wiring
 * a module needs maxSlotIndex, so init has to come before the first module is made.
 */
#include "Audio/Modules/CAudioProcessTerminalBase.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Process/CAudioProcessDefBase.h"

#include <cmath>

namespace nrv {

// The terminating null is there from the start, so runModules[0] can be read before init has run.
CAudioProcessTerminalBase::CAudioProcessTerminalBase() { runModules.add(nullptr); }

CAudioProcessTerminalBase::~CAudioProcessTerminalBase()
{
    for (std::uint32_t i = records.size(); i-- > 0;)
        delete records[i];
    for (std::uint32_t i = spares.size(); i-- > 0;)
        delete spares[i];
    for (std::uint32_t i = slots.size(); i-- > 0;)
        delete slots[i];
}

CError* CAudioProcessTerminalBase::init()
{
    runModules.clear();
    runModules.add(nullptr);
    if (!definition)
        return nullptr;
    const std::uint32_t count = definition->allocSlotCount();
    // Indices are 0..n-1 in supported data; a gap is stepped over (up to a
    // bound, since the indices come from definition data).
    for (std::int32_t index = 0; slots.size() < count && index < 65536; ++index) {
        const CAudioParamAllocDef* def = definition->findAllocSlot(index);
        if (!def)
            continue;
        auto* slot = new CAudioProcessSlot;
        slot->slotIndex = index;
        slot->smooth = def->getIsSmoothUpdate();
        slot->allGroups = def->getUseAllGroups();
        // The binding keeps working on this slot's own mask and values, so slots are allocated one
        // by one and must not move while bound.
        std::int32_t* mask = &slot->changeMask;
        bindParamDef(def, slot->values, mask);
        slots.add(slot);
        maxSlotIndex = index;
    }
    const double time = definition->getAttrDouble(CTextString("xfade-length"));
    // Also catches NaN: the comparison fails and the floor is taken.
    crossFadeTime = time >= 0.0001 ? time : 0.0001;
    return nullptr;
}

const CAudioProcessSlot* CAudioProcessTerminalBase::findSlot(std::int32_t index) const
{
    for (const CAudioProcessSlot* slot : slots)
        if (slot->slotIndex == index)
            return slot;
    return nullptr;
}

// Fades end before the run list is rebuilt, because ending one sends the old module to the spares
// while the list still names it. The unread ports are gathered last, as they are read from that
// list.
void CAudioProcessTerminalBase::prepare()
{
    CAudioProcessBase::prepare();
    dropPendingTimers();
    paramsChanged = 0;
    for (CAudioModuleRecord* r : records)
        r->current->reset();
    endAllFades();
    rebuildRunList();
    gatherUnreadPorts();
}

// Moves the timers to the free list without letting them fire. A fade's timer carries the address
// of its record's fadeFinished flag, so none may stay pending once its record is deleted.
void CAudioProcessTerminalBase::dropPendingTimers()
{
    while (CAudioProcessTimer* timer = pendingTimers) {
        pendingTimers = timer->next;
        timer->next = freeTimers;
        freeTimers = timer;
    }
}

// Leaves the record in fadingRecords; the caller takes it out. The old module gives up its output
// buffers before it becomes a spare, and the new one simply stays current.
void CAudioProcessTerminalBase::endFade(CAudioModuleRecord* r)
{
    if (r->fadingOut) {
        r->fadingOut->releaseOutputs();
        spares.add(r->fadingOut);
        r->fadingOut = nullptr;
    }
    r->fading = 0;
    r->fadeFinished = 0;
    r->updatePending = 0;
    r->delay = 0;
    r->fadeRemaining = 0;
    runListChanged = true;
}

void CAudioProcessTerminalBase::endAllFades()
{
    for (CAudioModuleRecord* r : fadingRecords)
        endFade(r);
    fadingRecords.clear();
}

// A spare keeps its wiring from wireModule but also its old channel, group and format fields, so
// the caller sets those anew and then calls init on the module.
CAudioModule* CAudioProcessTerminalBase::takeModule()
{
    if (!spares.empty()) {
        CAudioModule* m = spares[spares.size() - 1];
        spares.removeAt(spares.size() - 1);
        return m;
    }
    CAudioModule* m = createModule();
    wireModule(m);
    return m;
}

// Gives the module one changeFlags entry per slot index from 0 to maxSlotIndex, none when there
// are no slots. registerParams comes last, when owner, environment and flag table are in place.
void CAudioProcessTerminalBase::wireModule(CAudioModule* m)
{
    m->owner = this;
    m->environment = environment;
    m->bufferPool = bufferPool;
    m->elementIndex = elementIndex;
    m->changeFlags.clear();
    // Entries the module does not fill point at a byte of its own, so the
    // marking can write through every entry.
    for (std::int32_t i = 0; i <= maxSlotIndex; ++i)
        m->changeFlags.add(&m->unusedFlag);
    m->registerParams();
}

// Matches the records to the main port: one record for all channels of a whole definition,
// otherwise one per channel number. Kept records retain their module and its state, but their
// channel references and output keys are set again. Expects fades to have ended, which
// updateStructure sees to.
void CAudioProcessTerminalBase::rebuildRecords()
{
    CSmallArray<CAudioModule*, 4> fresh;
    CAudioPort* port = mainPort;
    if (definition && definition->getIsTerminalWhole()) {
        if (records.empty()) {
            auto* r = new CAudioModuleRecord;
            r->current = takeModule();
            r->current->groupIndex = groupIndex;
            r->current->channelNumber = -1;
            records.add(r);
            fresh.add(r->current);
            recordsChanged = runListChanged = true;
        }
        CAudioModule* m = records[0]->current;
        m->channelCount = port->channelCount;
        for (std::int32_t k = 0; k < port->channelCount; ++k)
            m->channelRefs[k] = &port->channelRefs[k];
    } else {
        // The index advances only past kept records, since removeAt moves the next one into place
        // i.
        for (std::uint32_t i = 0; i < records.size();) {
            CAudioModuleRecord* r = records[i];
            bool present = false;
            for (std::int32_t k = 0; k < port->channelCount; ++k)
                if (port->slots[k].first == r->current->channelNumber) {
                    present = true;
                    r->current->groupIndex = port->slots[k].group;
                }
            if (present) {
                ++i;
                continue;
            }
            r->current->releaseOutputs();
            spares.add(r->current);
            // The record deletes the modules it still holds, so the pointer is cleared once the
            // module belongs to the spares.
            r->current = nullptr;
            if (r->fadingOut) {
                r->fadingOut->releaseOutputs();
                spares.add(r->fadingOut);
                r->fadingOut = nullptr;
            }
            delete r;
            records.removeAt(i);
            recordsChanged = runListChanged = true;
        }
        // Keeps the records in ascending channel number: with records 0 and 2 and a port listing
        // 0, 1 and 2, the record for 1 is inserted at position 1. A number listed twice shares one
        // record, which then reads the later slot.
        for (std::int32_t k = 0; k < port->channelCount; ++k) {
            const std::int32_t number = port->slots[k].first;
            std::uint32_t at = 0;
            while (at < records.size() && records[at]->current->channelNumber < number)
                ++at;
            CAudioModuleRecord* r = at < records.size() && records[at]->current->channelNumber == number
                                        ? records[at]
                                        : nullptr;
            if (!r) {
                r = new CAudioModuleRecord;
                r->current = takeModule();
                r->current->groupIndex = port->slots[k].group;
                r->current->channelNumber = number;
                records.insertAt(at, r);
                fresh.add(r->current);
                recordsChanged = runListChanged = true;
            }
            r->current->channelCount = 1;
            r->current->channelRefs[0] = &port->channelRefs[k];
        }
    }
    for (CAudioModuleRecord* r : records) {
        CAudioModule* m = r->current;
        m->sampleRate = sampleRate;
        m->inputLatency = inputLatency;
        m->outputCount = m->channelCount;
        for (std::int32_t k = 0; k < m->channelCount; ++k) {
            // channelRefs hold addresses of entries in the port's array, so the difference from
            // its start is the slot index: the address of entry 2 gives 2.
            const std::int32_t slot = std::int32_t(m->channelRefs[k] - &port->channelRefs[0]);
            m->outputs[k].first = port->slots[slot].first;
            m->outputs[k].group = port->slots[slot].group;
            m->outputs[k].latency = inputLatency;
        }
    }
    // New modules are initialised only now, when rate, latency, channels and outputs are set; kept
    // modules are not initialised again.
    for (CAudioModule* m : fresh)
        m->init();
    reserveCrossFades();
}

// Uses the same conditions as the smooth decision in updateStructure, but over every slot, changed
// or not, so room is reserved before the first fade can start.
bool CAudioProcessTerminalBase::mayCrossFade() const
{
    if (modulesFadeThemselves())
        return false;
    if (definition && definition->getIsSmoothUpdate())
        return true;
    for (const CAudioProcessSlot* slot : slots)
        if (slot->smooth)
            return true;
    return false;
}

void CAudioProcessTerminalBase::reserveCrossFades()
{
    if (!mayCrossFade())
        return;
    // A fade takes a spare module and gives the old one back when it ends
    // (or when a later change restarts it), so one spare per record covers
    // a fade on every record; the run list then holds both modules of each.
    const std::uint32_t n = records.size();
    while (spares.size() < n) {
        CAudioModule* m = createModule();
        wireModule(m);
        spares.add(m);
    }
    spares.reserve(2 * n);
    // Sized for the worst case: with 2 records all fading, the run list holds 4 modules and the
    // closing null, 5 entries.
    fadingRecords.reserve(n);
    runModules.reserve(2 * n + 1);
    for (CAudioModuleRecord* r : records)
        r->generators.reserve(std::uint32_t(r->current->channelCount > 0 ? r->current->channelCount : 1));
    reserveTimers(std::int32_t(n));
}

// Works in a fixed order: mark modules, update them or start fades, clear the flags, settle
// finished fades, then refresh the output list, run list and unread ports, which depend on
// everything before.
void CAudioProcessTerminalBase::updateStructure()
{
    bool anyChanged = false;
    bool smooth = false;
    if (structureChanged) {
        endAllFades();
        rebuildRecords();
        dropPendingTimers();
        // Never 0: a zero-length fade has no step factor (low host rates).
        const double samples = std::round(sampleRate * crossFadeTime);
        // At 48000 Hz and 0.01 s this gives 480 samples. The upper bound keeps the conversion to
        // 32 bits in range.
        fadeLength = samples >= 1.0 ? (samples < 1e9 ? std::int32_t(samples) : 1000000000) : 1;
        // After a structural change every module recomputes everything at once; smooth stays false
        // here, so no fade is started.
        for (CAudioModuleRecord* r : records) {
            CAudioModule* m = r->current;
            for (std::uint8_t* flag : m->changeFlags)
                *flag = 1;
            m->needsUpdate = 1;
            m->fullUpdate = 1;
        }
        channelsChanged = true;
        anyChanged = true;
    } else {
        for (const CAudioProcessSlot* slot : slots) {
            if (slot->changeMask == 0)
                continue;
            anyChanged = true;
            // One changed smooth slot makes the whole pass smooth, so modules marked by other
            // slots in the same pass fade as well.
            smooth = smooth || slot->smooth;
            const bool singleGroup = !slot->values || slot->values->getFormat().isSingleGroup ||
                                     (slot->values->getGroupCount() == 0 && slot->values->getDefaults().empty());
            for (CAudioModuleRecord* r : records) {
                CAudioModule* m = r->current;
                // Bit g of the mask stands for group g. A mask of 4 marks modules of group 2, and
                // also those of group 40 or of a negative group, which have no bit. Values with a
                // single group are looked up at bit 0 whatever the module's group is.
                const std::int32_t g = singleGroup ? 0 : m->groupIndex;
                // Groups beyond the mask's 32 bits follow every change.
                const bool hit = slot->allGroups || g < 0 || g > 31 ||
                                 (std::uint32_t(slot->changeMask) & (1u << std::uint32_t(g))) != 0;
                if (!hit)
                    continue;
                if (std::uint32_t(slot->slotIndex) < m->changeFlags.size())
                    *m->changeFlags[std::uint32_t(slot->slotIndex)] = 1;
                m->needsUpdate = 1;
            }
        }
        smooth = smooth || (definition && definition->getIsSmoothUpdate());
        smooth = smooth && !modulesFadeThemselves();
    }
    for (CAudioModuleRecord* r : records) {
        CAudioModule* m = r->current;
        if (!m->needsUpdate)
            continue;
        if (smooth) {
            // A running fade is not disturbed: the change is only noted, and the restart after the
            // fade builds a module with all flags set, so changes that arrive meanwhile merge into
            // one update.
            if (r->fading) {
                r->updatePending = 1;
                m->needsUpdate = 0;
            } else {
                m->needsUpdate = 0;
                m->fullUpdate = 0;
                if (startCrossFade(r))
                    fadingRecords.add(r);
            }
        } else {
            // A direct update during a fade reaches the current module only; the one fading out is
            // not updated.
            m->update();
            m->needsUpdate = 0;
            m->fullUpdate = 0;
        }
    }
    // Cleared after all updates, as modules read the flags there. The module fading out is
    // included because it was marked while it was still current.
    if (anyChanged)
        for (CAudioModuleRecord* r : records)
            for (CAudioModule* m : {r->current, r->fadingOut})
                if (m)
                    for (std::uint8_t* flag : m->changeFlags)
                        *flag = 0;
    for (std::uint32_t i = 0; i < fadingRecords.size();) {
        CAudioModuleRecord* r = fadingRecords[i];
        if (!r->fadeFinished) {
            ++i;
            continue;
        }
        // A restart that succeeds keeps the record in the list with a new fade. If the outputs no
        // longer match, no fade runs and the record is removed, as after a normal end.
        if (r->updatePending) {
            if (startCrossFade(r)) {
                ++i;
                continue;
            }
        } else {
            endFade(r);
        }
        fadingRecords.removeAt(i);
    }
    // Publishing also refills the list, so it covers recordsChanged too. A swap that leaves keys
    // and latencies alone needs just the new addresses.
    if (channelsChanged) {
        refillOutputs(true);
        channelsChanged = false;
        recordsChanged = false;
    } else if (recordsChanged) {
        refillOutputs(false);
        recordsChanged = false;
    }
    if (runListChanged)
        rebuildRunList();
    gatherUnreadPorts();
}

void CAudioProcessTerminalBase::gatherUnreadPorts()
{
    // A port is unread when no module that runs reads it (one fading out
    // included); with no module running, every port counts as read.
    std::uint32_t unread = runModules[0] ? ~0u : 0u;
    // ANDs the bits: unread sets 6 and 2 leave 2, the one port bit that both modules ignore.
    for (CAudioModule* const* m = runModules.data(); *m; ++m)
        unread &= (*m)->unreadPorts();
    unreadInputPorts = unread;
}

// Collects addresses of the current modules' outputs in record order. The limit of
// kAudioChannelKeys keeps the fixed arrays in process and addToPlan within bounds.
void CAudioProcessTerminalBase::refillOutputs(bool publish)
{
    outputList.clear();
    std::int32_t n = 0;
    for (CAudioModuleRecord* r : records) {
        CAudioModule* m = r->current;
        for (std::int32_t k = 0; k < m->outputCount && n < kAudioChannelKeys; ++k, ++n) {
            outputList.add(&m->outputs[k]);
            if (publish) {
                declaredFormat[n].first = m->outputs[k].first;
                declaredFormat[n].group = m->outputs[k].group;
                declaredFormat[n].latency = m->outputs[k].latency;
            }
        }
    }
    if (publish) {
        declaredSampleRate = sampleRate;
        declaredCount = n;
        publishFormat();
    }
}

void CAudioProcessTerminalBase::rebuildRunList()
{
    runListChanged = false;
    runModules.clear();
    for (CAudioModuleRecord* r : records) {
        runModules.add(r->current);
        if (r->fading && r->fadingOut)
            runModules.add(r->fadingOut);
    }
    runModules.add(nullptr);
}

void CAudioProcessTerminalBase::process()
{
    run();
    const std::int32_t b = blockLength;
    if (runModules[0]) {
        // Old and new modules must both have processed before the mixing, which replaces the new
        // module's buffers. The buffer pointers are therefore collected after it.
        for (CAudioModule* const* m = runModules.data(); *m; ++m)
            (*m)->processBlock(b);
        for (CAudioModuleRecord* r : fadingRecords)
            mixCrossFade(r);
        double* buffers[kAudioChannelKeys];
        const std::int32_t n = std::int32_t(outputList.size());
        for (std::int32_t i = 0; i < n; ++i)
            buffers[i] = outputList[std::uint32_t(i)]->buffer;
        const std::uint32_t taken = handOver(buffers, n, firstChannels(n));
        // The consumers hold their own references now; an output whose
        // reference a consumer took is no longer the module's to release.
        for (std::int32_t i = 0; i < n; ++i)
            if (taken >> i & 1u)
                outputList[std::uint32_t(i)]->buffer = nullptr;
        for (CAudioModule* const* m = runModules.data(); *m; ++m)
            (*m)->releaseOutputs();
    }
    // Runs even with no module in the list, so the inputs are given back in every block.
    releaseInputs();
}

bool CAudioProcessTerminalBase::addToPlan(CAudioFlatPlan& plan)
{
    // A fade mixes two modules' outputs each block (and counts a timer,
    // which keeps the node changing anyway).
    if (!fadingRecords.empty() || !planRun(plan))
        return false;
    // No module: the general routine hands nothing on either.
    if (!runModules[0])
        return true;
    bool filled = false;
    for (CAudioModule* const* m = runModules.data(); *m; ++m) {
        CAudioChannelDesc* const* passed = nullptr;
        // A module that passes its input on becomes an alias in the plan instead of a step. That
        // is expressed here for one output at most, so more outputs make the plan refuse the node.
        if ((*m)->steadyPassSource(passed)) {
            if ((*m)->outputCount > 1)
                return false;
            // Its consumers read the input where it was made.
            plan.pass(&(*m)->outputs[0], passed && *passed ? plan.sourceOf(*passed) : CAudioFlatPlan::noBuffer(),
                      nullptr, nullptr);
            continue;
        }
        // Done once, before the first module that computes; a node whose modules all pass their
        // input on fills nothing.
        if (!filled) {
            // Every channel the node's modules may read holds its buffer, as
            // after the general run's hand-over.
            for (CAudioPort* port : ports)
                for (std::int32_t j = 0; j < port->channelCount; ++j)
                    plan.fill(port->channelRefs[j]);
            filled = true;
        }
        plan.addModule(*m);
    }
    double* const* sources[kAudioChannelKeys];
    const std::int32_t n = std::int32_t(outputList.size());
    for (std::int32_t i = 0; i < n; ++i)
        sources[i] = plan.sourceOf(outputList[std::uint32_t(i)]);
    planHandOver(plan, sources, n);
    return true;
}

void CAudioProcessTerminalBase::findInputChannels(std::int32_t portNumber, CAudioChannelDesc* const* const* refs,
                                                  std::int32_t count, CAudioChannelDesc* const** out) const
{
    CAudioPort* port = existingPort(portNumber);
    for (std::int32_t k = 0; k < count; ++k) {
        out[k] = nullptr;
        if (!port || !refs[k] || !*refs[k])
            continue;
        // Turns the reference's address back into a main port slot, so refs must point into that
        // port's array; an index outside it leaves the result null.
        const std::int32_t mine = std::int32_t(refs[k] - &mainPort->channelRefs[0]);
        if (mine < 0 || mine >= mainPort->channelCount)
            continue;
        const CAudioChannelDesc& own = mainPort->slots[mine];
        for (std::int32_t j = 0; j < port->channelCount; ++j) {
            const CAudioChannelDesc& s = port->slots[j];
            if (s.first == own.first && s.group == own.group) {
                out[k] = &port->channelRefs[j];
                break;
            }
            // Keeps overwriting until an exact match ends the search. For own channel 2 in group 0
            // and slots (0,0) and (1,0), the result is the second slot.
            if (count == 1 && s.group == own.group)
                out[k] = &port->channelRefs[j];
        }
    }
}

} // namespace nrv
