/*
 * Moves blocks from the transport to the bound client through a locked queue. receiveBaseData
 * appends a block and raises an event, or calls the handler directly; onProcessBaseData then
 * empties the queue and runs each block as an event on the client. Sending and polling do nothing
 * here and are left to derived classes.
 */
#include "Audio/Interface/CParamInterfaceClientConnector.h"

#include "Audio/Interface/CParamInterfaceClient.h"
#include "Core/CDebugLog.h"
#include "Core/CHandlerThunk.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CParamInterface";
constexpr CHandlerSite kProcessSite{"libnrv/Sources/Audio/Interface/CParamInterfaceClientConnector.h",
                                    CParamInterfaceClientConnector::kConnectorEventsLine + 1};
}

void CParamInterfaceClientConnector::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("process-base-data",
                    &plainHandlerThunk<CParamInterfaceClientConnector,
                                       &CParamInterfaceClientConnector::onProcessBaseData, kProcessSite>);
}

CParamInterfaceClientConnector::~CParamInterfaceClientConnector() = default;

CError* CParamInterfaceClientConnector::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The object listens to itself, which turns the proxy event raised in receiveBaseData into a
    // call of onProcessBaseData.
    listenObject(getFullName(), CTextString("process-base-data-proxy"), CTextString("process-base-data"));
    return nullptr;
}

bool CParamInterfaceClientConnector::sendToBase(const CByteArray&)
{
    return false;
}

std::int32_t CParamInterfaceClientConnector::poll()
{
    return 0;
}

// Waits while a batch is running on another thread, since the batch holds the same lock.
void CParamInterfaceClientConnector::setClient(CParamInterfaceClient* newClient)
{
    CCriticalSectionLock guard(clientLock);
    client = newClient;
}

void CParamInterfaceClientConnector::receiveBaseData(CByteArray& block)
{
    {
        // Released before the event is raised, because the handler takes this lock itself.
        CCriticalSectionLock guard(incomingLock);
        incoming.push_back(std::move(block));
    }
    CError* error = nullptr;
    // The event reaches the handler only in a tree with a notify server and
    // a thread owner; a bare connector runs the queue itself.
    if (getNotifyServer() && findThreadOwner() && listenCount() > 0)
        error = notify(CTextString("process-base-data-proxy"));
    else
        error = onProcessBaseData();
    if (error) {
        logError(error);
        discardError(error);
    }
}

CError* CParamInterfaceClientConnector::onProcessBaseData()
{
    std::deque<CByteArray> taken;
    {
        CCriticalSectionLock guard(incomingLock);
        // Taking the whole queue at once keeps the lock short; blocks that arrive during the run
        // wait for the next call.
        taken.swap(incoming);
    }
    // Tested before the client, so an empty queue is no error even when nothing is bound.
    if (taken.empty())
        return nullptr;
    CCriticalSectionLock guard(clientLock);
    if (!client)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterface_NoClient No client object defined."));
    // Lock order is the connector's client lock first, then the client's own.
    CCriticalSectionLock running(client->getClientLock());
    CParamInterfaceReader& reader = client->getReader();
    CError* error = nullptr;
    for (const CByteArray& block : taken) {
        reader.point(block.data(), std::int32_t(block.size()), 0);
        CTextString command;
        error = reader.readString(command);
        if (!error)
            error = client->runEvent(command);
        if (error)
            break;
    }
    // The blocks die with this function, so the reader is detached from them on success and
    // failure alike.
    reader.point(nullptr, 0, 0);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

} // namespace nrv
