/*
 * Runs the commands of parameter clients and sends definitions, values and undo history back
 * through the connector. A client first listens to a parameter under an ID; change and reset
 * commands name the parameter by that ID, and updates carry it back. Edits may belong to a pending
 * undo step, which is created first, collects the touched elements and is later submitted or
 * removed, which ends their edit gestures. The handlers below read their whole message before they
 * change anything, and commands with an unknown listener ID do nothing.
 */
#include "Audio/Interface/CParamInterfaceBase.h"

#include "Core/CHandlerThunk.h"

#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Interface/CParamInterfaceBaseConnector.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CParamInterfaceBase";

constexpr const char* kHeader = "libnrv/Sources/Audio/Interface/CParamInterfaceBase.h";

// An event's thunk; Offset is its declaration's line after the anchor.
template <int Offset>
constexpr CHandlerSite kEventSite{kHeader, CParamInterfaceBase::kParamInterfaceBaseEventsLine + 1 + Offset};
template <CError* (CParamInterfaceBase::*Handler)(), int Offset> constexpr auto command =
    &plainHandlerThunk<CParamInterfaceBase, Handler, kEventSite<Offset>>;

/// Groups a client may address: one bit each in a change mask, 8 bits in a touched key.
bool isChannelGroup(std::int32_t group)
{
    return group >= 0 && group < CAudioParamChange::kMaxGroups;
}
} // namespace

// The numbers are line distances from the header's anchor, so the event declarations there must
// keep this order, one to a line, with nothing between them.
void CParamInterfaceBase::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("create-undo-data", command<&CParamInterfaceBase::onCreateUndoData, 0>);
    record.addEvent("remove-undo-data", command<&CParamInterfaceBase::onRemoveUndoData, 1>);
    record.addEvent("submit-undo-data", command<&CParamInterfaceBase::onSubmitUndoData, 2>);
    record.addEvent("request-undo-history", command<&CParamInterfaceBase::onRequestUndoHistory, 3>);
    record.addEvent("set-undo-history-pos", command<&CParamInterfaceBase::onSetUndoHistoryPos, 4>);
    record.addEvent("listen-param", command<&CParamInterfaceBase::onListenParam, 5>);
    record.addEvent("unlisten-param", command<&CParamInterfaceBase::onUnlistenParam, 6>);
    record.addEvent("change-param", command<&CParamInterfaceBase::onChangeParam, 7>);
    record.addEvent("reset-param", command<&CParamInterfaceBase::onResetParam, 8>);
    record.addEvent("listen-registry", command<&CParamInterfaceBase::onListenRegistry, 9>);
    record.addEvent("unlisten-registry", command<&CParamInterfaceBase::onUnlistenRegistry, 10>);
    record.addEvent("set-current-program", command<&CParamInterfaceBase::onSetCurrentProgram, 11>);
    record.addEvent("rename-preset", command<&CParamInterfaceBase::onRenamePreset, 12>);
    record.addEvent("activate-factory-preset", command<&CParamInterfaceBase::onActivateFactoryPreset, 13>);
    record.addEvent("activate-preset", command<&CParamInterfaceBase::onActivatePreset, 14>);
    record.addEvent("request-preset", command<&CParamInterfaceBase::onRequestPreset, 15>);
    record.addEvent("request-bank", command<&CParamInterfaceBase::onRequestBank, 16>);
    record.addEvent("set-default-preset", command<&CParamInterfaceBase::onSetDefaultPreset, 17>);
    record.addEvent("activate-default-preset", command<&CParamInterfaceBase::onActivateDefaultPreset, 18>);
    record.addEvent("exchange-shadow-preset", command<&CParamInterfaceBase::onExchangeShadowPreset, 19>);
    record.addEvent("update-shadow-preset", command<&CParamInterfaceBase::onUpdateShadowPreset, 20>);
}

CParamInterfaceBase::~CParamInterfaceBase()
{
    for (auto* e = paramListeners.first(); e; e = paramListeners.next(e))
        delete e->value;
    for (auto* e = registryListeners.first(); e; e = registryListeners.next(e))
        delete e->value;
    // Steps that were neither submitted nor removed are still owned here.
    for (auto* e = pendingUndo.first(); e; e = pendingUndo.next(e))
        delete e->value;
}

CError* CParamInterfaceBase::init()
{
    if (CError* error = CAudioParamUndo::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = findObjectByAttr(CTextString("base-connector"), baseConnector))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = findObjectByAttr(CTextString("param-collector"), paramCollector))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The connector is given this object last, after both lookups have succeeded, so a failed init
    // leaves no pointer to it there.
    setCollector(paramCollector);
    baseConnector->setBase(this);
    return nullptr;
}

