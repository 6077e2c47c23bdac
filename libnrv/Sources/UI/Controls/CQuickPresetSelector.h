#pragma once
// nrv::CQuickPresetSelector ("ui:quick-preset-selector"): a button whose
// title is the text of its UI parameter ".ui-param-title" (the current
// preset's name; "forced-title" instead when that text matches the wildcard
// "forced-title-filter") and whose popup lists the presets of the first
// bank of two "alst" app-data items ("store-name", then, after a rule row,
// "store-name-user"); a chosen row or a step activates that preset in the
// registry "param-registry". It also loads a preset file and saves the
// current preset to one through the file dialog (extension
// "preset-file-ext", description "preset-file-descr", folder memory
// "preset-file-defpath"). A store written anywhere reloads through the
// bridged "shared-banks-update". UI thread.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CAppData.h"
#include "Core/CSortedMap.h"
#include "Core/CTarget.h"
#include "Core/CUpdateNotifier.h"
#include "UI/Controls/CButton.h"
#include "UI/Params/CDynList.h"

#include <memory>
#include <vector>

namespace nrv {

class CQuickPresetSelector;

/// Watches one of the selector's stores.
class CQuickPresetSelectorListListener : public COwnedUpdateListener<CQuickPresetSelector> {
public:
    using COwnedUpdateListener::COwnedUpdateListener;
    void onUpdate(const CUpdateRecord& record) override;
};

class CQuickPresetSelector : public CButton, public CDynList, public CParamInterfaceRegistryListener {
public:
    using Banks = std::vector<std::unique_ptr<CAudioPresetBank>>;
    using CButton::operator new;
    using CButton::operator delete;
    /// Saves waiting for the parameter side's answer at most (a failed save
    /// keeps its entry): the oldest goes first.
    static constexpr std::int32_t kMaxPendingSaves = 16;

    static CObject* create() { return new CQuickPresetSelector; }
    static void registerHandlers(CClassRecord& record);
    ~CQuickPresetSelector() override;

    CError* init() override;
    CError* initChilds() override;
    void unlistenAll() override;

    CError* onUIParamChange(const Change& change) override;
    CError* onPopupResult(CAttrMap& args) override;
    /// Steps through the stored then the user names, wrapping, from the
    /// entry equal to the title (position 0 when none is).
    CError* selectAdjacentItem(std::int32_t step, bool combineChanges) override;

    // The popup's rows.
    void getItems(std::int32_t listId, CTextStringArray& items) override;
    CError* getItemParams(std::int32_t listId, std::int32_t item, CAttrMap& args) override;

    void onRegistryConnected() override {}
    CError* onPresetData(std::int32_t requestId, const CAudioPreset& preset) override;

    static constexpr int kQuickPresetSelectorHandlersLine = __LINE__;
    virtual CError* attrForcedTitle(CAttrValue* value);
    virtual CError* openLoadDialog();
    virtual CError* openSaveDialog();
    virtual CError* loadPresetFile(CAttrMap& args);
    virtual CError* requestPresetForSave(CAttrMap& args);
    virtual CError* reloadLists();
    CError* updateTitle();

    /// One store for both kinds of app data, for tests; null: the plug-in's.
    static void setStoreOverride(CAppData* store);
    /// "*" any run, "?" one character.
    static bool matchesWildcard(const CTextString& text, const CTextString& pattern);

    const CTextStringArray& presetNames() const { return mPresetNames; }
    const CTextStringArray& userPresetNames() const { return mUserPresetNames; }
    std::int32_t pendingSaveCount() const { return std::int32_t(mPendingSaves.size()); }
    std::int32_t listenerId() const { return mListenerId; }

private:
    CError* loadList(const CTextString& name, bool user, bool reread);
    CAppData& store() const;
    CTextString titleText();
    CError* openDialog(bool save);

    CTarget<CAudioInterfaceClient*> mClient;
    std::int32_t mListenerId = -1;
    std::int32_t mNextRequestId = 1;
    CSortedMap<std::int32_t, CTextString*> mPendingSaves;
    Banks mStoredBanks;
    Banks mUserBanks;
    CTextStringArray mPresetNames;
    CTextStringArray mUserPresetNames;
    std::int32_t mTitleSlot = -1;
    bool mIsGlobalData = false;
    CTextString mStoreName;
    CTextString mUserStoreName;
    CQuickPresetSelectorListListener mStoredListener{this};
    CQuickPresetSelectorListListener mUserListener{this};
    std::int32_t mStepIndex = -1;
};

} // namespace nrv
