/*
 * Builds one message per outgoing command, a name followed by its fields, and passes it through
 * send to the connector. Incoming blocks arrive as events bound in registerClass, whose handlers
 * take their fields from the shared reader that the connector has already pointed at the block.
 * Listeners sit in two maps keyed by ids made here; the ids travel in the messages, so an update
 * can find its listener again. init has to run before any listen call, because the ids contain the
 * client index fetched there. An error returned by a handler ends the connector's current batch.
 */
#include "Audio/Interface/CParamInterfaceClient.h"

#include "Core/CHandlerThunk.h"

#include "Audio/Params/CAudioPreset.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Audio/Interface/CParamInterfaceClientConnector.h"
#include "Audio/Interface/CParamInterfaceParamListener.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"

namespace nrv {
namespace {
// Label stored with the line number in the errors raised here; no file is opened through it.
constexpr const char* kSourcePath = "libnrv/Sources/Other/CParamInterfaceClient";

constexpr const char* kHeader = "libnrv/Sources/Audio/Interface/CParamInterfaceClient.h";

// An event's thunk; Offset is its declaration's line after the anchor.
template <int Offset>
constexpr CHandlerSite kEventSite{kHeader, CParamInterfaceClient::kParamInterfaceClientEventsLine + 1 + Offset};
// Pairs a handler with the header line that declares it. onUpdateParam has offset 2, so its site
// is three lines below the anchor; the declarations must keep this order with nothing between
// them.
template <CError* (CParamInterfaceClient::*Handler)(), int Offset> constexpr auto command =
    &plainHandlerThunk<CParamInterfaceClient, Handler, kEventSite<Offset>>;
} // namespace

// The connector reads the command string at the head of a block and passes it to runEvent, so
// these names are part of the message format and must match what the base sends.
void CParamInterfaceClient::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("update-undo-history", command<&CParamInterfaceClient::onUpdateUndoHistory, 0>);
    record.addEvent("update-param-info", command<&CParamInterfaceClient::onUpdateParamInfo, 1>);
    record.addEvent("update-param", command<&CParamInterfaceClient::onUpdateParam, 2>);
    record.addEvent("update-registry", command<&CParamInterfaceClient::onUpdateRegistry, 3>);
    record.addEvent("registry-data", command<&CParamInterfaceClient::onRegistryData, 4>);
}

// Frees the entries but not the listeners they point to. Deleting a value leaves its map node in
// place, so next(e) still works inside the loops.
CParamInterfaceClient::~CParamInterfaceClient()
{
    for (auto* e = paramListeners.first(); e; e = paramListeners.next(e))
        delete e->value;
    for (auto* e = registryListeners.first(); e; e = registryListeners.next(e))
        delete e->value;
}

CError* CParamInterfaceClient::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = findObjectByAttr(CTextString("client-connector"), clientConnector))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    {
        // setClient takes this same lock again, so the lock has to be re-entrant for its own
        // thread. Holding it here keeps a batch from running between the binding and the index
        // fetch.
        CCriticalSectionLock guard(clientConnector->getClientLock());
        clientConnector->setClient(this);
        clientIndex = clientConnector->getClientIndex();
    }
    // Has to follow the index fetch, since the request carries clientIndex as its only field.
    requestUndoHistory();
    return nullptr;
}

// Tells the base about each entry but leaves the maps untouched; the entries themselves are freed
// in the destructor.
void CParamInterfaceClient::unlistenAll()
{
    for (auto* e = paramListeners.first(); e; e = paramListeners.next(e))
        sendId("unlisten-param", e->key);
    for (auto* e = registryListeners.first(); e; e = registryListeners.next(e))
        sendId("unlisten-registry", e->key);
    // Still null if init never found a connector. setClient waits for the connector's client lock,
    // so a batch running on another thread finishes before the pointer is cleared.
    if (clientConnector)
        clientConnector->setClient(nullptr);
    CObject::unlistenAll();
}

