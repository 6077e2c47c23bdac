/*
 * Runs one client message at a time on the bound base and gives transports default sends that drop
 * the block. Binding, unbinding and running a message share the connector lock, so a base being
 * unbound stays bound until the message in progress has returned.
 */
#include "Audio/Interface/CParamInterfaceBaseConnector.h"

#include "Audio/Interface/CParamInterfaceBase.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CParamInterface";
}

void CParamInterfaceBaseConnector::sendToClient(std::int32_t, CByteArray&) {}

void CParamInterfaceBaseConnector::sendToClient(std::int32_t clientIndex, CByteArray& block, std::uint64_t)
{
    // A virtual call, so a transport that overrides just the two-argument form still receives
    // keyed blocks, without their key.
    sendToClient(clientIndex, block);
}

void CParamInterfaceBaseConnector::setBase(CParamInterfaceBase* newBase)
{
    CCriticalSectionLock guard(connectorLock);
    base = newBase;
}

CParamInterfaceBase* CParamInterfaceBaseConnector::getBase()
{
    CCriticalSectionLock guard(connectorLock);
    return base;
}

CError* CParamInterfaceBaseConnector::processClientData(const CByteArray& block)
{
    CCriticalSectionLock guard(connectorLock);
    if (!base)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterface_NoBase No base object defined."));
    // Held until the command returns: the command goes on reading the shared reader from where its
    // name ended.
    CCriticalSectionLock reading(base->getReaderLock());
    CParamInterfaceReader& reader = base->getReader();
    reader.point(block.data(), std::int32_t(block.size()), 0);
    CTextString command;
    CError* error = reader.readString(command);
    if (!error)
        error = base->runEvent(command);
    // The reader never keeps a block beyond the message it reads.
    reader.point(nullptr, 0, 0);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

} // namespace nrv
