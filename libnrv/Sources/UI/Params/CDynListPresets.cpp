/*
 * Serves presets as a dynamic list, either flat (one system bank, then optionally a user bank) or
 * as a tree of banks under a root. Bank data comes from an application data store and is read
 * again whenever a store listener fires; session and factory names arrive from the audio interface
 * client through onRegistryUpdate. Both routes end in notifyListUpdated, which makes consumers
 * call getItems again. A chosen row comes back through activatePreset, which must decode rows
 * exactly as getItems laid them out. The registry registration made in initChilds is needed for
 * activation and is given up in unlistenAll.
 */
#include "UI/Params/CDynListPresets.h"
#include "Core/CHandlerThunk.h"

#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Params/CDynListPresets.h",
                                                          CDynListPresets::kDynListPresetsHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CDynListPresets";
/// The smallest stored bank: an empty name and a preset count.
constexpr std::uint64_t kMinBankBytes = 8;

// Shared by every instance and not owned: whoever sets it keeps the store alive while lists use
// it.
CAppData* gStoreOverride = nullptr;

std::uint64_t topicOf(const CTextString& name)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&name));
}
} // namespace

void CDynListPresetsListListener::onUpdate(const CUpdateRecord&)
{
    // The store may be written on any thread: the reload runs on the list's.
    CDynListPresets* list = owner();
    CAttrMap args;
    // Only the event name crosses over; the handler registered for it in registerClass,
    // reloadStores, then reads the store itself.
    CObject::sendBridgedEvent(list, CTextString(), CTextString("shared-banks-update"), args);
}

void CDynListPresets::setStoreOverride(CAppData* store)
{
    // store() looks this up at each call, but a listener stays on the store it was given. Set the
    // override before initChilds, or a list would read one store while listening to another.
    gStoreOverride = store;
}

void CDynListPresets::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addArgEvent("activate-preset",
                       &argHandlerThunk<CDynListPresets, &CDynListPresets::activatePreset, kHandlerSite<0>>);
    record.addEvent("shared-banks-update",
                    &plainHandlerThunk<CDynListPresets, &CDynListPresets::reloadStores, kHandlerSite<1>>);
}

CDynListPresets::~CDynListPresets()
{
    // Covers a list destroyed without unlistenAll, so that neither listener stays attached to a
    // store.
    storeListener.listen(nullptr, 0);
    userStoreListener.listen(nullptr, 0);
}

CAppData& CDynListPresets::store() const
{
    // The override wins over the global or local choice, whatever isGlobalData says.
    if (gStoreOverride)
        return *gStoreOverride;
    return isGlobalData ? appDataGlobal() : appDataLocal();
}

