// A node's share of a flat plan: the steady part of its block run and of its
// hand-over, recorded instead of run (see CAudioFlatPlan.h).
#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

bool CAudioProcessBase::planRun(CAudioFlatPlan& plan)
{
    // Without an incoming connection the run's block length is 0, and a
    // combination mixes: both stay with the general run.
    if (!incomingList[0] || combinedSlots)
        return false;
    if (!plan.addNode(this))
        return false;
    for (CAudioAlignDelay* const* entry = alignmentList.data(); *entry; ++entry) {
        const std::int32_t port = (*entry)->portNumber;
        // A read port's delay writes the signal (or a copy of it): a step of
        // its own the plan does not have. Only the feed of an unread port
        // takes part; a line leaves plain only through an update.
        const bool unread = port >= 0 && port < 32 && (unreadInputPorts >> port & 1u);
        if (!unread || !(*entry)->line.isPlain())
            return false;
        if (!plan.addFeed(*entry))
            return false;
    }
    for (CAudioPort* port : ports)
        for (const CAudioPort::Outgoing& out : port->outgoing) {
            for (std::int32_t i = 0; i < port->channelCount; ++i) {
                CAudioChannelDesc* channel = port->channelRefs[i];
                if (CAudioChannelDesc* target = out.connection->channelForKey(channel->first))
                    plan.pass(target, plan.sourceOf(channel), out.connection, out.consumer);
            }
            plan.deliver(out.connection, out.consumer);
        }
    return true;
}

void CAudioProcessBase::planHandOver(CAudioFlatPlan& plan, double* const* const* sources, std::int32_t count)
{
    const std::int32_t m = count < declaredCount ? count : declaredCount;
    const std::int32_t n = std::int32_t(consumers.size());
    for (std::int32_t c = 0; c < n; ++c) {
        CAudioConnection* link = consumerConnections[c];
        if (!link)
            continue;
        for (std::int32_t i = 0; i < m; ++i)
            if (CAudioChannelDesc* target = link->channelForKey(declaredFormat[i].first))
                plan.pass(target, sources[i], link, consumers[std::uint32_t(c)].node);
        plan.deliver(link, consumers[std::uint32_t(c)].node);
    }
}

} // namespace nrv