void CParamInterfaceBase::unlistenAll()
{
    // The listeners only stop here; the objects stay in their maps until the destructor.
    for (auto* e = paramListeners.first(); e; e = paramListeners.next(e))
        e->value->listen(nullptr, 0);
    for (auto* e = registryListeners.first(); e; e = registryListeners.next(e))
        e->value->listen(nullptr, 0);
    // The connector is null when init failed before finding it. Clearing its pointer keeps it from
    // calling a base that is going away.
    if (baseConnector)
        baseConnector->setBase(nullptr);
    CAudioParamUndo::unlistenAll();
}

void CParamInterfaceBase::send(std::int32_t clientIndex, CParamInterfaceMessage& message, std::uint64_t replaceKey)
{
    CByteArray block;
    message.detach(block);
    // Init binds the connector before anything can be sent; a base whose
    // init failed has nobody to send to.
    if (baseConnector)
        baseConnector->sendToClient(clientIndex, block, replaceKey);
}

void CParamInterfaceBase::onHistoryChanged()
{
    // No client asked for this one, so -1 goes in place of a client index.
    sendUndoHistory(-1);
}

void CParamInterfaceBase::sendUndoHistory(std::int32_t clientIndex)
{
    CTextStringArray names;
    std::int32_t position = 0;
    getHistory(names, position);
    // The position and the number of names come first, so the reader knows how many strings
    // follow.
    CParamInterfaceMessage message("update-undo-history");
    message.writeInt(position).writeInt(std::int32_t(names.count()));
    for (std::uint32_t i = 0; i < names.count(); ++i)
        message.writeString(names[i]);
    send(clientIndex, message);
}

void CParamInterfaceBase::sendParamUpdate(std::int32_t listenerId, const CAudioParamChange& change)
{
    CParamInterfaceMessage message("update-param");
    message.writeInt(listenerId);
    message.check(change.write(message.stream()));
    // A host automating as fast as it can sends many values of one element
    // before the editor's next frame: a newer value of the same elements of
    // one group replaces the one still queued, so the queue stays as long
    // as the parameters are many. Changes of the element count or format
    // are never replaced.
    std::uint64_t key = 0;
    // The key holds the count in bits 0 to 15, the first element in 16 to 31, the group from 32
    // and the listener ID from 37. The limits keep each part out of its neighbour, and groups must
    // stay below 32 for the same reason. Listener 2, group 1, first 3 and count 1 give
    // 0x4100030001. Two changes with different ranges have different keys, so neither replaces the
    // other.
    if (!change.truncate && isChannelGroup(change.group) && change.first >= 0 && change.count > 0 &&
        change.first < 0x10000 && change.count < 0x10000)
        key = (std::uint64_t(std::uint32_t(listenerId)) << 37) | (std::uint64_t(change.group) << 32) |
              (std::uint64_t(change.first) << 16) | std::uint64_t(change.count);
    // A key built above is never 0, because count is at least 1; 0 is thus free to mean that
    // nothing is replaced. Bit 63 is set on top, which turns the example into 0x8000004100030001.
    send(clientOf(listenerId), message, key == 0 ? 0 : key | (std::uint64_t(1) << 63));
}

void CParamInterfaceBase::sendParamInfo(std::int32_t listenerId, const CAudioParamInfo* info,
                                        const CAudioParamChange* change)
{
    CParamInterfaceMessage message("update-param-info");
    // Each optional part follows a flag of its own. A null info tells the client that the
    // parameter has no definition, and the definition goes before the values that depend on it.
    message.writeInt(listenerId).writeFlag(info != nullptr);
    if (info)
        message.check(info->save(message.stream()));
    message.writeFlag(change != nullptr);
    if (change)
        message.check(change->write(message.stream()));
    send(clientOf(listenerId), message);
}

void CParamInterfaceBase::endEdits(CAudioParamUndoData& undoData)
{
    // Sends one end for each begin the step has recorded. A touched key holds the group in its low
    // 8 bits and the element above: 1282 is group 2, element 5.
    for (auto* p = undoData.params.first(); p; p = undoData.params.next(p))
        for (auto* t = p->value->touched.first(); t; t = p->value->touched.next(t))
            onParamEditEnd(t->value, t->key & 0xFF, t->key >> 8);
}

void CParamInterfaceBase::CParamListener::onUpdate(const CUpdateRecord& record)
{
    // The cast is unchecked, so this listener may only be attached to a source whose sender is a
    // CAudioParamUpdate.
    const auto* update = static_cast<const CAudioParamUpdate*>(record.sender);
    if (!update || !update->change)
        return;
    // A change of the format group alters the definition, so the definition goes along with it;
    // any other change carries values alone.
    if (update->change->group == CAudioParamChange::kFormatGroup)
        owner->sendParamInfo(id, param->getInfo(), update->change);
    else
        owner->sendParamUpdate(id, *update->change);
}

