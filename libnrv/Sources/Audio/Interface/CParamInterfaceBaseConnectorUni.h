#pragma once
// The in-process base connector (tag "other:param-interface-base-connector-uni"):
// client messages run at once on the calling thread; base messages are queued
// per client index and fetched by each client connector's poll.
//
// The queue lock guards registrations and every queue; it is held only to
// append or remove blocks, so a sender never waits for a client.
#include "Audio/Interface/CParamInterfaceBaseConnector.h"
#include "Core/CSortedMap.h"

#include <deque>
#include <memory>

namespace nrv {

class CParamInterfaceClientConnectorUni;

class CParamInterfaceBaseConnectorUni : public CParamInterfaceBaseConnector {
public:
    ~CParamInterfaceBaseConnectorUni() override;

    /// -1: every registered client in index order; all but the last get a
    /// copy, the last the block's contents. An unregistered index drops the
    /// block; an empty block is never queued. Allocates the queue entries.
    void sendToClient(std::int32_t clientIndex, CByteArray& block) override;

    /// Registers a client connector; returns its index (0, 1, … never reused).
    std::int32_t registerClient(CParamInterfaceClientConnectorUni* client);
    /// Drops the registration and every block still queued for it.
    void unregisterClient(std::int32_t clientIndex);
    /// Removes the oldest block queued for the client into block; false when none.
    bool takeBlock(std::int32_t clientIndex, CByteArray& block);
    /// Blocks queued for a client (tests and diagnostics).
    std::uint32_t queuedCount(std::int32_t clientIndex);

    static CObject* create() { return new CParamInterfaceBaseConnectorUni; }

private:
    using Queue = std::deque<std::unique_ptr<CByteArray>>;
    void append(std::int32_t clientIndex, std::unique_ptr<CByteArray> block);

    CCriticalSection queueLock;
    std::int32_t clientCount = -1;
    CSortedMap<std::int32_t, CParamInterfaceClientConnectorUni*> clients;
    CSortedMap<std::int32_t, Queue*> queues;
};

} // namespace nrv
