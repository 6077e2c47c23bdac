#pragma once
// The audio-side end of the connector pair that carries parameter-interface
// messages. Executes one client message on the bound base at a time;
// transports (the in-process pair) decide how base messages travel.
//
// Lock order: connector lock (held while one client message runs), then the
// base's locks, then the transport's queue lock.
#include "Audio/Interface/CParamInterfaceMessage.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"

#include <cstdint>

namespace nrv {

class CParamInterfaceBase;

class CParamInterfaceBaseConnector : public CObject {
public:
    /// Queues a base message for one client index or, with -1, for every
    /// client. May take the block's contents; the caller frees what is left.
    /// Any thread; never waits on the user-interface side. This class drops it.
    virtual void sendToClient(std::int32_t clientIndex, CByteArray& block);
    /// As above, for a block that makes an earlier block of the same nonzero
    /// key still queued for a client redundant: the newest values of one
    /// range of elements of one parameter's group. The key's upper 32 bits
    /// name the parameter's group, bits 16..31 the range's first element and
    /// bits 0..15 its count. A transport may put the block in the earlier
    /// one's place when no block of that group queued since touches the
    /// range. This class sends it as any block.
    virtual void sendToClient(std::int32_t clientIndex, CByteArray& block, std::uint64_t replaceKey);
    /// Runs one client message (command name, payload) on the base, under
    /// the connector lock and the base's message-reader lock. Errors: "No
    /// base object defined.", the reader's, the command's, "Unknown event '%1'.".
    virtual CError* processClientData(const CByteArray& block);

    /// Binds (or, with null, unbinds) the base under the connector lock.
    void setBase(CParamInterfaceBase* newBase);
    CParamInterfaceBase* getBase();

protected:
    CCriticalSection connectorLock;

private:
    CParamInterfaceBase* base = nullptr;
};

} // namespace nrv
