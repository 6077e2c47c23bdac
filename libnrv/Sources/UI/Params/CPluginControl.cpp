/*
 * Passes preset commands from the editor to one audio registry and keeps that registry supplied
 * with the user's default preset. init loads the preset and then starts listening to the registry,
 * which yields registryListenerId; the commands and sendDefaultPreset go through listeningClient
 * and do nothing while that id is -1. A write to the stored item comes in through the listener, is
 * turned into an event, and makes the control reload and resend the preset. defaultPreset is sent
 * only once hasDefaultPreset is set, that is, after a first successful load.
 */
#include "UI/Params/CPluginControl.h"

#include "Core/CHandlerThunk.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CPluginControl";

// Not owned: a store set here has to outlive its use by the controls. Null selects appDataLocal().
CAppData* gPresetStore = nullptr;

/// The item's name; its address is the topic the store knows it by.
const CTextString& itemName()
{
    static const CTextString name(CPluginControl::kDefaultPresetItem);
    return name;
}

constexpr const char* kHeader = "libnrv/Sources/UI/Params/CPluginControl.h";

// Index is the position of the handler's declaration after the anchor line in the header, so the
// order there and the numbers in registerClass must change together.
template <int Index> constexpr CHandlerSite kEventSite{kHeader, CPluginControl::kPluginControlEventsLine + 1 + Index};
template <CError* (CPluginControl::*Handler)(), int Index> constexpr auto eventThunk =
    &plainHandlerThunk<CPluginControl, Handler, kEventSite<Index>>;
} // namespace

void CPluginControlDefPresetListener::onUpdate(const CUpdateRecord&)
{
    // Any thread may write the item: the reload runs on the control's thread.
    CPluginControl* control = owner();
    CAttrMap args;
    CObject::sendBridgedEvent(control, control->getFullName(), CTextString("default-preset-update"), args);
}

void CPluginControl::setPresetStore(CAppData* store)
{
    gPresetStore = store;
}

CAppData& CPluginControl::presetStore()
{
    return gPresetStore ? *gPresetStore : appDataLocal();
}

void CPluginControl::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("on-ab", eventThunk<&CPluginControl::onAB, 0>);
    record.addEvent("on-copy", eventThunk<&CPluginControl::onCopy, 1>);
    record.addEvent("on-reset", eventThunk<&CPluginControl::onReset, 2>);
    record.addEvent("default-preset-update", eventThunk<&CPluginControl::onDefaultPresetUpdate, 3>);
}

CPluginControl::CPluginControl() : defaultPreset(std::make_unique<CAudioPreset>()) {}

CPluginControl::~CPluginControl()
{
    // Detaches from the store, so that it holds no listener belonging to a destroyed control.
    defaultPresetListener.listen(nullptr, 0);
}

CError* CPluginControl::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    interfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    interfaceClient.isRequired = true;
    defaultPreset = std::make_unique<CAudioPreset>();
    hasDefaultPreset = false;
    // Loaded before listening starts, so that the preset is ready to send as soon as the registry
    // has an id.
    loadDefaultPreset();
    const CTextString registry = getAttrText(CTextString("param-registry"));
    if (!registry.empty())
        if (CAudioInterfaceClient* client = interfaceClient.getChecked()) {
            // If onRegistryConnected runs inside this call, registryListenerId is still -1 and
            // sendDefaultPreset finds no client, which is why the preset is sent again explicitly
            // below.
            registryListenerId = client->listenRegistry(registry, this);
            // The client tells of the connection before the id is known.
            if (hasDefaultPreset)
                sendDefaultPreset();
        }
    return nullptr;
}

CError* CPluginControl::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // The topic is the address of the static name, not its text, so reads and listening must both
    // use itemName(); an equal string elsewhere would be another topic.
    defaultPresetListener.listen(&presetStore(), std::uint64_t(reinterpret_cast<std::uintptr_t>(&itemName())));
    return nullptr;
}

void CPluginControl::unlistenAll()
{
    defaultPresetListener.listen(nullptr, 0);
    if (registryListenerId != -1)
        if (CAudioInterfaceClient* client = interfaceClient.resolve())
            client->unlistenRegistry(registryListenerId);
    // From here on listeningClient returns null, so late events and commands have no effect, and a
    // second unlistenAll does not unlisten the registry twice.
    registryListenerId = -1;
    CObject::unlistenAll();
}

CAudioInterfaceClient* CPluginControl::listeningClient()
{
    return registryListenerId == -1 ? nullptr : interfaceClient.getChecked();
}

CError* CPluginControl::onAB()
{
    if (CAudioInterfaceClient* client = listeningClient())
        client->exchangeShadowPreset(registryListenerId);
    return nullptr;
}

CError* CPluginControl::onCopy()
{
    if (CAudioInterfaceClient* client = listeningClient())
        client->updateShadowPreset(registryListenerId);
    return nullptr;
}

CError* CPluginControl::onReset()
{
    if (CAudioInterfaceClient* client = listeningClient())
        client->activateDefaultPreset(registryListenerId);
    return nullptr;
}

// hasDefaultPreset stays set after a failed reload, so in that case the earlier preset is sent
// once more.
CError* CPluginControl::onDefaultPresetUpdate()
{
    loadDefaultPreset();
    if (hasDefaultPreset)
        sendDefaultPreset();
    return nullptr;
}

void CPluginControl::onRegistryConnected()
{
    if (hasDefaultPreset)
        sendDefaultPreset();
}

void CPluginControl::sendDefaultPreset()
{
    if (CAudioInterfaceClient* client = listeningClient())
        client->setDefaultPreset(registryListenerId, *defaultPreset);
}

void CPluginControl::loadDefaultPreset()
{
    CByteArray bytes;
    presetStore().readData(itemName(), bytes, blockId("aprs"), true);
    if (bytes.empty())
        return;
    // Loading goes into a new object that replaces defaultPreset only on success, so a load that
    // fails halfway cannot leave the current preset partly overwritten. A missing or empty item
    // returns earlier and also keeps the current preset.
    auto preset = std::make_unique<CAudioPreset>();
    CMemoryReader reader(bytes);
    if (CError* error = preset->load(reader)) {
        // A damaged item keeps the preset read before.
        delete error;
        return;
    }
    defaultPreset = std::move(preset);
    hasDefaultPreset = true;
}

} // namespace nrv
