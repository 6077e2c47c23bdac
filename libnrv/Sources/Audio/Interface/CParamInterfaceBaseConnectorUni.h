#pragma once
// The in-process base connector (tag "other:param-interface-base-connector-uni"):
// client messages run at once on the calling thread; base messages are queued
// per client index and fetched by each client connector's poll.
//
// The queue lock guards registrations and every queue; it is held only to
// append or remove blocks, so a sender never waits for a client.
#include "Audio/Interface/CParamInterfaceBaseConnector.h"
#include "Core/CSortedMap.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nrv {

class CParamInterfaceClientConnectorUni;

class CParamInterfaceBaseConnectorUni : public CParamInterfaceBaseConnector {
public:
    ~CParamInterfaceBaseConnectorUni() override;

    /// -1: every registered client in index order; all but the last get a
    /// copy, the last the block's contents. An unregistered index drops the
    /// block; an empty block is never queued. Allocates the queue entries.
    void sendToClient(std::int32_t clientIndex, CByteArray& block) override;
    /// As above; a block whose key matches one still queued for a client
    /// takes that block's place (its bytes replace the queued ones) rather
    /// than growing the queue, unless a block of the same group queued
    /// since touches its range. Any block without a key ends every earlier
    /// block's replacement for that client: no newer value ever passes a
    /// message sent between the two that it could contradict.
    void sendToClient(std::int32_t clientIndex, CByteArray& block, std::uint64_t replaceKey) override;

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
    struct Entry {
        std::unique_ptr<CByteArray> block;
        std::uint64_t key = 0;
    };
    /// A queued keyed block of one parameter's group.
    struct Keyed {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        CByteArray* block = nullptr;
    };
    struct Queue {
        std::deque<Entry> entries;
        /// Per parameter group, its keyed blocks still queued, oldest first.
        std::unordered_map<std::uint64_t, std::vector<Keyed>> keyed;
    };
    /// Queues a block for a client; with a key, into the place of the
    /// queued block of that key when there is one (copy: the block's bytes
    /// are copied, else moved).
    void append(std::int32_t clientIndex, CByteArray& block, std::uint64_t key, bool copy);

    CCriticalSection queueLock;
    std::int32_t clientCount = -1;
    CSortedMap<std::int32_t, CParamInterfaceClientConnectorUni*> clients;
    CSortedMap<std::int32_t, Queue*> queues;
};

} // namespace nrv