CError* CDynListPresets::init()
{
    if (CError* error = CDynListObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    interfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    interfaceClient.isRequired = true;
    // The flags are read here because initChilds already depends on them: isGlobalData picks the
    // store and isShowBanks decides whether a user store is used.
    isGlobalData = getAttrBool(CTextString("is-global-data"));
    isShowBanks = getAttrBool(CTextString("is-show-banks"));
    isCheckRouting = getAttrBool(CTextString("is-check-routing-compatibility"));
    isMidSide = getAttrBool(CTextString("is-mid-side"));
    isSidechain = getAttrBool(CTextString("is-sidechain"));
    return nullptr;
}

CError* CDynListPresets::initChilds()
{
    if (CError* error = CDynListObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CTextString registry = getAttrText(CTextString("param-registry"));
    // Without a registry name the listener id stays -1. Stored banks are still listed then, but
    // session and factory names stay out and activatePreset does nothing.
    if (!registry.empty())
        if (CAudioInterfaceClient* client = interfaceClient.getChecked())
            registryListenerId = client->listenRegistry(registry, this);
    storeName = getAttrText(CTextString("store-name"));
    if (!storeName.empty())
        storeListener.listen(&store(), topicOf(storeName));
    // In tree mode userStoreName stays empty, which also makes loadStore skip the user banks.
    if (!isShowBanks) {
        userStoreName = getAttrText(CTextString("store-name-user"));
        if (!userStoreName.empty())
            userStoreListener.listen(&store(), topicOf(userStoreName));
    }
    if (CError* error = reloadStores())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CDynListPresets::unlistenAll()
{
    storeListener.listen(nullptr, 0);
    if (!userStoreName.empty())
        userStoreListener.listen(nullptr, 0);
    if (registryListenerId != -1)
        if (CAudioInterfaceClient* client = interfaceClient.resolve())
            client->unlistenRegistry(registryListenerId);
    // With -1 a repeated call does not unregister twice, and a late activatePreset returns at
    // once.
    registryListenerId = -1;
    CDynListObject::unlistenAll();
}

CTextString CDynListPresets::displayName(const CTextString& stored)
{
    // Cuts through the first colon only: "12:Warm Pad" shows as "Warm Pad", "a:b:c" as "b:c", and
    // a name without a colon is unchanged.
    const int colon = stored.indexOf(':');
    return colon < 0 ? stored : stored.mid(colon + 1);
}

void CDynListPresets::appendNames(const CTextStringArray& names, CTextStringArray& items)
{
    if (registryListenerId == -1)
        return;
    for (std::uint32_t i = 0; i < names.count(); ++i)
        items.add(displayName(names[i]));
}

void CDynListPresets::appendBank(const CAudioPresetBank& bank, std::int32_t listId, CTextStringArray& items)
{
    for (std::int32_t i = 0; i < bank.count(); ++i) {
        const CAudioPreset* preset = bank.preset(i);
        CTextString text = displayName(preset->name);
        if (isCheckRouting && !CAudioParamRegistry::isRoutingCompatible(*preset, isMidSide, isSidechain)) {
            // The record must be made before the text is added, while items.count() is still this
            // preset's row. Counting from the array rather than from i keeps user presets right in
            // the flat list: after 4 system presets and the separator, the first user preset has i
            // = 0 but row 5.
            itemInfo(listId, std::int32_t(items.count())).isNotAvailable = true;
            CTextString marked(kRoutingMark);
            marked.append(text);
            text = marked;
        }
        items.add(text);
    }
}

void CDynListPresets::getItems(std::int32_t listId, CTextStringArray& items)
{
    if (!isShowBanks) {
        // The flat list has only list 0, and without a system bank it is empty even if user
        // presets exist.
        if (listId != 0 || systemBanks.empty())
            return;
        appendBank(*systemBanks[0], 0, items);
        // The separator appears only when a user preset follows it, so a flat list never ends in
        // one.
        if (!userStoreName.empty() && !userBanks.empty() && userBanks[0]->count() > 0) {
            items.add(CTextString(kSeparatorItem));
            appendBank(*userBanks[0], 0, items);
        }
        return;
    }
    if (listId == 0) {
        // The row order here fixes the list ids: getChildList answers row + 1, so these two rows
        // open lists 1 and 2, and bank k, on row k + 2, opens list k + 3.
        items.add(CTextString("Session Bank"));
        items.add(CTextString("Factory ROM"));
        for (const auto& bank : systemBanks)
            items.add(bank->name);
    } else if (listId == 1) {
        appendNames(sessionNames, items);
    } else if (listId == 2) {
        appendNames(factoryNames, items);
    } else if (listId >= 3 && std::size_t(listId - 3) < systemBanks.size()) {
        appendBank(*systemBanks[std::size_t(listId - 3)], listId, items);
    } else {
        // Emptied first so that the message is row 0, the row whose record is marked below.
        items.clear();
        CTextString text("Invalid list identifier ");
        text.append(CTextString::fromInteger(listId, 0, 10));
        items.add(text);
        itemInfo(listId, 0).isNotAvailable = true;
    }
}

std::int32_t CDynListPresets::getChildList(std::int32_t parentId, std::int32_t parentItem)
{
    if (parentId == -1)
        return 0;
    // Only root rows open a list: row 0 gives list 1, and row 4 gives list 5, which is
    // systemBanks[2]. Items of a bank, and all items in flat mode, give -1.
    return isShowBanks && parentId == 0 ? parentItem + 1 : -1;
}

std::int32_t CDynListPresets::getSelectedItem(std::int32_t listId)
{
    // Only the session list has a current row, the one last reported by the registry.
    return isShowBanks && listId == 1 ? currentProgram : -1;
}

void CDynListPresets::onRegistryUpdate(bool factory, const CTextString&, const CTextStringArray& names,
                                       std::int32_t current)
{
    // A factory update leaves currentProgram alone; the current index is taken only with the
    // session names.
    if (factory) {
        factoryNames = names;
    } else {
        sessionNames = names;
        currentProgram = current;
    }
    if (CError* error = notifyListUpdated()) {
        // The callback returns nothing, so the error ends here and has to be freed after logging.
        logError(error);
        delete error;
    }
}

CError* CDynListPresets::activatePreset(CAttrMap& args)
{
    if (registryListenerId == -1)
        return nullptr;
    CAudioInterfaceClient* client = interfaceClient.getChecked();
    if (!client)
        return nullptr;
    // The fallback -1 fits neither range of the flat list, so nothing is activated there.
    const std::int32_t index = getMapText(args, "index").toInt(-1);
    if (isShowBanks) {
        const std::int32_t list = getMapText(args, "list-id").toInt(-1);
        if (list == 1) {
            client->setCurrentProgram(registryListenerId, index);
        } else if (list == 2) {
            client->activateFactoryPreset(registryListenerId, index);
        } else if (list >= 3 && std::size_t(list - 3) < systemBanks.size()) {
            // Ids from 3 up map back to systemBanks[list - 3]; a null preset is passed over.
            if (const CAudioPreset* preset = systemBanks[std::size_t(list - 3)]->preset(index))
                client->activatePreset(registryListenerId, *preset, -1);
        }
        return nullptr;
    }
    if (systemBanks.empty())
        return nullptr;
    const std::int32_t n = systemBanks[0]->count();
    // With n = 4, rows 0 to 3 are system presets, row 4 is the separator and matches neither
    // branch, and row 5 is user preset 5 - 4 - 1 = 0.
    if (index >= 0 && index < n) {
        client->activatePreset(registryListenerId, *systemBanks[0]->preset(index), -1);
    } else if (index > n && !userBanks.empty()) {
        // Row n is the separator.
        if (const CAudioPreset* preset = userBanks[0]->preset(index - n - 1))
            client->activatePreset(registryListenerId, *preset, -1);
    }
    return nullptr;
}

CError* CDynListPresets::reloadStores()
{
    // Each store is loaded on its own, with its error logged and freed, so a damaged system store
    // does not keep the user banks from loading. The result is therefore always null.
    if (CError* error = loadStore(storeName, systemBanks)) {
        logError(error);
        delete error;
    }
    if (CError* error = loadStore(userStoreName, userBanks)) {
        logError(error);
        delete error;
    }
    return nullptr;
}

CError* CDynListPresets::readBankList(const CByteArray& bytes, Banks& banks)
{
    // Clearing destroys the old banks, so no preset pointer taken from them may be held across a
    // reload.
    banks.clear();
    CMemoryReader in(bytes);
    std::uint32_t count = 0;
    NRV_RETURN_IF_ERROR(in.readUInt32(count));
    std::uint64_t left = 0;
    // Checks the count against the bytes left before any bank is built: 3 banks need at least 24
    // bytes, so 20 left is an error. The product is taken in 64 bits because a large count times 8
    // would overflow 32.
    if (!in.bytesLeft(left) || std::uint64_t(count) * kMinBankBytes > left)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CDynListPresets_loadStore_BadCount Bad bank count %1 in a stored "
                                         "bank list."),
                             CTextString::fromInteger(count, 0, 10));
    for (std::uint32_t i = 0; i < count; ++i) {
        auto bank = std::make_unique<CAudioPresetBank>();
        // A bank that does not read is not listed half read.
        NRV_RETURN_IF_ERROR(bank->load(in));
        banks.push_back(std::move(bank));
    }
    return nullptr;
}

CError* CDynListPresets::loadStore(const CTextString& name, Banks& banks)
{
    // An unset store name is a normal case, not an error: the banks stay as they are and no update
    // is sent.
    if (name.empty())
        return nullptr;
    CByteArray bytes;
    store().readData(name, bytes, blockId("alst"), false);
    if (bytes.empty())
        return nullptr;
    // The error is held back rather than returned, because consumers must be told about the
    // changed banks even after a failed read.
    CError* error = readBankList(bytes, banks);
    // The banks read before a damage stay listed.
    if (CError* notified = notifyListUpdated()) {
        // Only one error can be returned: the read error takes precedence, and the notification's
        // is then freed.
        if (!error)
            return passError(notified, kSourcePath, __LINE__, getFullName());
        delete notified;
    }
    if (error)
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
