/*
 * Keeps a grid of replica processes per channel group in step with the ports and the stack
 * parameter, and runs it from flat lists. updateStructure compares the current groups, port
 * channels and level count with the records, creates or removes only what differs, then rebuilds
 * subProcesses and feeds. Both lists end in a null entry, which process(), prepare() and
 * addToPlan() use as their stop mark. Per block, the input buffers are handed to level 0 by
 * reference count, after which the members run in list order. The members of the last level carry
 * the output connections, so each change of depth moves those connections.
 */
#include "Audio/Process/CAudioProcessStack.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/ProcessNames.h"
#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <cmath>

namespace nrv {

CAudioProcessStack::CLevel::~CLevel()
{
    for (std::uint32_t i = members.size(); i-- > 0;)
        delete members[i];
}

// Deepest level first: a member goes before the one above that feeds it.
CAudioProcessStack::CGroup::~CGroup()
{
    for (std::uint32_t i = levels.size(); i-- > 0;)
        delete levels[i];
}

CAudioProcessStack::CAudioProcessStack()
{
    ownOutput = false;
    // The closing nulls let the lists be walked before the first updateStructure. memberCount()
    // subtracts this entry, so subProcesses must hold at least the null.
    subProcesses.add(nullptr);
    feeds.add(CInputFeed{nullptr, nullptr});
}

CAudioProcessStack::~CAudioProcessStack()
{
    for (std::uint32_t i = groups.size(); i-- > 0;)
        delete groups[i];
}

CError* CAudioProcessStack::init()
{
    const CTextString& param = definition ? definition->getStackParam() : sharedEmptyString();
    if (!param.empty()) {
        // The parameter name is resolved relative to this process's own name. Without a watched
        // parameter the mask stays 0, so only structure changes reach the work in updateStructure,
        // and levelCountFor answers 1.
        watchParam(resolveRelativeName(name ? *name : sharedEmptyString(), param), stackValues, stackMask, false,
                   false);
        watching = true;
    } else {
        stackValues = nullptr;
        stackMask = 0;
    }
    subProcesses.clear();
    subProcesses.add(nullptr);
    feeds.clear();
    feeds.add(CInputFeed{nullptr, nullptr});
    return nullptr;
}

// Reaches the members listed by the last updateStructure; a replica created later is not covered
// by this call.
void CAudioProcessStack::prepare()
{
    CAudioProcessBase::prepare();
    for (CAudioProcessBase* const* p = subProcesses.data(); *p; ++p)
        (*p)->prepare();
}

// The order matters: the own run comes first, then level 0 gets the buffers, and only then are the
// remaining inputs released. subProcesses lists each group level by level, so a member runs after
// the one above it.
void CAudioProcessStack::process()
{
    run();
    for (const CInputFeed* feed = feeds.data(); feed->connection; ++feed) {
        // channelRef is the address of the port's descriptor slot, not the descriptor itself, so
        // the current descriptor is picked up in every block.
        CAudioChannelDesc* source = *feed->channelRef;
        // Without a matching target the source keeps its buffer, even on the channel's last feed,
        // and releaseInputs drops it.
        CAudioChannelDesc* target = feed->connection->channelForKey(source->first);
        if (target) {
            // releaseInputs would drop the stack's reference right after the
            // last feed of a channel: that feed takes it instead.
            if (!feed->lastOfChannel)
                CAudioBufferPool::addRef(source->buffer);
            // The new reference is taken before the old buffer is released, so the count cannot
            // reach zero if the target still holds the same buffer. With two feeds of one channel,
            // the first adds a reference and the last moves the stack's own: two targets, two
            // references, none left here.
            CAudioBufferPool::release(target->buffer);
            target->buffer = source->buffer;
            if (feed->lastOfChannel)
                source->buffer = nullptr;
        }
        feed->connection->blockLength = blockLength;
    }
    releaseInputs();
    for (CAudioProcessBase* const* p = subProcesses.data(); *p; ++p)
        (*p)->process();
}

// Mirrors process() step by step, so that the sources of the feeds are known before the members
// ask for them. The first refusal ends the walk with false; entries added up to then are not taken
// back here.
bool CAudioProcessStack::addToPlan(CAudioFlatPlan& plan)
{
    if (!planRun(plan))
        return false;
    for (const CInputFeed* feed = feeds.data(); feed->connection; ++feed) {
        CAudioChannelDesc* source = *feed->channelRef;
        // The members of level 0 read the feeds: consumers inside the plan.
        if (CAudioChannelDesc* target = feed->connection->channelForKey(source->first))
            plan.pass(target, plan.sourceOf(source), feed->connection, nullptr);
    }
    for (CAudioProcessBase* const* p = subProcesses.data(); *p; ++p)
        if (!(*p)->addToPlan(plan))
            return false;
    return true;
}

// Walks the group records instead of subProcesses, so it does not depend on the flat list being up
// to date. Members whose instantiation gave no process are skipped.
void CAudioProcessStack::disconnectAll()
{
    for (CGroup* record : groups)
        for (CLevel* level : record->levels)
            for (CMember* m : level->members)
                if (m->process)
                    m->process->disconnectAll();
    CAudioProcessBase::disconnectAll();
}

// Takes the first element of the group's values, else the first default, else 1. Rounding comes
// before the limits: 2.5 gives 3 levels, 0.4 gives 0 and so no replicas at all, 100 gives 64.
std::int32_t CAudioProcessStack::levelCountFor(const CGroup& record) const
{
    if (!watching || !stackValues || !stackValues->hasFormatSet())
        return 1;
    // A single-group format keeps its values in group 0, which then serves every channel group.
    const std::int32_t group = stackValues->getFormat().isSingleGroup ? 0 : record.group;
    const double* values = stackValues->getGroupValues(group);
    double v;
    if (values && stackValues->getElementCount(group) > 0)
        v = values[0];
    else if (!stackValues->getDefaults().empty())
        v = stackValues->getDefaults()[0];
    else
        return 1;
    // The value comes from a parameter: bounded so that no value can build
    // an unbounded number of replicas on the audio thread.
    v = roundHalfAway(v);
    // The negated comparison also catches NaN, which would pass a test for v <= 0.
    if (!(v > 0.0))
        return 0;
    // The limit is applied while v is still a double, so the conversion to int32 cannot overflow.
    return v > kMaxLevels ? kMaxLevels : std::int32_t(v);
}

// An instantiation error is logged and deleted here, and the member is returned all the same.
// Columns and levels thus keep their shape, and callers must test process for null before they use
// it.
CAudioProcessStack::CMember* CAudioProcessStack::newMember(const CGroup& record, std::int32_t level)
{
    auto* member = new CMember;
    if (CError* error = definition->instantiate(member->process, name, environment, record.group, level,
                                                bufferPool, true, false)) {
        logError(error);
        delete error;
    }
    return member;
}

// Gives a level 0 member an input link without a producer for one port entry; connections must
// already have a slot for that entry. For a member without a process the slot stays null.
void CAudioProcessStack::makeConnection(CMember* member, std::uint32_t entry, std::int32_t portNumber)
{
    if (!member->process)
        return;
    CAudioPort* port = member->process->findPort(portNumber);
    // The link is given the address of the member's changeCounter, which ties it to the life of
    // that process.
    auto* link = new CAudioConnection(0, &member->process->changeCounter);
    port->incoming.add(link);
    member->process->collectIncomingLinks();
    member->connections[entry] = link;
}

// The slot is nulled first, so it never keeps a pointer to the deleted link, whichever way the
// method leaves.
void CAudioProcessStack::dropConnection(CMember* member, std::uint32_t entry, std::int32_t portNumber)
{
    CAudioConnection* link = member->connections[entry];
    member->connections[entry] = nullptr;
    if (!link || !member->process)
        return;
    if (CAudioPort* port = member->process->existingPort(portNumber))
        for (std::uint32_t i = 0; i < port->incoming.size(); ++i)
            if (port->incoming[i] == link) {
                port->incoming.removeAt(i);
                break;
            }
    // Deleted only after it has left the port's list; collectIncomingLinks then gathers the links
    // that remain.
    delete link;
    ++member->process->changeCounter;
    member->process->collectIncomingLinks();
}

// Closes the gap in both channel maps, then deletes the column's member on each level. With
// columns for channels 0, 2 and 5, removing column 1 moves channel 5 from column 2 to column 1 and
// leaves a count of 2.
void CAudioProcessStack::removeColumn(CGroup& record, std::int32_t column)
{
    for (std::int32_t c = column + 1; c < record.columnCount; ++c) {
        record.channelToColumn[record.columnToChannel[c]] -= 1;
        record.columnToChannel[c - 1] = record.columnToChannel[c];
    }
    --record.columnCount;
    // With no levels this wraps to the largest value, but the loop below then has no rounds.
    const std::uint32_t last = record.levels.size() - 1;
    for (std::uint32_t j = 0; j < record.levels.size(); ++j) {
        CLevel* level = record.levels[j];
        if (std::uint32_t(column) >= level->members.size())
            continue;
        CMember* m = level->members[std::uint32_t(column)];
        if (m->process) {
            // Only the last level is wired to the node's consumers, so only its member has output
            // connections to give up before it is deleted.
            if (j == last)
                disconnectOutput(m->process);
            m->process->disconnectAll();
        }
        delete m;
        level->members.removeAt(std::uint32_t(column));
    }
}

// Counts one more use of a channel by a port and adds a column if one is due. A channel stack gets
// a column at each channel's first use, an ordinary stack a single one at the group's first use.
// With channels 0 and 1 on one port that makes two columns or one.
void CAudioProcessStack::addGroupChannel(CGroup& record, std::int32_t channel)
{
    ++record.totalUses;
    if (++record.usesPerChannel[channel] > 1)
        return;
    const bool channelStack = definition->getIsChannelStack();
    if (!channelStack && record.totalUses != 1)
        return;
    const std::int32_t c = record.columnCount;
    record.channelToColumn[channel] = c;
    record.columnToChannel[c] = channel;
    ++record.columnCount;
    // With zero levels the column is only counted; setLevelCount creates its members once levels
    // appear.
    const std::uint32_t levels = record.levels.size();
    for (std::uint32_t j = 0; j < levels; ++j) {
        CMember* m = newMember(record, std::int32_t(j));
        record.levels[j]->members.add(m);
        if (j > 0) {
            CMember* above = record.levels[j - 1]->members[std::uint32_t(c)];
            if (above->process && m->process)
                above->process->connect(m->process, 0, 0);
        } else {
            m->connections.setSize(record.ports.size());
            for (std::uint32_t e = 0; e < record.ports.size(); ++e) {
                m->connections[e] = nullptr;
                // syncGroupPort has already raised the count of the port it is working on, so a
                // new column is linked to that port here as well.
                if (record.ports[e].channelCount > 0)
                    makeConnection(m, e, record.ports[e].portNumber);
            }
        }
        if (j + 1 == levels && m->process)
            connectOutput(m->process);
    }
}

// Brings one port's entry in the group record up to date with the channels the port now has in
// this group. If the entry holds channels 0 and 1 and the port now has 1 and 2, k starts as binary
// 110: 0 is removed, 1 stays and clears its bit, and the remaining 100 adds channel 2.
void CAudioProcessStack::syncGroupPort(CGroup& record, CAudioPort* port)
{
    std::uint32_t e = 0;
    while (e < record.ports.size() && record.ports[e].portNumber != port->number)
        ++e;
    if (e == record.ports.size()) {
        CGroupPort entry{};
        entry.portNumber = port->number;
        record.ports.add(entry);
        if (!record.levels.empty())
            for (CMember* m : record.levels[0]->members)
                m->connections.add(nullptr);
    }
    CGroupPort* entry = &record.ports[e];
    // Entries are matched by port number, so the pointer is renewed on every pass; the feeds are
    // built from it later.
    entry->port = port;
    entry->seen = 1;
    std::uint32_t k = 0;
    // The range test also protects the shift, and kAudioPortChannels must not exceed the 32 bits
    // of k.
    for (std::int32_t j = 0; j < port->channelCount; ++j)
        if (port->slots[j].group == record.group && port->slots[j].first >= 0 &&
            port->slots[j].first < kAudioPortChannels)
            k |= 1u << port->slots[j].first;
    const bool channelStack = definition->getIsChannelStack();
    // The index moves on only when a channel stays, because a removal shifts the next channel into
    // its place. Removals run before additions: if the group's only channel changes from 0 to 1,
    // the old replicas go and new ones are created.
    for (std::int32_t i = 0; i < entry->channelCount;) {
        const std::int32_t ch = entry->channels[i];
        if (k & (1u << ch)) {
            k &= ~(1u << ch);
            ++i;
            continue;
        }
        --record.totalUses;
        // An ordinary stack loses its column with the last use in the group. Its channelToColumn
        // is 0 for every channel, so whichever channel goes last finds that column.
        if (--record.usesPerChannel[ch] == 0 && (channelStack || record.totalUses < 1))
            removeColumn(record, record.channelToColumn[ch]);
        entry = &record.ports[e];
        for (std::int32_t m = i + 1; m < entry->channelCount; ++m)
            entry->channels[m - 1] = entry->channels[m];
        --entry->channelCount;
    }
    for (std::int32_t ch = 0; ch < kAudioPortChannels; ++ch)
        if (k & (1u << ch)) {
            entry = &record.ports[e];
            entry->channels[entry->channelCount++] = ch;
            addGroupChannel(record, ch);
        }
    entry = &record.ports[e];
    if (!record.levels.empty())
        for (CMember* m : record.levels[0]->members) {
            if (entry->channelCount == 0 && m->connections[e])
                dropConnection(m, e, entry->portNumber);
            else if (entry->channelCount > 0 && !m->connections[e])
                makeConnection(m, e, entry->portNumber);
        }
}

// Brings the chain to the length the parameter asks for. The outputs leave the old last level
// first and are connected to the new one at the end; with equal lengths nothing is touched.
void CAudioProcessStack::setLevelCount(CGroup& record)
{
    const std::int32_t l = levelCountFor(record);
    const std::int32_t c = std::int32_t(record.levels.size());
    if (l == c)
        return;
    if (c > 0)
        for (CMember* m : record.levels[std::uint32_t(c - 1)]->members)
            if (m->process)
                disconnectOutput(m->process);
    if (l < c) {
        // Going from 4 levels to 2 cuts the link between levels 1 and 2, then deletes levels 3 and
        // 2. With a target of 0 no level survives that would need the cut.
        if (l > 0) {
            CLevel* above = record.levels[std::uint32_t(l - 1)];
            CLevel* below = record.levels[std::uint32_t(l)];
            for (std::uint32_t col = 0; col < above->members.size() && col < below->members.size(); ++col)
                if (above->members[col]->process && below->members[col]->process)
                    above->members[col]->process->disconnect(below->members[col]->process, 0, 0);
        }
        for (std::int32_t i = c; i-- > l;) {
            delete record.levels[std::uint32_t(i)];
            record.levels.removeAt(std::uint32_t(i));
        }
    } else {
        for (std::int32_t i = c; i < l; ++i) {
            auto* level = new CLevel;
            record.levels.add(level);
            // Each new level gets one member per column, in column order, since members are
            // matched across levels by index.
            for (std::int32_t col = 0; col < record.columnCount; ++col) {
                CMember* m = newMember(record, i);
                level->members.add(m);
                if (i > 0) {
                    CMember* above = record.levels[std::uint32_t(i - 1)]->members[std::uint32_t(col)];
                    if (above->process && m->process)
                        above->process->connect(m->process, 0, 0);
                } else {
                    m->connections.setSize(record.ports.size());
                    for (std::uint32_t e = 0; e < record.ports.size(); ++e)
                        m->connections[e] = nullptr;
                }
            }
        }
    }
    if (l < 1)
        return;
    // Input links are made only when level 0 is new; an existing level 0 keeps its own.
    if (c == 0)
        for (std::uint32_t e = 0; e < record.ports.size(); ++e)
            if (record.ports[e].channelCount > 0)
                for (CMember* m : record.levels[0]->members)
                    makeConnection(m, e, record.ports[e].portNumber);
    for (CMember* m : record.levels[std::uint32_t(l - 1)]->members)
        if (m->process)
            connectOutput(m->process);
}

// Every member is disconnected before the first one is deleted. subProcesses and feeds may still
// name the deleted members afterwards, so the caller must rebuild both before they are walked
// again.
void CAudioProcessStack::removeGroup(std::uint32_t index)
{
    CGroup* record = groups[index];
    if (!record->levels.empty())
        for (CMember* m : record->levels[record->levels.size() - 1]->members)
            if (m->process)
                disconnectOutput(m->process);
    for (CLevel* level : record->levels)
        for (CMember* m : level->members)
            if (m->process)
                m->process->disconnectAll();
    delete record;
    groups.removeAt(index);
}

void CAudioProcessStack::updateStructure()
{
    if (!structureChanged && stackMask == 0)
        return;
    // The main port alone decides which groups exist. With records for groups 0 and 2 and main
    // port channels in groups 0 and 1, group 0 stays, 2 is removed and 1 is created.
    std::uint32_t set = 0;
    for (std::int32_t j = 0; j < mainPort->channelCount; ++j) {
        const std::int32_t g = mainPort->slots[j].group;
        if (g >= 0 && g < 32)
            set |= 1u << g;
    }
    for (std::uint32_t i = 0; i < groups.size();) {
        const std::int32_t g = groups[i]->group;
        if (g >= 0 && g < 32 && (set & (1u << g))) {
            set &= ~(1u << g);
            ++i;
        } else {
            removeGroup(i);
        }
    }
    for (std::int32_t g = 0; g < 32; ++g)
        if (set & (1u << g)) {
            auto* record = new CGroup;
            record->group = g;
            groups.add(record);
        }
    subProcesses.clear();
    for (CGroup* record : groups) {
        for (CGroupPort& entry : record->ports)
            entry.seen = 0;
        for (CAudioPort* port : ports)
            syncGroupPort(*record, port);
        for (std::uint32_t e = 0; e < record->ports.size();) {
            if (record->ports[e].seen) {
                ++e;
                continue;
            }
            if (!record->levels.empty())
                for (CMember* m : record->levels[0]->members) {
                    dropConnection(m, e, record->ports[e].portNumber);
                    m->connections.removeAt(e);
                }
            record->ports.removeAt(e);
        }
        // Comes after the ports, so that new levels are built with the final number of columns.
        setLevelCount(*record);
        for (CLevel* level : record->levels)
            for (CMember* m : level->members)
                if (m->process)
                    subProcesses.add(m->process);
    }
    subProcesses.add(nullptr);
    feeds.clear();
    for (CGroup* record : groups) {
        if (record->levels.empty() || record->levels[0]->members.empty())
            continue;
        for (std::uint32_t e = 0; e < record->ports.size(); ++e) {
            const CGroupPort& entry = record->ports[e];
            if (entry.channelCount == 0)
                continue;
            CAudioChannelDesc noted[kAudioPortChannels];
            CAudioChannelDesc* const* refs[kAudioPortChannels];
            std::int32_t n = 0;
            // Finds the descriptor slot of each channel in the entry. The inner loop stops at the
            // first match, so n cannot exceed the entry's channel count.
            for (std::int32_t i = 0; i < entry.channelCount; ++i)
                for (std::int32_t j = 0; j < entry.port->channelCount; ++j)
                    if (entry.port->slots[j].first == entry.channels[i] &&
                        entry.port->slots[j].group == record->group) {
                        noted[n].first = entry.channels[i];
                        noted[n].group = record->group;
                        noted[n].latency = inputLatency;
                        refs[n] = &entry.port->channelRefs[j];
                        ++n;
                        break;
                    }
            // An ordinary stack sends all channels of the group through one link to its single
            // column; a channel stack gives each column a link with one channel. Channels 0 and 1
            // make two feeds either way, on one link or on two.
            if (!definition->getIsChannelStack()) {
                CAudioConnection* link = record->levels[0]->members[0]->connections[e];
                if (!link)
                    continue;
                link->updateChannelConfig(sampleRate, noted, n);
                for (std::int32_t i = 0; i < n; ++i)
                    feeds.add(CInputFeed{link, refs[i]});
            } else {
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int32_t col = record->channelToColumn[noted[i].first];
                    if (col < 0 || std::uint32_t(col) >= record->levels[0]->members.size())
                        continue;
                    CAudioConnection* link = record->levels[0]->members[std::uint32_t(col)]->connections[e];
                    if (!link)
                        continue;
                    link->updateChannelConfig(sampleRate, &noted[i], 1);
                    feeds.add(CInputFeed{link, refs[i]});
                }
            }
        }
    }
    // A port channel's slot stands for one descriptor, so equal slots mean one channel.
    for (std::uint32_t f = 0; f < feeds.size(); ++f) {
        bool later = false;
        // With feeds for slots A, B, A, the first is not the last of its channel, and the other
        // two are.
        for (std::uint32_t g = f + 1; g < feeds.size() && !later; ++g)
            later = feeds[g].channelRef == feeds[f].channelRef;
        feeds[f].lastOfChannel = !later;
    }
    feeds.add(CInputFeed{nullptr, nullptr});
}

} // namespace nrv