CError* CParamInterfaceBase::onCreateUndoData()
{
    std::int32_t id = 0;
    CTextString name;
    bool mergeable = false;
    std::int32_t mergeKey = 0;
    // The first failed read skips the rest, and nothing is stored from a broken message.
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readString(name);
    if (!error)
        error = reader.readFlag(mergeable);
    if (!error)
        error = reader.readInt32(mergeKey);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    // An ID used again replaces the pending step, and the old one is freed.
    auto* entry = pendingUndo.obtain(id);
    delete entry->value;
    entry->value = new CAudioParamUndoData(name, mergeable, mergeKey);
    return nullptr;
}

CError* CParamInterfaceBase::onRemoveUndoData()
{
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    auto* entry = pendingUndo.find(id);
    if (!entry)
        return nullptr;
    // Removing a step ends its edit gestures but puts nothing into the history. Values already
    // applied under it are not reverted here.
    CAudioParamUndoData* data = entry->value;
    pendingUndo.erase(entry);
    endEdits(*data);
    delete data;
    return nullptr;
}

CError* CParamInterfaceBase::onSubmitUndoData()
{
    std::int32_t id = 0;
    CTextString name;
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readString(name);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    auto* entry = pendingUndo.find(id);
    if (!entry)
        return nullptr;
    CAudioParamUndoData* data = entry->value;
    pendingUndo.erase(entry);
    // The gestures end while the step is still owned here. submitUndoData takes it over, so it is
    // neither deleted nor used after that call.
    endEdits(*data);
    // An empty name keeps the one given when the step was created.
    if (!name.empty())
        data->name = name;
    submitUndoData(data);
    return nullptr;
}

CError* CParamInterfaceBase::onRequestUndoHistory()
{
    std::int32_t clientIndex = 0;
    if (CError* error = reader.readInt32(clientIndex))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The answer goes to the client that asked and to no other.
    sendUndoHistory(clientIndex);
    return nullptr;
}

CError* CParamInterfaceBase::onSetUndoHistoryPos()
{
    std::int32_t position = 0;
    if (CError* error = reader.readInt32(position))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    setHistoryPos(position, true);
    return nullptr;
}

CError* CParamInterfaceBase::onListenParam()
{
    CTextString name;
    std::int32_t id = 0;
    CError* error = reader.readString(name);
    if (!error)
        error = reader.readInt32(id);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    // A second listen under a used ID is ignored, so the first parameter keeps it. The collector
    // is null if init failed.
    if (paramListeners.find(id) || !paramCollector)
        return nullptr;
    CAudioParam* param = paramCollector->obtainParam(name);
    auto* listener = new CParamListener(this, param, id);
    paramListeners.obtain(id)->value = listener;
    // The snapshot goes out inside the section, so no later update of the
    // parameter can overtake it.
    CAudioParam::Section section(*param, nullptr);
    // The parameter's address is the key, so updates of other parameters do not arrive here.
    // Listening starts before the snapshot, inside the same section, so no change can fall between
    // the two.
    listener->listen(paramCollector, std::uint64_t(reinterpret_cast<std::uintptr_t>(param)));
    const CAudioParamInfo* info = param->getInfo();
    // A parameter may be listened to before it is defined. The client is told so now, and a later
    // format change brings the definition through the listener.
    if (!info) {
        sendParamInfo(id, nullptr, nullptr);
        return nullptr;
    }
    const CAudioParamStorage& values = param->currentValues();
    CAudioParamChange defaults;
    defaults.group = CAudioParamChange::kFormatGroup;
    defaults.truncate = true;
    defaults.source = this;
    defaults.format = values.getFormat();
    // The count is in elements, not values: 8 defaults with an element size of 2 make 4 elements.
    // A size of 0 divides by 1.
    defaults.count = std::int32_t(values.getDefaults().size()) / (defaults.format.elementSize > 0 ? defaults.format.elementSize : 1);
    defaults.values = values.getDefaults().data();
    defaults.data = &values.getData();
    sendParamInfo(id, info, &defaults);
    // The values follow the definition, because a client needs the format before it can store
    // them. A group without elements still gets its message, with a null pointer for the values.
    for (std::int32_t g = 0; g < values.getGroupCount(); ++g) {
        CAudioParamChange change = values.groupChange(g, true);
        change.source = this;
        if (change.count == 0)
            change.values = nullptr;
        sendParamUpdate(id, change);
    }
    return nullptr;
}

