// The registry and preset commands of the parameter interface base.
#include "Audio/Interface/CParamInterfaceBase.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CParamInterfaceBase";

// Works on the registry it is given and does no lookup by id, so a listener can call it without
// the history lock. A registry that is not a master sends no factory list, and its ordinary update
// carries index -1 and a count of 0.
void writeRegistryUpdate(CParamInterfaceBase& base, std::int32_t id, CAudioParamRegistry& registry, bool factory)
{
    if (factory && !registry.isMaster())
        return;
    CTextStringArray names;
    std::int32_t current = -1;
    if (registry.isMaster())
        registry.getPresetNames(factory, names, current);
    CParamInterfaceMessage message("update-registry");
    message.writeInt(id).writeFlag(factory).writeString(registry.getId()).writeInt(current);
    message.writeInt(std::int32_t(names.count()));
    for (std::uint32_t i = 0; i < names.count(); ++i)
        message.writeString(names[i]);
    // The id also gives the destination: 131077 is 0x00020005, so the message goes to client 2.
    base.send(CParamInterfaceBase::clientOf(id), message);
}
} // namespace

// The lock covers the lookup only; callers use the returned pointer after it is released.
// onListenRegistry gets here through sendRegistryUpdate with the lock already held, so the lock
// must be re-entrant. On either error registry is left null.
CError* CParamInterfaceBase::getRegistry(std::int32_t listenerId, CAudioParamRegistry*& registry)
{
    registry = nullptr;
    CCriticalSectionLock guard(getLock());
    auto* entry = registryListeners.find(listenerId);
    if (!entry)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterfaceBase_getRegistry_NotFound No param registry object '%1' found."),
                        formatInt(listenerId));
    registry = entry->value->getRegistry();
    if (!registry)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CParamInterfaceBase_getRegistry_Null Param registry object '%1' is NULL."),
                        formatInt(listenerId));
    return nullptr;
}

// Takes just the id from the message, so a command calls it before it reads its own fields. The
// lookup error is returned as it is because getRegistry has already added the source position.
CError* CParamInterfaceBase::readRegistry(CAudioParamRegistry*& registry)
{
    registry = nullptr;
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = getRegistry(id, registry))
        return error;
    return nullptr;
}

void CParamInterfaceBase::sendRegistryUpdate(std::int32_t listenerId, bool factory)
{
    CAudioParamRegistry* registry = nullptr;
    // An id with no listener, or with a null registry, gets no update, and the error goes no
    // further.
    if (discardError(getRegistry(listenerId, registry)))
        return;
    writeRegistryUpdate(*this, listenerId, *registry, factory);
}

void CParamInterfaceBase::CRegistryListener::onUpdate(const CUpdateRecord&)
{
    // Runs on the thread that updated the registry, which may hold the
    // registry lock: the registry pointer is the listener's own, so no
    // history lock is taken here.
    if (registry)
        writeRegistryUpdate(*owner, id, *registry, false);
}

CError* CParamInterfaceBase::onListenRegistry()
{
    CTextString name;
    std::int32_t id = 0;
    CError* error = reader.readString(name);
    if (!error)
        error = reader.readInt32(id);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    // A repeated id keeps its first listener, even if the name differs, and no update is sent
    // again.
    if (registryListeners.find(id))
        return nullptr;
    CAudioParamRegistry* registry = paramCollector ? paramCollector->findRegistry(name) : nullptr;
    auto* listener = new CRegistryListener(this, registry, id);
    // Stored even when the registry is null, so later commands on this id report a NULL registry
    // rather than an unknown id, and unlistening still finds an entry to remove.
    registryListeners.obtain(id)->value = listener;
    if (!registry)
        return nullptr;
    // Attached before the first lists are read, so a change that falls between the two steps still
    // causes an update. In the other order it could be missed.
    listener->listen(registry, 0);
    sendRegistryUpdate(id, false);
    // Has an effect for a master registry only. Later changes resend just the ordinary list,
    // through onUpdate.
    sendRegistryUpdate(id, true);
    return nullptr;
}

CError* CParamInterfaceBase::onUnlistenRegistry()
{
    std::int32_t id = 0;
    if (CError* error = reader.readInt32(id))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    auto* entry = registryListeners.find(id);
    // An unknown id counts as success, so unlistening twice does no harm.
    if (!entry)
        return nullptr;
    // Fetched before the erase, after which the entry can't be used.
    CRegistryListener* listener = entry->value;
    registryListeners.erase(entry);
    // Detached before the delete, or the registry would go on notifying a freed listener.
    listener->listen(nullptr, 0);
    delete listener;
    return nullptr;
}

