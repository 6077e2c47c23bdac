/*
 * Holds what the nodes of the graph share: set-up and teardown, handing buffers to consumers,
 * binding parameters, and timers. A node takes a reference to each buffer it receives and gives it
 * back in releaseInputs(), so buffer ownership moves through handOver() on one side and the
 * release on the other. setup() must come before any binding, because names, the collector and the
 * group and element indices are read from the fields it stores. Parameter bindings and addTimer()
 * both work through paramsChanged, the byte that tells the run to update.
 */
#include "Audio/Process/CAudioProcessBase.h"

#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamFilter.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/ProcessNames.h"
#include "Core/CDebugLog.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessBase";

/// Read by unbound slots whose definition declares no parameter.
const CAudioParamStorage& emptyStorage()
{
    // One shared object that outlives the nodes, so a slot can keep pointing to it.
    static const CAudioParamStorage storage{};
    return storage;
}

} // namespace

CAudioPort::~CAudioPort()
{
    // Connections in outgoing are left alone; only the incoming ones belong to this port.
    for (std::uint32_t i = incoming.size(); i-- > 0;)
        delete incoming[i];
}

CAudioProcessBase::CAudioProcessBase()
{
    // The lists start with their terminators, so loops that walk to the null entry work on a node
    // without connections.
    alignmentList.add(nullptr);
    incomingList.add(nullptr);
    outgoingList.add(OutgoingListEntry{nullptr, nullptr, nullptr});
    mainPort = new CAudioPort(0, 1);
    ports.add(mainPort);
}

CAudioProcessBase::~CAudioProcessBase()
{
    // Bindings go first, while the members they refer to still exist.
    for (CAudioParamAllocNode* binding : bindings)
        if (binding && binding->param)
            binding->param->removeAllocNode(binding);
    CAudioParamCollector* collector = environment ? environment->collector : nullptr;
    for (CTextString* alias : remappedNames) {
        // Aliases are released through the environment, which must therefore outlive the node.
        if (collector)
            collector->releaseAlias(*alias);
        delete alias;
    }
    for (std::uint32_t i = filters.size(); i-- > 0;)
        delete filters[i];
    // Both lists are freed, so a timer still counting down is dropped and its flag is not set.
    for (CAudioProcessTimer* list : {freeTimers, pendingTimers})
        while (list) {
            CAudioProcessTimer* next = list->next;
            delete list;
            list = next;
        }
    // Combined slots hold a reference of their own.
    for (CAudioChannelDesc* slot = combinedSlots; slot; slot = slot->nextCombined) {
        CAudioBufferPool::release(slot->buffer);
        slot->buffer = nullptr;
    }
    for (std::uint32_t i = ports.size(); i-- > 0;)
        delete ports[i];
}

void CAudioProcessBase::setup(const CTextString* fullName, const CAudioProcessDefBase* def, CAudioProcessEnv* env,
                              std::int32_t group, std::int32_t element, CAudioBufferPool* pool)
{
    // The pointers are stored without a copy and the destructor deletes none of them, so the
    // caller must keep them alive as long as the node.
    name = fullName;
    definition = def;
    environment = env;
    groupIndex = group;
    elementIndex = element;
    bufferPool = pool;
}

void CAudioProcessBase::prepare()
{
    for (CAudioAlignDelay* const* entry = alignmentList.data(); *entry; ++entry)
        (*entry)->line.clear();
}

void CAudioProcessBase::releaseInputs()
{
    for (CAudioChannelDesc* slot = combinedSlots; slot; slot = slot->nextCombined) {
        CAudioBufferPool::release(slot->buffer);
        // Cleared so that a second call, or the destructor, does not give the same reference back
        // twice.
        slot->buffer = nullptr;
    }
    for (CAudioConnection* const* link = incomingList.data(); *link; ++link)
        for (std::int32_t i = 0; i < (*link)->channelCount; ++i) {
            CAudioChannelDesc& channel = (*link)->channels[i];
            CAudioBufferPool::release(channel.buffer);
            channel.buffer = nullptr;
        }
}

