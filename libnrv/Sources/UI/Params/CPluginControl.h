#pragma once
// The plug-in-wide preset commands of the editor (tag "ui:plugin-control")
// on the master registry that "param-registry" names, sent through the
// interface client of "interface-client": "on-ab" exchanges the current and
// the shadow state, "on-copy" copies the current state into the shadow,
// "on-reset" activates the default preset. The user's default preset, the
// local app-data item "default-preset", is handed to the registry when the
// control starts listening and again after every write of the item ("default-preset-update",
// brought to this thread through the event bridge); an item that does not
// read keeps the preset read before.
//
// Threads: the user-interface thread; only the item's notice may come from
// another thread, and it only posts the bridged event.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Audio/Params/CAudioPreset.h"
#include "Core/CAppData.h"
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "Core/CUpdateNotifier.h"

#include <memory>

namespace nrv {

class CPluginControl;

/// Watches the "default-preset" item for its control.
class CPluginControlDefPresetListener : public COwnedUpdateListener<CPluginControl> {
public:
    using COwnedUpdateListener::COwnedUpdateListener;
    void onUpdate(const CUpdateRecord& record) override;
};

class CPluginControl : public CObject, public CParamInterfaceRegistryListener {
public:
    static constexpr const char* kDefaultPresetItem = "default-preset";

    CPluginControl();
    ~CPluginControl() override;
    CError* init() override;
    CError* initChilds() override;
    void unlistenAll() override;

    // Events, one per line after the anchor.
    static constexpr int kPluginControlEventsLine = __LINE__;
    virtual CError* onAB();
    virtual CError* onCopy();
    virtual CError* onReset();
    virtual CError* onDefaultPresetUpdate();
    /// Re-sends the default preset to a registry listened to again.
    void onRegistryConnected() override;
    void onRegistryListen() { onRegistryConnected(); }

    /// Reads the stored default preset; one that does not read is ignored.
    void loadDefaultPreset();

    /// The store of the default preset; the plug-in's per-user store unless set.
    static void setPresetStore(CAppData* store);
    static CAppData& presetStore();

    std::int32_t registryListenerId = -1;
    CTarget<CAudioInterfaceClient*> interfaceClient;
    CPluginControlDefPresetListener defaultPresetListener{this};
    std::unique_ptr<CAudioPreset> defaultPreset;
    bool hasDefaultPreset = false;

    static CObject* create() { return new CPluginControl; }
    static void registerClass(CClassRecord& record);

private:
    void sendDefaultPreset();
    /// The client while listening to a registry, else null.
    CAudioInterfaceClient* listeningClient();
};

} // namespace nrv