// False means either no connector or a command the connector reported as failed. Apart from
// activatePreset, the callers in this class drop the result.
bool CParamInterfaceClient::send(CParamInterfaceMessage& message)
{
    CByteArray block;
    message.detach(block);
    return clientConnector && clientConnector->sendToBase(block);
}

// Shared by the commands whose payload is a single integer. That integer is not always a listener
// id: it can be an undo id, a history position or the client index.
void CParamInterfaceClient::sendId(const char* command, std::int32_t id)
{
    CParamInterfaceMessage message(command);
    message.writeInt(id);
    send(message);
}

// Payload: position, count, then that many names. With 10 bytes left after the count, at most 10 /
// 4 = 2 names are accepted.
CError* CParamInterfaceClient::onUpdateUndoHistory()
{
    std::int32_t position = 0;
    std::int32_t count = 0;
    CError* error = reader.readInt32(position);
    if (!error)
        error = reader.readInt32(count);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // Each name costs at least its 4-byte length: a count beyond the block is refused.
    if (count < 0 || count > (reader.size() - reader.position()) / 4)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterfaceClient_BadCount Invalid undo history count."));
    // Names are collected in a local array first, so a block that breaks off halfway leaves the
    // previous history and position unchanged.
    CTextStringArray names;
    for (std::int32_t i = 0; i < count; ++i) {
        CTextString name;
        if (CError* e = reader.readString(name))
            return addError(e, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        names.add(name);
    }
    undoNames.clear();
    undoPosition = position;
    for (std::uint32_t i = 0; i < names.count(); ++i)
        undoNames.add(names[i]);
    // Raised only after both members are replaced, so whoever reacts to it reads the new names and
    // position through the getters.
    if (CError* e = notify(CTextString("undo-history-changed")))
        return addError(e, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// Payload: listener id, the info read by the listener itself, a flag, and a change record if the
// flag is set. onParamInfo must consume exactly its own part, or the flag is read from the wrong
// place.
CError* CParamInterfaceClient::onUpdateParamInfo()
{
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    auto* entry = paramListeners.find(id);
    // An update may still be queued when its listener is removed. It is skipped without an error,
    // because an error would make the connector drop the blocks behind it.
    if (!entry)
        return nullptr;
    // Copied out of the entry because it is used again after the callback, and an unlistenParam
    // call made in between would delete the entry.
    CParamInterfaceParamListener* listener = entry->value->listener;
    if (CError* error = listener->onParamInfo(reader))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    bool hasRecord = false;
    if (CError* error = reader.readFlag(hasRecord))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (!hasRecord)
        return nullptr;
    CAudioParamChange change;
    CAudioParamChangeHolder holder;
    if (CError* error = change.read(reader, holder, nullptr))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    listener->onParamUpdate(change);
    return nullptr;
}

CError* CParamInterfaceClient::onUpdateParam()
{
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    auto* entry = paramListeners.find(id);
    if (!entry)
        return nullptr;
    CAudioParamChange change;
    CAudioParamChangeHolder holder;
    if (CError* error = change.read(reader, holder, nullptr))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The change is a local of this handler, so the reference is good only during the call.
    entry->value->listener->onParamUpdate(change);
    return nullptr;
}

// Payload: listener id, factory flag, registry id, current program, count, then the program names.
// Reading goes through a single error variable, so the first failure skips all later steps.
CError* CParamInterfaceClient::onUpdateRegistry()
{
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    auto* entry = registryListeners.find(id);
    if (!entry)
        return nullptr;
    bool factory = false;
    CTextString registryId;
    std::int32_t current = 0;
    std::int32_t count = 0;
    CError* error = reader.readFlag(factory);
    if (!error)
        error = reader.readString(registryId);
    if (!error)
        error = reader.readInt32(current);
    if (!error)
        error = reader.readInt32(count);
    // The position is taken after the count was read, so only the bytes left for names are
    // counted: 11 remaining bytes allow a count of 2, while 3 is refused.
    if (!error && (count < 0 || count > (reader.size() - reader.position()) / 4))
        error = addError(nullptr, kSourcePath, __LINE__, getFullName(),
                         CTextString("@nrvstr_CParamInterfaceClient_BadCount Invalid program count."));
    CTextStringArray names;
    for (std::int32_t i = 0; !error && i < count; ++i) {
        CTextString name;
        error = reader.readString(name);
        names.add(name);
    }
    // The listener is called only with a complete list; names gathered before a failed read are
    // discarded here.
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    entry->value->listener->onRegistryUpdate(factory, registryId, names, current);
    return nullptr;
}

// The tag is passed to the listener uninterpreted; requestPreset and requestBank send a tag as
// well.
CError* CParamInterfaceClient::onRegistryData()
{
    std::int32_t id = 0;
    std::int32_t tag = 0;
    std::int32_t kind = 0;
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readInt32(tag);
    if (!error)
        error = reader.readInt32(kind);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    auto* entry = registryListeners.find(id);
    if (!entry)
        return nullptr;
    // Any non-zero kind means a single preset, zero a whole bank. The listener is called only if
    // loading succeeded.
    if (kind != 0) {
        CAudioPreset preset;
        error = preset.load(reader);
        if (!error)
            error = entry->value->listener->onPresetData(tag, preset);
    } else {
        CAudioPresetBank bank;
        error = bank.load(reader);
        if (!error)
            error = entry->value->listener->onBankData(tag, bank);
    }
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// For client index 2 the first id is 0x20001 (131073). The entry is stored before the message goes
// out, so an update that comes back at once already finds its listener.
std::int32_t CParamInterfaceClient::listenParam(const CTextString& name, CParamInterfaceParamListener* listener)
{
    const std::int32_t id = nextId(paramCounter);
    auto* entry = paramListeners.obtain(id);
    // The counter wraps after 0xFFFF, so an id can come round again; an entry still held under it
    // is freed before being replaced.
    delete entry->value;
    entry->value = new ParamEntry{name, listener};
    CParamInterfaceMessage message("listen-param");
    message.writeString(name).writeInt(id);
    send(message);
    return id;
}

// An unknown id sends nothing, so a second call for the same id has no effect.
void CParamInterfaceClient::unlistenParam(std::int32_t id)
{
    auto* entry = paramListeners.find(id);
    if (!entry)
        return;
    sendId("unlisten-param", id);
    delete entry->value;
    paramListeners.erase(id);
}

// The undo id comes before the change, whose length depends on its content.
void CParamInterfaceClient::changeParam(std::int32_t id, const CAudioParamChange& change, std::int32_t undoId)
{
    CParamInterfaceMessage message("change-param");
    message.writeInt(id).writeInt(undoId);
    message.check(change.write(message.stream()));
    send(message);
}

void CParamInterfaceClient::resetParam(std::int32_t id, std::int32_t group, std::int32_t element, std::int32_t undoId,
                                       bool fromGroupZero)
{
    CParamInterfaceMessage message("reset-param");
    message.writeInt(id).writeInt(group).writeInt(element).writeInt(undoId).writeFlag(fromGroupZero);
    send(message);
}

// The id is made here, so the caller can use it in changeParam straight away without an answer
// from the base. Undo, parameter and registry ids have separate counters and may be numerically
// equal.
std::int32_t CParamInterfaceClient::createUndoData(const CTextString& name, bool mergeable, std::int32_t mergeKey)
{
    const std::int32_t id = nextId(undoCounter);
    CParamInterfaceMessage message("create-undo-data");
    message.writeInt(id).writeString(name).writeFlag(mergeable).writeInt(mergeKey);
    send(message);
    return id;
}

void CParamInterfaceClient::removeUndoData(std::int32_t undoId)
{
    sendId("remove-undo-data", undoId);
}

void CParamInterfaceClient::submitUndoData(std::int32_t undoId, const CTextString& name)
{
    CParamInterfaceMessage message("submit-undo-data");
    message.writeInt(undoId).writeString(name);
    send(message);
}

void CParamInterfaceClient::setUndoHistoryPos(std::int32_t position)
{
    sendId("set-undo-history-pos", position);
}

void CParamInterfaceClient::requestUndoHistory()
{
    sendId("request-undo-history", clientIndex);
}

// Unlike the other registry commands, the message puts the name before the id.
std::int32_t CParamInterfaceClient::listenRegistry(const CTextString& name, CParamInterfaceRegistryListener* listener)
{
    const std::int32_t id = nextId(registryCounter);
    auto* entry = registryListeners.obtain(id);
    delete entry->value;
    entry->value = new RegistryEntry{name, listener};
    CParamInterfaceMessage message("listen-registry");
    message.writeString(name).writeInt(id);
    send(message);
    // Runs before the id is returned, so the listener cannot know its id yet, and it runs whatever
    // send returned.
    listener->onRegistryConnected();
    return id;
}

void CParamInterfaceClient::unlistenRegistry(std::int32_t id)
{
    auto* entry = registryListeners.find(id);
    if (!entry)
        return;
    sendId("unlisten-registry", id);
    delete entry->value;
    registryListeners.erase(id);
}

void CParamInterfaceClient::setCurrentProgram(std::int32_t id, std::int32_t index)
{
    CParamInterfaceMessage message("set-current-program");
    message.writeInt(id).writeInt(index);
    send(message);
}

void CParamInterfaceClient::renamePreset(std::int32_t id, std::int32_t index, const CTextString& name)
{
    CParamInterfaceMessage message("rename-preset");
    message.writeInt(id).writeInt(index).writeString(name);
    send(message);
}

void CParamInterfaceClient::activateFactoryPreset(std::int32_t id, std::int32_t index)
{
    CParamInterfaceMessage message("activate-factory-preset");
    message.writeInt(id).writeInt(index);
    send(message);
}

// The one command here that reports its outcome to the caller, by returning the result of send.
bool CParamInterfaceClient::activatePreset(std::int32_t id, const CAudioPreset& preset, std::int32_t group)
{
    CParamInterfaceMessage message("activate-preset");
    message.writeInt(id).writeInt(group);
    message.check(preset.save(message.stream()));
    return send(message);
}

// Returns without data; preset data reaches a registry listener later through onRegistryData.
void CParamInterfaceClient::requestPreset(std::int32_t id, std::int32_t tag, bool factory, std::int32_t index,
                                          std::int32_t group)
{
    CParamInterfaceMessage message("request-preset");
    message.writeInt(id).writeInt(tag).writeFlag(factory).writeInt(index).writeInt(group);
    send(message);
}

void CParamInterfaceClient::requestBank(std::int32_t id, std::int32_t tag, bool factory)
{
    CParamInterfaceMessage message("request-bank");
    message.writeInt(id).writeInt(tag).writeFlag(factory);
    send(message);
}

// The preset is written straight into the message stream behind the id, and the outcome of save is
// handed to check because this method returns nothing.
void CParamInterfaceClient::setDefaultPreset(std::int32_t id, const CAudioPreset& preset)
{
    CParamInterfaceMessage message("set-default-preset");
    message.writeInt(id);
    message.check(preset.save(message.stream()));
    send(message);
}

void CParamInterfaceClient::activateDefaultPreset(std::int32_t id)
{
    sendId("activate-default-preset", id);
}

void CParamInterfaceClient::exchangeShadowPreset(std::int32_t id)
{
    sendId("exchange-shadow-preset", id);
}

void CParamInterfaceClient::updateShadowPreset(std::int32_t id)
{
    sendId("update-shadow-preset", id);
}

} // namespace nrv