// Matches channels by key, not by position: a consumer whose connection lacks a key simply does
// not get that channel. Example: with given 1 and two consumers that take channel 0, the first
// receives the caller's reference and the second an added one. The result is 1, and the caller
// must no longer release channel 0.
std::uint32_t CAudioProcessBase::handOver(double* const* buffers, std::int32_t count, std::uint32_t given)
{
    // At most 32 declared channels (the key table), so each has a bit.
    const std::int32_t m = count < declaredCount ? count : declaredCount;
    std::uint32_t taken = 0;
    const std::int32_t n = std::int32_t(consumers.size());
    for (std::int32_t c = 0; c < n; ++c) {
        CAudioConnection* link = consumerConnections[c];
        if (!link)
            continue;
        for (std::int32_t i = 0; i < m; ++i) {
            CAudioChannelDesc* target = link->channelForKey(declaredFormat[i].first);
            if (!target || !buffers[i])
                continue;
            // The caller's own reference moves to the first taker: a count
            // step up here and one down in the caller's release are saved.
            const std::uint32_t bit = 1u << i;
            // True once per channel at most, since taken then holds the bit; later takers add a
            // reference.
            if (given & ~taken & bit)
                taken |= bit;
            else
                CAudioBufferPool::addRef(buffers[i]);
            // A buffer left from a block that was never released goes first.
            CAudioBufferPool::release(target->buffer);
            // The new reference is secured before the old buffer is released, so a target that
            // already held this same buffer does not lose it in between.
            target->buffer = buffers[i];
        }
        // Set even when no channel matched, because the consumer takes its block length from here.
        link->blockLength = blockLength;
    }
    return taken;
}

void CAudioProcessBase::publishFormat()
{
    for (std::uint32_t c = 0; c < consumers.size(); ++c)
        if (CAudioConnection* link = consumerConnections[c])
            link->updateChannelConfig(declaredSampleRate, declaredFormat, declaredCount);
}

void CAudioProcessBase::skipBlock(std::int32_t length)
{
    // Follows the three ways a node can feed others: its own consumer connections, its children,
    // which pass the call further down, or its ports' forwarded connections.
    if (ownOutput) {
        for (std::uint32_t c = 0; c < consumers.size(); ++c)
            if (CAudioConnection* link = consumerConnections[c]) {
                link->releaseBuffers();
                link->blockLength = length;
            }
    } else if (!children.empty()) {
        for (CAudioProcessBase* child : children)
            child->skipBlock(length);
    } else {
        for (CAudioPort* port : ports)
            for (const CAudioPort::Outgoing& out : port->outgoing) {
                out.connection->releaseBuffers();
                out.connection->blockLength = length;
            }
    }
}

// Leaves values and mask untouched when there is no definition or no such slot, so the caller must
// set usable starting values.
void CAudioProcessBase::bindSlotParam(std::int32_t slotId, const CAudioParamStorage*& values, std::int32_t*& mask)
{
    if (!definition)
        return;
    const CAudioParamAllocDef* slot = definition->findAllocSlot(slotId);
    if (!slot)
        return;
    bindParamDef(slot, values, mask);
}

void CAudioProcessBase::bindParamDef(const CAudioParamAllocDef* slot, const CAudioParamStorage*& values,
                                     std::int32_t*& mask)
{
    if (!slot || !mask)
        return;
    CTextString fullName(name ? *name : sharedEmptyString());
    fullName.appendNarrow(".");
    fullName.append(slot->getParamName());
    CAudioParamCollector* collector = environment ? environment->collector : nullptr;
    const CAudioParamDef* paramDef =
        definition ? dynamic_cast<const CAudioParamDef*>(definition->findChild(slot->getParamName())) : nullptr;
    // Only aliased or global parameters are bound live; any other slot reads fixed defaults.
    const bool bound = collector && (collector->isAliased(fullName) || (paramDef && paramDef->getInfo().isGlobal));
    if (bound) {
        CAudioParam* param = collector->findParam(fullName);
        // An index of -1 stands for all groups or all elements.
        bindings.add(param->addAllocNode(values, &paramsChanged, mask, slot->getUseAllGroups() ? -1 : groupIndex,
                                         slot->getUseAllElements() ? -1 : elementIndex));
        return;
    }
    unboundMasks.add(mask);
    // Points into the definition itself, so the definition must outlive every reader of values.
    values = paramDef ? &paramDef->getInfo().defaults : &emptyStorage();
}