CError* CParamInterfaceBase::onUnlistenParam()
{
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    auto* entry = paramListeners.find(id);
    if (!entry)
        return nullptr;
    CParamListener* listener = entry->value;
    paramListeners.erase(entry);
    // The listener stops before it is deleted, so no update can reach a freed object.
    listener->listen(nullptr, 0);
    delete listener;
    return nullptr;
}

CError* CParamInterfaceBase::onChangeParam()
{
    std::int32_t id = 0;
    std::int32_t undoId = 0;
    CAudioParamChange change;
    CAudioParamChangeHolder holder;
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readInt32(undoId);
    if (!error)
        error = change.read(reader, holder, this);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    // The parameter is known only through the listener, so a client must listen to it before it
    // can change it.
    auto* entry = paramListeners.find(id);
    if (!entry)
        return nullptr;
    CAudioParam* param = entry->value->getParam();
    CAudioParam::Section section(*param, nullptr);
    // A change made against an earlier definition has another format and is dropped without an
    // error.
    const CAudioParamInfo* info = param->getInfo();
    // Format changes stay with the definitions: a client addresses channel groups only.
    if (!info || change.format != info->format() || !isChannelGroup(change.group))
        return nullptr;
    // Undo ID 0 means the edit belongs to no step. An ID that is no longer pending is treated the
    // same way: the change is applied, but without undo data or edit gestures.
    CAudioParamUndoData* undoData = nullptr;
    if (undoId != 0)
        if (auto* pending = pendingUndo.find(undoId))
            undoData = pending->value;
    if (undoData) {
        CAudioParamUndoData::CParamRecord* record = undoData->findParam(param->getName());
        // The begin is sent before the value is applied, and once per element and step. In group
        // 1, elements 3 and 4 have the keys 769 and 1025; later changes of a drag find them and
        // send no further begin.
        for (std::int32_t e = change.first; e < change.first + change.count; ++e) {
            const std::int32_t key = change.group | (e << 8);
            if (record->touched.find(key))
                continue;
            onParamEditBegin(param, change.group, e);
            record->touched.obtain(key)->value = param;
        }
    }
    // The mark and the values share the section's record and the same undo step.
    param->markUserPreset(section.record(), change.group, undoData);
    CAudioParamChangeContext context;
    context.undoData = undoData;
    param->applyChange(change, section.record(), &context);
    return nullptr;
}

CError* CParamInterfaceBase::onResetParam()
{
    std::int32_t id = 0;
    std::int32_t group = 0;
    std::int32_t element = 0;
    std::int32_t undoId = 0;
    bool fromGroupZero = false;
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readInt32(group);
    if (!error)
        error = reader.readInt32(element);
    if (!error)
        error = reader.readInt32(undoId);
    if (!error)
        error = reader.readFlag(fromGroupZero);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    auto* entry = paramListeners.find(id);
    // Only the upper bound is checked, because a negative group stands for all groups.
    if (!entry || group >= CAudioParamChange::kMaxGroups)
        return nullptr;
    CAudioParam* param = entry->value->getParam();
    CAudioParam::Section section(*param, nullptr);
    if (!param->getInfo())
        return nullptr;
    CAudioParamChangeContext context;
    if (undoId != 0)
        if (auto* pending = pendingUndo.find(undoId))
            context.undoData = pending->value;
    if (context.undoData) {
        // A reset is an edit like a drag: the host hears its begin before
        // the value and its end when the step is submitted.
        CAudioParamUndoData::CParamRecord* record = context.undoData->findParam(param->getName());
        // The counts are read in the section that also covers the revert, so they still hold when
        // the values go back.
        const CAudioParamStorage& values = param->currentValues();
        const std::int32_t firstGroup = group < 0 ? 0 : group;
        const std::int32_t endGroup = group < 0 ? values.getGroupCount() : group + 1;
        for (std::int32_t g = firstGroup; g < endGroup; ++g) {
            if (!isChannelGroup(g))
                continue;
            // A negative element stands for all elements of the group. Group -1 and element -1 on
            // 2 groups of 3 elements begin 6 edits, with keys 0, 256 and 512, then 1, 257 and 513.
            const std::int32_t first = element < 0 ? 0 : element;
            const std::int32_t end = element < 0 ? values.getElementCount(g) : element + 1;
            for (std::int32_t e = first; e < end; ++e) {
                const std::int32_t key = g | (e << 8);
                // An element already touched in this step, by a drag for example, has had its
                // begin and gets no second one.
                if (record->touched.find(key))
                    continue;
                onParamEditBegin(param, g, e);
                record->touched.obtain(key)->value = param;
            }
        }
    }
    // Runs with or without a pending step; without one the context carries no undo data and no
    // begin was sent.
    param->revertToReference(group, element, section.record(), &context, fromGroupZero);
    return nullptr;
}

} // namespace nrv
