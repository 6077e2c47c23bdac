// Making and removing the connections of the process graph.
#include "Audio/Process/CAudioProcessBase.h"

#include "Core/CDebugLog.h"

namespace nrv {

// Looks a port up without creating one. The removal paths use it so that undoing a link adds no
// port as a side effect; callers have to handle nullptr.
CAudioPort* CAudioProcessBase::existingPort(std::int32_t number) const
{
    for (CAudioPort* port : ports)
        if (port->number == number)
            return port;
    return nullptr;
}

// Creates the port on first use, so a connection may name a number the node has not seen yet.
// compileStructure() deletes such a port again once it has no links in either direction, unless
// its number is 0.
CAudioPort* CAudioProcessBase::findPort(std::int32_t number)
{
    if (CAudioPort* port = existingPort(number))
        return port;
    CAudioPort* port = new CAudioPort(number, 0);
    ports.add(port);
    return port;
}

// Flattens the ports' incoming links into one list closed by nullptr. It has to follow a change to
// an incoming array, because run() takes its block length from entry 0; the closing entry keeps
// that read valid for a node without links.
void CAudioProcessBase::collectIncomingLinks()
{
    incomingList.clear();
    for (CAudioPort* port : ports)
        for (CAudioConnection* link : port->incoming)
            incomingList.add(link);
    incomingList.add(nullptr);
}

// Flattens the outgoing links for run(), which stops at the entry with the null connection.
// Entries point at the port's channelCount instead of copying it, so a count changed by a later
// compilation is seen through the same entry.
void CAudioProcessBase::rebuildOutgoingList()
{
    outgoingList.clear();
    for (CAudioPort* port : ports)
        for (const CAudioPort::Outgoing& out : port->outgoing)
            outgoingList.add(OutgoingListEntry{out.connection, port->channelRefs, &port->channelCount});
    outgoingList.add(OutgoingListEntry{nullptr, nullptr, nullptr});
}

// Deletes a connection the consumer's port holds (nothing when it holds none).
void CAudioProcessBase::removeIncoming(CAudioPort* port, CAudioConnection* connection)
{
    for (std::uint32_t i = 0; i < port->incoming.size(); ++i)
        if (port->incoming[i] == connection) {
            // The incoming array owns the connection, so it is deleted here. Callers that hold the
            // same pointer in outgoing or consumerConnections drop it right afterwards. Raising
            // changeCounter makes the next run() compile again, since channelRefs may still point
            // into the deleted link.
            ++wiringSerial;
            delete connection;
            port->incoming.removeAt(i);
            ++changeCounter;
            collectIncomingLinks();
            return;
        }
}

// Feeds this node's output to a port of the consumer in one of three ways: with ownOutput the node
// creates the link itself, without children it passes its port 0 through, and otherwise each child
// is connected in its place.
void CAudioProcessBase::connect(CAudioProcessBase* consumer, std::int32_t consumerPort, std::int32_t sourcePort)
{
    if (ownOutput && std::int32_t(consumers.size()) >= kMaxConsumers) {
        // The consumer connections have 16 places; refuse rather than overrun.
        logLine("process consumer limit", name ? *name : sharedEmptyString());
        return;
    }
    // Recorded in all three cases, because connectOutput() and disconnectOutput() go through this
    // list to rewire the consumers when children come and go.
    consumers.add(Consumer{consumer, consumerPort, sourcePort});
    ++wiringSerial;
    ++consumer->wiringSerial;
    if (ownOutput) {
        CAudioPort* port = consumer->findPort(consumerPort);
        auto* link = new CAudioConnection(sourcePort, &consumer->changeCounter);
        port->incoming.add(link);
        consumer->collectIncomingLinks();
        // Runs parallel to consumers: the same index stands for the same consumer, which
        // disconnect() relies on to find the link.
        consumerConnections[consumers.size() - 1] = link;
        link->updateChannelConfig(declaredSampleRate, declaredFormat, declaredCount);
    } else if (children.empty()) {
        connectInput(0, consumer, consumerPort);
    } else {
        for (CAudioProcessBase* child : children)
            child->connect(consumer, consumerPort, sourcePort);
    }
}

// Undoes one connect() made with the same three arguments. An unknown combination changes nothing;
// of several equal entries the first one goes.
void CAudioProcessBase::disconnect(CAudioProcessBase* consumer, std::int32_t consumerPort, std::int32_t sourcePort)
{
    std::uint32_t index = 0;
    while (index < consumers.size() &&
           !(consumers[index].node == consumer && consumers[index].port == consumerPort &&
             consumers[index].sourcePort == sourcePort))
        ++index;
    if (index == consumers.size())
        return;
    consumers.removeAt(index);
    ++wiringSerial;
    ++consumer->wiringSerial;
    if (ownOutput) {
        CAudioConnection* link = consumerConnections[index];
        if (CAudioPort* port = consumer->existingPort(consumerPort))
            consumer->removeIncoming(port, link);
        // Closes the gap so that the indices stay in step with consumers. With 16 places and index
        // 1, entries 2 to 15 move to 1 to 14 and place 15 becomes nullptr.
        for (std::uint32_t i = index; i + 1 < std::uint32_t(kMaxConsumers); ++i)
            consumerConnections[i] = consumerConnections[i + 1];
        consumerConnections[kMaxConsumers - 1] = nullptr;
    } else if (!children.empty()) {
        for (CAudioProcessBase* child : children)
            child->disconnect(consumer, consumerPort, sourcePort);
    } else {
        CAudioPort* own = existingPort(0);
        if (!own)
            return;
        for (std::uint32_t i = 0; i < own->outgoing.size(); ++i)
            if (own->outgoing[i].consumer == consumer && own->outgoing[i].consumerPort == consumerPort) {
                if (CAudioPort* port = consumer->existingPort(consumerPort))
                    consumer->removeIncoming(port, own->outgoing[i].connection);
                own->outgoing.removeAt(i);
                rebuildOutgoingList();
                return;
            }
    }
}

// Links an input port of this node straight to a port of the child. Both sides share one
// connection object: the child's incoming array owns it, the outgoing entry here merely refers to
// it.
void CAudioProcessBase::connectInput(std::int32_t portNumber, CAudioProcessBase* child, std::int32_t childPort)
{
    CAudioPort* own = findPort(portNumber);
    CAudioPort* port = child->findPort(childPort);
    auto* link = new CAudioConnection(0, &child->changeCounter);
    ++wiringSerial;
    ++child->wiringSerial;
    port->incoming.add(link);
    child->collectIncomingLinks();
    own->outgoing.add(CAudioPort::Outgoing{child, childPort, link});
    link->updateChannelConfig(sampleRate, own->slots, own->channelCount);
    rebuildOutgoingList();
}

void CAudioProcessBase::disconnectInput(std::int32_t portNumber, CAudioProcessBase* child, std::int32_t childPort)
{
    CAudioPort* own = existingPort(portNumber);
    if (!own)
        return;
    for (std::uint32_t i = 0; i < own->outgoing.size(); ++i) {
        if (own->outgoing[i].consumer != child || own->outgoing[i].consumerPort != childPort)
            continue;
        ++wiringSerial;
        ++child->wiringSerial;
        if (CAudioPort* port = child->existingPort(childPort))
            child->removeIncoming(port, own->outgoing[i].connection);
        own->outgoing.removeAt(i);
        // An idle port other than 0 is deleted by the next compilation.
        if (own->number != 0 && own->incoming.empty() && own->outgoing.empty())
            ++changeCounter;
        rebuildOutgoingList();
        return;
    }
}

void CAudioProcessBase::connectOutput(CAudioProcessBase* child)
{
    children.add(child);
    ++wiringSerial;
    if (children.size() == 1) {
        for (const Consumer& c : consumers) {
            // The direct pass-through of port 0 gives way to the child.
            if (CAudioPort* own = existingPort(0))
                for (std::uint32_t i = 0; i < own->outgoing.size(); ++i)
                    if (own->outgoing[i].consumer == c.node && own->outgoing[i].consumerPort == c.port) {
                        if (CAudioPort* port = c.node->existingPort(c.port))
                            c.node->removeIncoming(port, own->outgoing[i].connection);
                        own->outgoing.removeAt(i);
                        rebuildOutgoingList();
                        break;
                    }
            // The pass-through link has to be gone by now, or the consumer's port would receive
            // the node's input as well as the child's output and combine the two.
            child->connect(c.node, c.port, c.sourcePort);
        }
    } else {
        for (const Consumer& c : consumers)
            child->connect(c.node, c.port, c.sourcePort);
    }
}

void CAudioProcessBase::disconnectOutput(CAudioProcessBase* child)
{
    std::uint32_t index = 0;
    while (index < children.size() && children[index] != child)
        ++index;
    if (index == children.size())
        return;
    for (const Consumer& c : consumers)
        child->disconnect(c.node, c.port, c.sourcePort);
    children.removeAt(index);
    ++wiringSerial;
    // With the last child gone, the consumers get port 0 passed through again, as connect()
    // arranges for a node without children.
    if (children.empty())
        for (const Consumer& c : consumers)
            connectInput(0, c.node, c.port);
}

void CAudioProcessBase::disconnectAll()
{
    ++wiringSerial;
    while (!consumers.empty()) {
        // A copy, because disconnect() removes the very entry a reference would point to.
        const Consumer c = consumers[0];
        disconnect(c.node, c.port, c.sourcePort);
    }
    // Cleared after the consumers are gone: disconnect() reaches the links through the children,
    // and with an empty list it would search port 0 instead and leave the children's links
    // standing.
    children.clear();
    for (CAudioPort* own : ports) {
        for (const CAudioPort::Outgoing& out : own->outgoing)
            if (CAudioPort* port = out.consumer->existingPort(out.consumerPort))
                out.consumer->removeIncoming(port, out.connection);
        own->outgoing.clear();
    }
    rebuildOutgoingList();
}

} // namespace nrv
