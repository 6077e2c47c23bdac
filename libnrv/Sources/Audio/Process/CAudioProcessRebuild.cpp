// The composite's rebuild: links from the automatic chain and the explicit
// links, unfed children cut off, connections made and removed, run order.
#include "Audio/Process/CAudioProcess.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Core/CDebugLog.h"

namespace nrv {

// Adds a wanted link, or counts it once more if the same source and ports are already there. A
// null dest stands for the composite's output, a null source for its input. A link kept from the
// last rebuild is found here with count 0 and revived, which keeps its previousCount and so its
// connection; a new one starts with previousCount 0.
void CAudioProcess::addLink(CAudioProcessEntry* dest, CAudioProcessEntry* source, std::int32_t sourcePort,
                            std::int32_t destPort)
{
    LinkArray& links = linksOf(dest);
    for (CAudioProcessLink& link : links)
        if (link.source == source && link.sourcePort == sourcePort && link.destPort == destPort) {
            ++link.count;
            return;
        }
    links.add(CAudioProcessLink{source, sourcePort, destPort, 1, 0});
}

// Links dest to whatever feeds a node entry, since such entries only pass links on and get no
// process. With A into N and N into B, where N is a node entry, B ends up linked to A. Nested node
// entries are resolved by recursion. The node's own links must be complete before this is called.
void CAudioProcess::addLinksThrough(CAudioProcessEntry* node, CAudioProcessEntry* dest, std::int32_t destPort,
                                    std::int32_t depth)
{
    // Nodes linked in a circle would recurse for ever; no chain of nodes is
    // longer than the entries.
    if (depth > std::int32_t(entries.size()))
        return;
    for (std::uint32_t i = 0; i < node->links.size(); ++i) {
        const CAudioProcessLink link = node->links[i];
        // A count of 0 marks a link left from the last rebuild that has not been asked for again.
        if (link.count == 0)
            continue;
        // A path from the composite's input straight to its output is not linked. A real source is
        // taken at port 0, while the composite's input keeps the port named by the link.
        if (link.source && link.source->isNode)
            addLinksThrough(link.source, dest, destPort, depth + 1);
        else if (!link.source && !dest)
            continue;
        else
            addLink(dest, link.source, link.source ? 0 : link.sourcePort, destPort);
    }
}

void CAudioProcess::buildExplicitLinks()
{
    const auto* def = static_cast<const CAudioProcessDef*>(definition);
    const auto& byState = def->linksByState();
    for (auto* e = byState.first(); e; e = byState.next(e)) {
        // No state selection exists: only the links of every state are built.
        if (e->key != -1)
            continue;
        // Links into node entries are gathered in the first pass, because the second pass reads
        // them through addLinksThrough. In a single pass the result would depend on the order in
        // which the links are defined.
        for (int pass = 0; pass < 2; ++pass)
            for (const CAudioProcessLinkDef* link : *e->value) {
                if (linkBypassed(*link))
                    continue;
                CAudioProcessEntry* source = nullptr;
                const bool fromInput = link->getSrcName() == "*";
                // A null source from here on means the composite's input; a name that finds no
                // live entry drops the link.
                if (!fromInput && !(source = findLive(link->getSrcName())))
                    continue;
                if (link->getDstName() == "*") {
                    // A link from "*" to "*" has no source entry and is therefore ignored.
                    if (pass == 1 && source) {
                        if (source->isNode)
                            addLinksThrough(source, nullptr, link->getDstPort(), 0);
                        else
                            addLink(nullptr, source, link->getSrcPort(), link->getDstPort());
                    }
                    continue;
                }
                CAudioProcessEntry* dest = findLive(link->getDstName());
                if (!dest)
                    continue;
                if (pass == 0 && dest->isNode)
                    addLink(dest, source, link->getSrcPort(), link->getDstPort());
                else if (pass == 1 && !dest->isNode) {
                    if (source && source->isNode)
                        addLinksThrough(source, dest, link->getDstPort(), 0);
                    else
                        addLink(dest, source, link->getSrcPort(), link->getDstPort());
                }
            }
    }
}

void CAudioProcess::dropUnfed()
{
    // An entry whose port-0 links do not lead up to the composite's input
    // (none, a dead end, a circle) runs without a block: it would hand on
    // empty blocks, and a consumer that takes its block length from it (the
    // composite's output among them) would report 0 frames beside the
    // channels of fed entries. Its links in and out go.
    CSmallArray<CAudioProcessEntry*, 8> unfed;
    for (CAudioProcessEntry* entry : entries) {
        // Walk up the port-0 links; a circle counts as not fed.
        bool fed = false;
        CAudioProcessEntry* at = entry;
        // The step limit ends the walk in a circle: with 3 entries at most 4 are visited, and a
        // path without repeats needs no more than 3.
        for (std::uint32_t steps = 0; at && steps <= entries.size(); ++steps) {
            const CAudioProcessLink* up = nullptr;
            // Only the first live port-0 link is followed upwards.
            for (const CAudioProcessLink& link : at->links)
                if (link.destPort == 0 && link.count != 0) {
                    up = &link;
                    break;
                }
            if (!up)
                break;
            if (!up->source) {
                fed = true;
                break;
            }
            at = up->source;
        }
        if (!fed) {
            // Clearing the links during the loop does not upset later walks: an entry whose walk
            // leads through this one would not have reached the input either. The links are zeroed
            // and not removed, because applyLinks must still see those that are connected in order
            // to undo them.
            for (CAudioProcessLink& link : entry->links)
                link.count = 0;
            unfed.add(entry);
        }
    }
    // Also cuts links into ports other than 0, which the walk above does not look at.
    const auto dropFromUnfed = [&unfed](LinkArray& links) {
        for (CAudioProcessLink& link : links)
            for (CAudioProcessEntry* source : unfed)
                if (link.source == source)
                    link.count = 0;
    };
    if (unfed.size() == 0)
        return;
    for (CAudioProcessEntry* entry : entries)
        dropFromUnfed(entry->links);
    dropFromUnfed(outputLinks);
}

// Counts one use of an entry and builds its process on the first. The null entry, the composite's
// output, is counted too so that computeRunOrder finds it among the references, but there is
// nothing to build for it.
void CAudioProcess::acquire(CAudioProcessEntry* entry)
{
    auto* ref = references.obtain(entry);
    if (++ref->value > 1 || !entry)
        return;
    // A failure is logged and the reference stays, so the counts still balance on release. The
    // process may then be null, which connectLink and computeRunOrder allow for.
    if (CError* error = entry->definition->instantiate(entry->process, &entry->name, environment, groupIndex,
                                                       elementIndex, bufferPool, false, false)) {
        logError(error);
        delete error;
    }
}

// Undoes one acquire; the process is deleted with the last use, after it has been cut from its
// neighbours.
void CAudioProcess::release(CAudioProcessEntry* entry)
{
    auto* ref = references.find(entry);
    if (!ref || --ref->value > 0)
        return;
    references.erase(entry);
    if (entry && entry->process) {
        entry->process->disconnectAll();
        delete entry->process;
        entry->process = nullptr;
    }
}

// Makes or removes the connection behind one link. Which call is used depends on whether each end
// is a child or the composite itself; for a link to the composite's output the ports are not
// passed on.
void CAudioProcess::connectLink(CAudioProcessEntry* dest, const CAudioProcessLink& link, bool make)
{
    CAudioProcessBase* to = dest ? dest->process : nullptr;
    CAudioProcessBase* from = link.source ? link.source->process : nullptr;
    // A child whose set-up failed has no node: its links carry nothing.
    if ((dest && !to) || (link.source && !from))
        return;
    if (link.source && dest) {
        if (make)
            from->connect(to, link.destPort, link.sourcePort);
        else
            from->disconnect(to, link.destPort, link.sourcePort);
    } else if (dest) {
        if (make)
            connectInput(link.sourcePort, to, link.destPort);
        else
            disconnectInput(link.sourcePort, to, link.destPort);
    } else if (link.source) {
        if (make)
            connectOutput(from);
        else
            disconnectOutput(from);
    }
}

// Brings the real connections of one destination in line with the wanted links. Each connected
// link holds one reference on its destination and one on its source, if it has one, however high
// its count is.
void CAudioProcess::applyLinks(CAudioProcessEntry* dest)
{
    LinkArray& links = linksOf(dest);
    for (std::uint32_t i = 0; i < links.size();) {
        const CAudioProcessLink link = links[i];
        if (link.count != 0) {
            ++i;
            continue;
        }
        // A link can be added and then cut by dropUnfed within the same rebuild. It has count 0
        // and previousCount 0, was not connected and holds no references, so it is just removed.
        if (link.previousCount > 0) {
            // Disconnecting comes before the releases, which may delete either process.
            connectLink(dest, link, false);
            release(dest);
            if (link.source)
                release(link.source);
        }
        // The index stays put, as the next link moves into this place.
        links.removeAt(i);
    }
    for (std::uint32_t i = 0; i < links.size(); ++i) {
        const CAudioProcessLink link = links[i];
        // Already connected by an earlier rebuild; acquiring again would leave a reference that is
        // not given back.
        if (link.previousCount > 0)
            continue;
        // Both ends need their process before they can be connected, and acquire is what creates
        // it.
        acquire(dest);
        if (link.source)
            acquire(link.source);
        connectLink(dest, link, true);
    }
}

// Sorts the referenced entries so that sources run before their consumers, by sweeping over them
// until a sweep places nothing. If the sweep meets B before A and A feeds B, the first sweep
// places A at 0 and the second B at 1. It relies on applyLinks having updated the references and
// removed dead links.
void CAudioProcess::computeRunOrder()
{
    runOrder.clear();
    for (auto* e = references.first(); e; e = references.next(e))
        if (e->key)
            e->key->orderIndex = -1;
    // The output is the null key and has no orderIndex, so its placement is remembered here.
    bool outputPlaced = false;
    std::int32_t placed = 0;
    std::int32_t unplaced = std::int32_t(references.size());
    for (bool progress = true; progress && unplaced > 0;) {
        progress = false;
        for (auto* e = references.first(); e; e = references.next(e)) {
            CAudioProcessEntry* key = e->key;
            if (key ? key->orderIndex >= 0 : outputPlaced)
                continue;
            bool ready = true;
            for (const CAudioProcessLink& link : linksOf(key))
                if (link.source && link.source->orderIndex < 0)
                    ready = false;
            if (!ready)
                continue;
            if (key) {
                key->orderIndex = placed;
                // A child without a process still counts as placed, otherwise its consumers would
                // wait for ever. The order index is thus not a position in runOrder.
                if (key->process)
                    runOrder.add(key->process);
            } else {
                outputPlaced = true;
            }
            ++placed;
            --unplaced;
            progress = true;
        }
    }
    stalledOutputs.clear();
    // What is left waits on a circle. dropUnfed follows port 0 only, so a circle through another
    // port can get this far: A fed by the input on port 0 and by B on port 1, with B fed by A.
    if (unplaced > 0) {
        logLine("process seq err", name ? *name : sharedEmptyString());
        for (auto* e = references.first(); e; e = references.next(e))
            if (e->key && e->key->orderIndex < 0 && e->key->process)
                for (CAudioProcessBase* child : children)
                    if (child == e->key->process)
                        stalledOutputs.add(child);
    }
}

// Works out the wanted links anew and then applies only the difference, so a link that stays
// wanted keeps its connection. The order is fixed: remember the old counts, collect links, cut
// unfed entries, connect, sort.
void CAudioProcess::rebuild()
{
    // The plan names nodes this may delete.
    mPlan->invalidate();
    for (CAudioProcessEntry* entry : entries)
        for (CAudioProcessLink& link : entry->links) {
            link.previousCount = link.count;
            link.count = 0;
        }
    for (CAudioProcessLink& link : outputLinks) {
        link.previousCount = link.count;
        link.count = 0;
    }
    const auto* def = static_cast<const CAudioProcessDef*>(definition);
    if (def->getAutoLinks()) {
        CSmallArray<CAudioProcessEntry*, 8> chain;
        // Leaving a bypassed entry out closes the gap: with B bypassed in A, B, C, the chain links
        // C to A.
        for (CAudioProcessEntry* entry : entries)
            if (!isBypassed(entry) && !entry->definition->getIsOutOfOrder())
                chain.add(entry);
        const std::uint32_t n = chain.size();
        if (n > 0) {
            // Node entries get their links first, here and in the loop below, since
            // addLinksThrough reads them. For the chain A, N, B with N a node entry, N takes A,
            // then B takes A through N, and the output takes B.
            if (chain[0]->isNode)
                addLink(chain[0], nullptr, 0, 0);
            for (std::uint32_t k = 1; k < n; ++k)
                if (chain[k]->isNode)
                    addLink(chain[k], chain[k - 1], 0, 0);
            if (!chain[0]->isNode)
                addLink(chain[0], nullptr, 0, 0);
            for (std::uint32_t k = 1; k < n; ++k)
                if (!chain[k]->isNode) {
                    if (chain[k - 1]->isNode)
                        addLinksThrough(chain[k - 1], chain[k], 0, 0);
                    else
                        addLink(chain[k], chain[k - 1], 0, 0);
                }
            if (chain[n - 1]->isNode)
                addLinksThrough(chain[n - 1], nullptr, 0, 0);
            else
                addLink(nullptr, chain[n - 1], 0, 0);
        }
    }
    // An explicit link equal to a chain link only raises its count and is connected once.
    buildExplicitLinks();
    dropUnfed();
    // Node entries are skipped, as their links have already been handed on to real destinations
    // and they need no process.
    for (auto* e = entriesByName.first(); e; e = entriesByName.next(e))
        if (!e->value->isNode)
            applyLinks(e->value);
    applyLinks(nullptr);
    computeRunOrder();
}

} // namespace nrv
