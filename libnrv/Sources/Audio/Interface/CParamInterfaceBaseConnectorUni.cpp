#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"

#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"

namespace nrv {

CParamInterfaceBaseConnectorUni::~CParamInterfaceBaseConnectorUni()
{
    for (auto* e = queues.first(); e; e = queues.next(e))
        delete e->value;
}

void CParamInterfaceBaseConnectorUni::append(std::int32_t clientIndex, std::unique_ptr<CByteArray> block)
{
    auto* entry = queues.obtain(clientIndex);
    if (!entry->value)
        entry->value = new Queue;
    entry->value->push_back(std::move(block));
    // The client's thread may sleep with its poll timer parked.
    if (auto* client = clients.find(clientIndex); client && client->value)
        client->value->wake();
}

void CParamInterfaceBaseConnectorUni::sendToClient(std::int32_t clientIndex, CByteArray& block)
{
    CCriticalSectionLock guard(queueLock);
    if (clientIndex != -1) {
        if (!clients.find(clientIndex) || block.empty())
            return;
        append(clientIndex, std::make_unique<CByteArray>(std::move(block)));
        return;
    }
    // Copies for every client but the last; the last takes the block itself,
    // so with one editor open nothing is copied.
    for (auto* e = clients.first(); e; e = clients.next(e)) {
        if (block.empty())
            return;
        if (clients.next(e)) {
            auto copy = std::make_unique<CByteArray>();
            copy->assign(block);
            append(e->key, std::move(copy));
        } else {
            append(e->key, std::make_unique<CByteArray>(std::move(block)));
        }
    }
}

std::int32_t CParamInterfaceBaseConnectorUni::registerClient(CParamInterfaceClientConnectorUni* client)
{
    CCriticalSectionLock guard(queueLock);
    ++clientCount;
    clients.obtain(clientCount)->value = client;
    return clientCount;
}

void CParamInterfaceBaseConnectorUni::unregisterClient(std::int32_t clientIndex)
{
    CCriticalSectionLock guard(queueLock);
    clients.erase(clientIndex);
    if (auto* e = queues.find(clientIndex)) {
        delete e->value;
        queues.erase(e);
    }
}

bool CParamInterfaceBaseConnectorUni::takeBlock(std::int32_t clientIndex, CByteArray& block)
{
    CCriticalSectionLock guard(queueLock);
    auto* e = queues.find(clientIndex);
    if (!e || e->value->empty())
        return false;
    block = std::move(*e->value->front());
    e->value->pop_front();
    return true;
}

std::uint32_t CParamInterfaceBaseConnectorUni::queuedCount(std::int32_t clientIndex)
{
    CCriticalSectionLock guard(queueLock);
    auto* e = queues.find(clientIndex);
    return e ? std::uint32_t(e->value->size()) : 0;
}

} // namespace nrv
