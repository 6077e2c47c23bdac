// Events of CObject: running its own events by name, announcing events
// through the tree's notify server, listening by sender full name, thread
// owners and bridged delivery.
#include "Core/CDebugLog.h"
#include "Core/CNotifyServer.h"
#include "Core/CObject.h"

#include <cstdio>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObject";
}

CError* CObject::runEvent(const CTextString& event)
{
    CAttrMap args;
    return runEvent(event, args);
}

CError* CObject::runEvent(const CTextString& event, CAttrMap& args)
{
    auto* entry = mEventTable->find(event);
    if (!entry)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_runEvent_UnknownEvent Unknown event '%1'."), event);
    const CEventEntry handler = entry->value;
    CError* error = handler.takesArgs ? handler.withArgs(this, args) : handler.plain(this);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CObject::notify(const CTextString& event, bool throughBridge)
{
    CAttrMap args;
    return notify(event, args, throughBridge);
}

CError* CObject::notify(const CTextString& event, CAttrMap& args, bool throughBridge)
{
    if (!mNotifyServer)
        return nullptr;
    if (CError* error = mNotifyServer->notify(getFullName(), event, args, throughBridge))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

void CObject::listenObject(const CTextString& sender, const CTextString& event, const CTextString& handlerName)
{
    auto* handler = mEventTable->find(handlerName);
    if (!handler) {
        CTextString narrow(handlerName);
        narrow.narrow();
        char line[1024];
        std::snprintf(line, sizeof line, "Event handler '%.*s' not found in listenObject().", int(narrow.length()),
                      narrow.narrowChars());
        logLine(line, getFullName());
        return;
    }
    auto* senderEntry = mListenTable.obtain(sender);
    if (!senderEntry->value)
        senderEntry->value = new CSortedMap<CTextString, CEventEntry>();
    if (senderEntry->value->find(event))
        return;
    senderEntry->value->obtain(event)->value = handler->value;
    if (mNotifyServer)
        mNotifyServer->addListener(this, handler->value, handlerName, sender, event);
}

void CObject::unlistenObject(const CTextString& sender, const CTextString& event)
{
    auto* senderEntry = mListenTable.find(sender);
    if (!senderEntry || !senderEntry->value->find(event))
        return;
    senderEntry->value->erase(event);
    if (senderEntry->value->empty()) {
        delete senderEntry->value;
        mListenTable.erase(sender);
    }
    if (mNotifyServer)
        mNotifyServer->removeListener(this, sender, event);
}

void CObject::unlistenAll()
{
    for (auto* s = mListenTable.first(); s; s = mListenTable.next(s)) {
        for (auto* e = s->value->first(); e; e = s->value->next(e))
            if (mNotifyServer)
                mNotifyServer->removeListener(this, s->key, e->key);
        s->value->clear();
    }
    cutBindings();
}

std::uint32_t CObject::listenCount() const
{
    std::uint32_t count = 0;
    for (auto* s = mListenTable.first(); s; s = mListenTable.next(s))
        count += s->value->size();
    return count;
}

void CObject::becomeThreadOwner(CObjectEventBridge* bridge)
{
    mInheritsThreadOwner = false;
    mOwnerThreadId = currentThreadId();
    mEventBridge = bridge;
}

CObject* CObject::findThreadOwner(std::int32_t* threadId, CObjectEventBridge** bridge) const
{
    for (const CObject* o = this; o; o = o->mParent) {
        if (!o->mInheritsThreadOwner) {
            if (threadId)
                *threadId = o->mOwnerThreadId;
            if (bridge)
                *bridge = o->mEventBridge;
            return const_cast<CObject*>(o);
        }
    }
    return nullptr;
}

void CObject::sendBridgedEvent(CObject* object, const CTextString& sender, const CTextString& event, CAttrMap& args)
{
    CObjectEventBridge* bridge = nullptr;
    if (!object || !object->findThreadOwner(nullptr, &bridge) || !bridge)
        return;
    setMapText(args, "sender", sender);
    setMapText(args, "listener", object->getFullName());
    setMapInteger(args, "listener-id", object->getObjectId());
    setMapText(args, "listener-proc", event);
    if (CError* error = bridge->postEvent(args)) {
        logError(error);
        discardError(error);
    }
}

void CObject::releaseBridged(CObject* object)
{
    if (!object || !object->mParent)
        return;
    CAttrMap args;
    sendBridgedEvent(object->mParent, object->getFullName(), CTextString("release-child-bridged"), args);
}

} // namespace nrv