// The registry operations run without the history lock (they take their
// registry lock first and the history lock inside, as a host's program
// switch does).

CError* CParamInterfaceBase::onSetCurrentProgram()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    std::int32_t index = 0;
    if (CError* error = reader.readInt32(index))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // For a registry that is not a master the command succeeds without effect, as do the other
    // commands with this check.
    if (registry->isMaster())
        registry->setCurrentProgram(index, this);
    return nullptr;
}

CError* CParamInterfaceBase::onRenamePreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    std::int32_t index = 0;
    CTextString name;
    // The fields are read in the order they were written, and the first failure skips the rest, so
    // no later field is taken from the wrong position.
    CError* error = reader.readInt32(index);
    if (!error)
        error = reader.readString(name);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (registry->isMaster())
        registry->renamePreset(index, name, this);
    return nullptr;
}

CError* CParamInterfaceBase::onActivateFactoryPreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    std::int32_t index = 0;
    if (CError* error = reader.readInt32(index))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (registry->isMaster())
        registry->activateFactoryPreset(index);
    return nullptr;
}

CError* CParamInterfaceBase::onActivatePreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    std::int32_t group = 0;
    if (CError* error = reader.readInt32(group))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // Accepts -1 up to kMaxGroups - 1. Any other group is ignored without an error, and the preset
    // data stays unread, which is harmless because the connector resets the reader after each
    // command.
    if (group < -1 || group >= CAudioParamChange::kMaxGroups)
        return nullptr;
    // The registry reads the preset straight from the message, so the reader must stand just past
    // the group here. No master check is made, unlike for the factory presets.
    if (CError* error = registry->activatePreset(reader, false, group))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CParamInterfaceBase::onRequestPreset()
{
    std::int32_t id = 0;
    std::int32_t tag = 0;
    bool factory = false;
    std::int32_t index = 0;
    std::int32_t group = 0;
    // The id is read here rather than by readRegistry because the reply needs it again, both as
    // its first field and for its destination.
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readInt32(tag);
    if (!error)
        error = reader.readFlag(factory);
    if (!error)
        error = reader.readInt32(index);
    if (!error)
        error = reader.readInt32(group);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CAudioParamRegistry* registry = nullptr;
    // A failed lookup returns the error and sends no reply, whereas a failure while the preset is
    // written still sends one.
    NRV_RETURN_IF_ERROR(getRegistry(id, registry));
    CParamInterfaceMessage message("registry-data");
    // The tag goes back as it was received. The third field tells the two kinds of "registry-data"
    // apart: 1 for a preset, 0 for a bank.
    message.writeInt(id).writeInt(tag).writeInt(1);
    // A failed write ends the reply where writing stopped; the client's read fails.
    message.check(registry->acquirePreset(factory, index, group, message.stream()));
    send(clientOf(id), message);
    return nullptr;
}

CError* CParamInterfaceBase::onRequestBank()
{
    std::int32_t id = 0;
    std::int32_t tag = 0;
    bool factory = false;
    CError* error = reader.readInt32(id);
    if (!error)
        error = reader.readInt32(tag);
    if (!error)
        error = reader.readFlag(factory);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(getRegistry(id, registry));
    CParamInterfaceMessage message("registry-data");
    message.writeInt(id).writeInt(tag).writeInt(0);
    // A failure is handed to the message and not returned, so the reply is still sent and the
    // command reports success.
    message.check(registry->acquireBank(factory, message.stream()));
    send(clientOf(id), message);
    return nullptr;
}

CError* CParamInterfaceBase::onSetDefaultPreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    // Without a master registry the rest of the message is simply left unread.
    if (registry->isMaster())
        registry->setDefaultPreset(reader);
    return nullptr;
}

CError* CParamInterfaceBase::onActivateDefaultPreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    if (registry->isMaster())
        registry->masterReset();
    return nullptr;
}

// Carries nothing but the registry id. Like onUpdateShadowPreset it acts on any registry, master
// or not.
CError* CParamInterfaceBase::onExchangeShadowPreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    registry->exchangeShadowPreset();
    return nullptr;
}

CError* CParamInterfaceBase::onUpdateShadowPreset()
{
    CAudioParamRegistry* registry = nullptr;
    NRV_RETURN_IF_ERROR(readRegistry(registry));
    registry->updateShadowPreset();
    return nullptr;
}

} // namespace nrv