// Unlike bindParamDef(), this binds without asking whether the parameter is aliased or global.
// Without a collector the mask is 0, so the caller never sees a change.
void CAudioProcessBase::watchParam(const CTextString& fullName, const CAudioParamStorage*& values,
                                   std::int32_t& mask, bool wholeGroups, bool wholeElements)
{
    CAudioParamCollector* collector = environment ? environment->collector : nullptr;
    if (!collector) {
        values = &emptyStorage();
        mask = 0;
        return;
    }
    CAudioParam* param = collector->findParam(fullName);
    bindings.add(param->addAllocNode(values, &paramsChanged, &mask, wholeGroups ? -1 : groupIndex,
                                     wholeElements ? -1 : elementIndex));
}

CError* CAudioProcessBase::addParamFilter(CAudioParamFilterDef* def, const CTextString& suffix)
{
    CAudioParamFilter* filter = def->createFilter();
    if (!filter)
        return addError(nullptr, kSourcePath, __LINE__, name ? *name : sharedEmptyString(),
                        CTextString("Audio parameter filter could not be created."));
    // Relative source and destination names are resolved from the node's name plus the suffix, not
    // from the node's name alone.
    CTextString path(name ? *name : sharedEmptyString());
    path.append(suffix);
    CTextStringArray sources;
    CTextStringArray destinations;
    for (std::uint32_t i = 0; i < def->getSrcNames().count(); ++i)
        sources.add(resolveRelativeName(path, def->getSrcNames()[i]));
    for (std::uint32_t i = 0; i < def->getDstNames().count(); ++i)
        destinations.add(resolveRelativeName(path, def->getDstNames()[i]));
    CAudioParamCollector* collector = environment ? environment->collector : nullptr;
    if (CError* error = filter->init(def, collector, sources, destinations)) {
        delete filter;
        return addError(error, kSourcePath, 302, name ? *name : sharedEmptyString(), sharedEmptyString());
    }
    // Attached only after a successful init(); from the next line on, the destructor deletes the
    // filter.
    filter->attach();
    filters.add(filter);
    return nullptr;
}

// Keeps its own copy, so the caller's string may go; the destructor releases the alias and deletes
// the copy.
void CAudioProcessBase::addRemappedName(const CTextString& alias) { remappedNames.add(new CTextString(alias)); }

void CAudioProcessBase::reserveTimers(std::int32_t count)
{
    std::int32_t have = 0;
    for (const CAudioProcessTimer* t = freeTimers; t; t = t->next)
        ++have;
    for (const CAudioProcessTimer* t = pendingTimers; t; t = t->next)
        ++have;
    // Timers in use count as well: with 1 free, 2 pending and a count of 5, two are added. A
    // smaller count removes nothing.
    for (; have < count; ++have) {
        auto* timer = new CAudioProcessTimer;
        timer->next = freeTimers;
        freeTimers = timer;
    }
}

// The flag is written later by the run, so it must stay valid until the timer has run out.
void CAudioProcessBase::addTimer(double seconds, std::uint8_t* flag)
{
    CAudioProcessTimer* timer = freeTimers;
    if (timer)
        freeTimers = timer->next;
    else
        timer = new CAudioProcessTimer;
    timer->remaining = seconds;
    timer->flag = flag;
    timer->next = nullptr;
    // Walking the address of each link lets an empty list and a filled one share the same append,
    // and keeps timers in the order they were added.
    CAudioProcessTimer** tail = &pendingTimers;
    while (*tail)
        tail = &(*tail)->next;
    *tail = timer;
    // Makes the next run take its update path, where it finds the new timer.
    paramsChanged = 1;
}

} // namespace nrv
