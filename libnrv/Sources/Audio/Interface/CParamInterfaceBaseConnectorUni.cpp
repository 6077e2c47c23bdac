/*
 * Holds base messages in one queue per client index until the client side takes them, oldest
 * first. Each queue pairs a list of entries that own their blocks with an index of raw pointers to
 * the keyed ones, and the two must change together under the queue lock. A newer keyed block may
 * overwrite a queued one in place, which keeps a fast-changing parameter from growing the queue. A
 * client has to be registered before anything is queued for it.
 */
#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"

#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"

namespace nrv {

CParamInterfaceBaseConnectorUni::~CParamInterfaceBaseConnectorUni()
{
    for (auto* e = queues.first(); e; e = queues.next(e))
        delete e->value;
}

// The caller holds the queue lock and has checked that the client is registered, since a missing
// queue is created here.
void CParamInterfaceBaseConnectorUni::append(std::int32_t clientIndex, CByteArray& block, std::uint64_t key, bool copy)
{
    auto* entry = queues.obtain(clientIndex);
    if (!entry->value)
        entry->value = new Queue;
    Queue& queue = *entry->value;
    const std::uint64_t group = key >> 32;
    // Key 0x0000000500020003 splits into group 5, first element 2 and count 3, which means
    // elements 2 to 4.
    const std::uint32_t first = std::uint32_t(key >> 16) & 0xFFFF, count = std::uint32_t(key) & 0xFFFF;
    std::vector<Keyed>* same = nullptr;
    if (key == 0) {
        // Forgets the pointers only; the blocks stay queued in order but can no longer be
        // replaced.
        queue.keyed.clear();
    } else {
        same = &queue.keyed[group];
        // The newest queued block of this range, unless a block queued after
        // it overlaps the range: replacing then would reorder the two.
        for (auto it = same->rbegin(); it != same->rend(); ++it) {
            if (it->first == first && it->count == count) {
                if (copy)
                    it->block->assign(block);
                else
                    *it->block = std::move(block);
                return;
            }
            // With 0..3 queued, then 2 alone, a new 0..3 meets the block for 2 first, stops and is
            // appended. Overwriting the older 0..3 would let the stale value of 2 arrive last.
            // Ranges that merely adjoin, such as 0..1 and 2..3, do not count as overlapping.
            if (it->first < first + count && first < it->first + it->count)
                break;
        }
    }
    // A heap object of its own, so the pointer kept in the index stays valid when the entry is
    // moved into the queue.
    auto owned = std::make_unique<CByteArray>();
    if (copy)
        owned->assign(block);
    else
        *owned = std::move(block);
    if (same)
        same->push_back(Keyed{first, count, owned.get()});
    queue.entries.push_back(Entry{std::move(owned), key});
    // The client's thread may sleep with its poll timer parked (a block that
    // replaced a queued one above was woken for already).
    if (auto* client = clients.find(clientIndex); client && client->value)
        client->value->wake();
}

void CParamInterfaceBaseConnectorUni::sendToClient(std::int32_t clientIndex, CByteArray& block)
{
    sendToClient(clientIndex, block, 0);
}

void CParamInterfaceBaseConnectorUni::sendToClient(std::int32_t clientIndex, CByteArray& block,
                                                   std::uint64_t replaceKey)
{
    CCriticalSectionLock guard(queueLock);
    if (clientIndex != -1) {
        if (!clients.find(clientIndex) || block.empty())
            return;
        append(clientIndex, block, replaceKey, false);
        return;
    }
    // Copies for every client but the last; the last takes the block itself,
    // so with one editor open nothing is copied.
    for (auto* e = clients.first(); e; e = clients.next(e)) {
        if (block.empty())
            return;
        append(e->key, block, replaceKey, clients.next(e) != nullptr);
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
    // A client that was never sent anything has no queue. Deleting the queue frees its blocks
    // along with the index that points to them.
    if (auto* e = queues.find(clientIndex)) {
        delete e->value;
        queues.erase(e);
    }
}

bool CParamInterfaceBaseConnectorUni::takeBlock(std::int32_t clientIndex, CByteArray& block)
{
    CCriticalSectionLock guard(queueLock);
    auto* e = queues.find(clientIndex);
    if (!e || e->value->entries.empty())
        return false;
    Queue& queue = *e->value;
    Entry& front = queue.entries.front();
    // The index entry must go before the block is freed, or the next send of the same range would
    // write through a dangling pointer. It may be gone already if a block without a key was queued
    // later.
    if (front.key != 0)
        if (auto it = queue.keyed.find(front.key >> 32); it != queue.keyed.end()) {
            std::vector<Keyed>& list = it->second;
            for (auto k = list.begin(); k != list.end(); ++k)
                if (k->block == front.block.get()) {
                    list.erase(k);
                    break;
                }
            if (list.empty())
                queue.keyed.erase(it);
        }
    block = std::move(*front.block);
    queue.entries.pop_front();
    return true;
}

std::uint32_t CParamInterfaceBaseConnectorUni::queuedCount(std::int32_t clientIndex)
{
    CCriticalSectionLock guard(queueLock);
    auto* e = queues.find(clientIndex);
    return e ? std::uint32_t(e->value->entries.size()) : 0;
}

} // namespace nrv
