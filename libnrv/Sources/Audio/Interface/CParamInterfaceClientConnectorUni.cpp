#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"

#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"
#include "Core/CDebugLog.h"
#include "Core/CHandlerThunk.h"
#include "Core/CIdleWatch.h"
#include "Core/CSortedMap.h"
#include "Core/CTimer.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CParamInterfaceUni";
constexpr const char* kHeader = "libnrv/Sources/Audio/Interface/CParamInterfaceClientConnectorUni.h";
template <int Offset>
constexpr CHandlerSite kSite{kHeader, CParamInterfaceClientConnectorUni::kConnectorUniHandlersLine + 1 + Offset};
// The message a queued block posts to the client's thread.
constexpr std::uint32_t kWakeMessage = 0x0401;

struct RootPtrTable {
    CCriticalSection lock;
    CSortedMap<const CObject*, CObject* const*> roots;
};

RootPtrTable& rootPtrTable()
{
    static RootPtrTable* table = new RootPtrTable();
    return *table;
}

CObject* const* findRootPtr(const CObject* uiRoot)
{
    RootPtrTable& table = rootPtrTable();
    CCriticalSectionLock guard(table.lock);
    auto* e = table.roots.find(uiRoot);
    return e ? e->value : nullptr;
}
} // namespace

void CParamInterfaceClientConnectorUni::registerClass(CClassRecord& record)
{
    CParamInterfaceClientConnector::registerClass(record);
    using Uni = CParamInterfaceClientConnectorUni;
    record.addAttrHandler("fps", &attrHandlerThunk<Uni, &Uni::attrFps, kSite<0>>);
    record.addEvent("timer", &plainHandlerThunk<Uni, &Uni::onTimer, kSite<1>>);
}

void CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(const CObject* uiRoot, CObject* const* audioRootVariable)
{
    RootPtrTable& table = rootPtrTable();
    CCriticalSectionLock guard(table.lock);
    if (audioRootVariable)
        table.roots.obtain(uiRoot)->value = audioRootVariable;
    else
        table.roots.erase(uiRoot);
}

CError* CParamInterfaceClientConnectorUni::init()
{
    if (CError* error = CParamInterfaceClientConnector::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    const CObject* from = getRoot();
    if (CObject* const* variable = findRootPtr(getRoot()); variable && *variable)
        from = *variable;
    const CTextString path = getAttrText(CTextString("base-connector"));
    CObject* found = path.empty() ? nullptr : from->findObject(path);
    if (!found)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterfaceUni_init_FindError Unable to find object '%1' ('%2')"), path,
                        getFullName());
    baseConnector = dynamic_cast<CParamInterfaceBaseConnectorUni*>(found);
    if (!baseConnector)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterfaceUni_init_CastError Incompatible type of object '%1' ('%2')"),
                        path, getFullName());
    // Made before the registration: a block may arrive as soon as it is done.
    clientThread = std::this_thread::get_id();
    wakeQueue = platform::os::MessageQueue::current();
    if (wakeQueue)
        wakeTarget = wakeQueue->addHandler([this](const platform::os::Message& message) -> std::int64_t {
            if (message.message != kWakeMessage)
                return 0;
            wakePosted.store(false);
            poll();
            return 0;
        });
    clientIndex = baseConnector->registerClient(this);
    registered = true;
    return nullptr;
}

CParamInterfaceClientConnectorUni::~CParamInterfaceClientConnectorUni()
{
    if (baseConnector && registered) {
        baseConnector->unregisterClient(clientIndex);
        registered = false;
    }
    if (wakeTarget && wakeQueue)
        wakeQueue->removeHandler(wakeTarget);
}

void CParamInterfaceClientConnectorUni::detachFromParent()
{
    if (baseConnector && registered) {
        baseConnector->unregisterClient(clientIndex);
        registered = false;
    }
    // No wake runs after the client has left: the handler would poll it.
    if (wakeTarget && wakeQueue) {
        wakeQueue->removeHandler(wakeTarget);
        wakeTarget = platform::os::MessageTarget();
    }
    CParamInterfaceClientConnector::detachFromParent();
}

void CParamInterfaceClientConnectorUni::wake()
{
    if (std::this_thread::get_id() != clientThread)
        foreignBlock.store(true);
    if (wakeTarget && !wakePosted.exchange(true))
        if (!wakeTarget.post(kWakeMessage))
            wakePosted.store(false);
}

bool CParamInterfaceClientConnectorUni::sendToBase(const CByteArray& block)
{
    if (!baseConnector)
        return false;
    // The sender never sees the error; the log keeps a trace of commands the
    // base refused (unknown names, payloads cut short).
    CError* error = baseConnector->processClientData(block);
    if (!error)
        return true;
    logError(error);
    discardError(error);
    return false;
}

std::int32_t CParamInterfaceClientConnectorUni::poll()
{
    if (!baseConnector || !registered)
        return 0;
    // One block per lock: the block runs with no base-side lock held. A
    // block from another thread (a host's change) is activity: what it
    // changes is drawn by the timers it wakes. Only the blocks queued when
    // the poll began: a host sending faster than the blocks run would
    // otherwise keep the UI thread here for good.
    if (foreignBlock.exchange(false))
        CIdleWatch::noteActivity();
    for (std::uint32_t left = baseConnector->queuedCount(clientIndex); left > 0; --left) {
        CByteArray block;
        if (!baseConnector->takeBlock(clientIndex, block))
            return 0;
        receiveBaseData(block);
    }
    return 0;
}

CError* CParamInterfaceClientConnectorUni::onTimer()
{
    poll();
    return nullptr;
}

CError* CParamInterfaceClientConnectorUni::attrFps(CAttrValue* value)
{
    double fps = 0.0;
    if (!value->toReal(fps))
        fps = 0.0;
    if (timer) {
        // The framework's timer is retuned through its handler: a timer
        // that finished its stages refuses attribute writes.
        CError* error = nullptr;
        if (auto* own = dynamic_cast<CTimer*>(timer)) {
            CAttrValue rate;
            rate.setReal(fps);
            error = own->attrFps(&rate);
        } else {
            error = timer->setAttrDouble(CTextString("fps"), fps);
        }
        if (error)
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        return nullptr;
    }
    CAttrMap initAttrs;
    initAttrs.obtain(CTextString("fps"))->value.setReal(fps);
    const CTextString tag = getAttrText(CTextString("timer-tag"));
    CObject* child = nullptr;
    CError* error = createChild(child, tag, CTextString("timer"), false, &initAttrs);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (!child)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_createChild_InvalidClass Object of invalid class created (child tag '%1', child name '%2')."),
                        tag, CTextString("timer"));
    timer = child;
    // Nothing to poll while the thread is idle: a queued block wakes it.
    if (auto* own = dynamic_cast<CTimer*>(timer))
        own->setParksWhenIdle(true);
    listenObject(timer->getFullName(), CTextString("tick"), CTextString("timer"));
    return nullptr;
}

} // namespace nrv
