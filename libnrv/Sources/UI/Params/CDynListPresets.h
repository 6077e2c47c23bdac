#pragma once
// The preset popups' dynamic list (tag "ui:dynlist-presets"): the session
// and factory presets of the registry "param-registry" (names from the
// interface client's registry updates) and the preset banks stored in the
// app-data items "store-name" and "store-name-user" ("alst": a u32 bank
// count, then the banks; machine-wide with "is-global-data", else per user).
// With "is-show-banks" the root lists "Session Bank", "Factory ROM" and the
// stored banks, each opening its presets; without it list 0 holds the first
// stored bank's presets and, after a separator, the first user bank's.
// With "is-check-routing-compatibility" a preset that needs a mid-side pair
// or a side chain the set-up lacks ("is-mid-side", "is-sidechain") is shown
// "(n/a) " and not available. "activate-preset" ("list-id", "index") sends
// the matching command; a store write anywhere reloads through the event
// "shared-banks-update".
//
// Threads: the user-interface thread; only the stores' notices may come
// from another thread, and they only post the bridged event.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CAppData.h"
#include "Core/CTarget.h"
#include "Core/CUpdateNotifier.h"
#include "UI/Params/CDynListObject.h"

#include <memory>
#include <vector>

namespace nrv {

class CDynListPresets;

/// Watches one bank store for its list.
class CDynListPresetsListListener : public COwnedUpdateListener<CDynListPresets> {
public:
    using COwnedUpdateListener::COwnedUpdateListener;
    void onUpdate(const CUpdateRecord& record) override;
};

class CDynListPresets : public CDynListObject, public CParamInterfaceRegistryListener {
public:
    using Banks = std::vector<std::unique_ptr<CAudioPresetBank>>;
    static constexpr const char* kRoutingMark = "(n/a) ";

    ~CDynListPresets() override;
    CError* init() override;
    CError* initChilds() override;
    void unlistenAll() override;

    void getItems(std::int32_t listId, CTextStringArray& items) override;
    std::int32_t getChildList(std::int32_t parentId, std::int32_t parentItem) override;
    std::int32_t getSelectedItem(std::int32_t listId) override;

    void onRegistryConnected() override {}
    void onRegistryUpdate(bool factory, const CTextString& registryId, const CTextStringArray& names,
                          std::int32_t current) override;
    static constexpr int kDynListPresetsHandlersLine = __LINE__;
    virtual CError* activatePreset(CAttrMap& args);
    virtual CError* reloadStores();
    CError* loadStore(const CTextString& storeName, Banks& banks);

    /// Reads an "alst" bank list into banks (emptied first); the banks read
    /// before a failure stay. A count beyond what the bytes can hold is
    /// refused before anything is read.
    static CError* readBankList(const CByteArray& bytes, Banks& banks);
    /// The text after the first ":" (the whole name without one).
    static CTextString displayName(const CTextString& stored);

    /// One store for both kinds of app data, for tests; null: the plug-in's.
    static void setStoreOverride(CAppData* store);

    CTarget<CAudioInterfaceClient*> interfaceClient;
    std::int32_t registryListenerId = -1;
    std::int32_t currentProgram = -1;
    CTextStringArray sessionNames;
    CTextStringArray factoryNames;
    Banks systemBanks;
    Banks userBanks;
    CTextString storeName;
    CTextString userStoreName;
    CDynListPresetsListListener storeListener{this};
    CDynListPresetsListListener userStoreListener{this};
    bool isGlobalData = false;
    bool isShowBanks = false;
    bool isCheckRouting = false;
    bool isMidSide = false;
    bool isSidechain = false;

    static CObject* create() { return new CDynListPresets; }
    static void registerClass(CClassRecord& record);

private:
    CAppData& store() const;
    void appendBank(const CAudioPresetBank& bank, std::int32_t listId, CTextStringArray& items);
    void appendNames(const CTextStringArray& names, CTextStringArray& items);
};

} // namespace nrv
