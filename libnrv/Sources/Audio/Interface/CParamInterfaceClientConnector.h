#pragma once
// The user-interface end of the connector pair. Received base messages are
// queued here and run on the bound client, in arrival order, on the
// user-interface thread (the thread whose timer polls the transport).
//
// Locks: the client lock guards the client pointer and is held while
// messages run on the client; the incoming lock guards the incoming queue.
#include "Audio/Interface/CParamInterfaceMessage.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"

#include <deque>

namespace nrv {

class CParamInterfaceClient;

class CParamInterfaceClientConnector : public CObject {
public:
    ~CParamInterfaceClientConnector() override;
    /// The ordinary init, then the connector listens to its own
    /// "process-base-data-proxy" with its handler "process-base-data".
    CError* init() override;

    /// Runs a client message on the base; true when the base gave no error
    /// (the error is logged, never returned to the sender). This class: false.
    virtual bool sendToBase(const CByteArray& block);
    /// Fetches and delivers queued base messages; returns 0. This class: nothing.
    virtual std::int32_t poll();
    /// Runs every queued block on the client in order; the first error stops
    /// the batch (the rest is dropped) and is returned. Without a client:
    /// "No client object defined." and the blocks are dropped.
    static constexpr int kConnectorEventsLine = __LINE__;
    virtual CError* onProcessBaseData();

    /// Queues the block's contents, then raises "process-base-data-proxy"
    /// (which runs onProcessBaseData); an error from it is logged.
    void receiveBaseData(CByteArray& block);

    /// Bound by the client itself, under the client lock.
    void setClient(CParamInterfaceClient* newClient);
    CCriticalSection& getClientLock() { return clientLock; }
    std::int32_t getClientIndex() const { return clientIndex; }

    static void registerClass(CClassRecord& record);

protected:
    std::int32_t clientIndex = 0;

private:
    CCriticalSection clientLock;
    CParamInterfaceClient* client = nullptr;
    CCriticalSection incomingLock;
    std::deque<CByteArray> incoming;
};

} // namespace nrv
