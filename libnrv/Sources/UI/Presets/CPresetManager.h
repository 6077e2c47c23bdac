#pragma once
// nrv::CPresetManager ("ui:preset-manager"): the root view of a preset
// manager window. A bank list ("bank-list-path": "Session Bank", "Factory
// ROM", then the user banks; optional) and a preset list ("preset-list-path";
// required), both text views, with the buttons under them, and the commands
// of those buttons: banks and presets added, inserted, deleted, renamed,
// activated, captured from the plug-in, made the default state, and saved to
// and loaded from ".cbf" and ".cpf" files through the file dialog.
//
// The live plug-in state (host programs, factory presets, current values)
// is reached only through the interface client's registry commands; the
// answers come back through the registry listener operations. User banks
// live in one "alst" app-data item ("store-name") that every instance
// shares: each change is exactly one store write, and every manager on the
// item (the writer included) rebuilds its lists when the store's notice
// returns as the bridged event "shared-banks-update".
//
// Threads: the user-interface thread; only the store's notice may come from
// another thread, and it only posts the bridged event.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CAppData.h"
#include "Core/CSortedMap.h"
#include "Core/CTarget.h"
#include "Core/CUpdateNotifier.h"
#include "UI/Views/CFrame.h"
#include "UI/Window/CFileDialogRequest.h"

#include <memory>
#include <vector>

namespace nrv {

class CParamGroupSelector;
class CPresetManager;
class CTextView;
class CWriteSeqBuffer;

/// Watches the bank store for its manager.
class CPresetManagerListListener : public COwnedUpdateListener<CPresetManager> {
public:
    using COwnedUpdateListener::COwnedUpdateListener;
    void onUpdate(const CUpdateRecord& record) override;
};

/// One command waiting for the parameter side's answer.
struct CPresetManagerRequest {
    bool savePresetToFile = false;
    bool saveBankToFile = false;
    bool storeInBank = false;
    bool insert = false;
    bool replace = false;
    bool setDefault = false;
    CTextString filePath;
    std::int32_t bankIndex = -1;
};

class CPresetManager : public CFrame, public CParamInterfaceRegistryListener {
public:
    using Banks = std::vector<std::unique_ptr<CAudioPresetBank>>;
    enum Button : std::int32_t {
        kBankAdd,
        kBankDelete,
        kBankLoad,
        kBankSave,
        kPresetAdd,
        kPresetDelete,
        kPresetReplace,
        kPresetLoad,
        kPresetSave,
        kPresetActivate,
        kPresetSetDefault,
        kButtonCount
    };
    /// Bank list paragraphs before the user banks.
    static constexpr std::int32_t kSessionBank = 0;
    static constexpr std::int32_t kFactoryRom = 1;
    static constexpr std::int32_t kFirstUserBank = 2;
    /// Requests waiting for answers at most: an answer that never comes
    /// must not grow the map for the window's lifetime; the oldest goes.
    static constexpr std::int32_t kMaxPendingRequests = 64;

    /// Opens the file dialog for a request on the asking view.
    using FileDialogOpener = CError* (*)(CObject& owner, const CFileDialogRequest& request);
    /// The dialog the file commands open (null: CFileDialog; tests put a
    /// recorder in its place).
    static void setFileDialogOpener(FileDialogOpener opener);
    static FileDialogOpener fileDialogOpener();
    /// One store for both kinds of app data, for tests; null: the plug-in's.
    static void setStoreOverride(CAppData* store);

    // Both bases bring their allocation operators: the view's are used.
    using CFrame::operator new;
    using CFrame::operator delete;

    static CObject* create();
    static void registerHandlers(CClassRecord& record);
    CPresetManager();
    ~CPresetManager() override;

    CError* init() override;
    CError* initChilds() override;
    /// Stores the selection, leaves the store and the registry.
    void unlistenAll() override;

    // Registry answers.
    void onRegistryConnected() override {}
    void onRegistryUpdate(bool factory, const CTextString& registryId, const CTextStringArray& names,
                          std::int32_t current) override;
    CError* onPresetData(std::int32_t requestId, const CAudioPreset& preset) override;
    CError* onBankData(std::int32_t requestId, const CAudioPresetBank& bank) override;

    // Commands (the events of the same names).
    static constexpr int kPresetManagerHandlersLine = __LINE__;
    virtual CError* onBankAdd(CAttrMap& args);
    virtual CError* onBankCanRename();
    virtual CError* onBankDelete();
    virtual CError* onBankLoad();
    virtual CError* onBankRename();
    virtual CError* onBankSave();
    virtual CError* onPerformBankLoad(CAttrMap& args);
    virtual CError* onPerformBankSave(CAttrMap& args);
    virtual CError* onPerformPresetLoad(CAttrMap& args);
    virtual CError* onPerformPresetSave(CAttrMap& args);
    virtual CError* onPresetActivate();
    virtual CError* onPresetAdd(CAttrMap& args);
    virtual CError* onPresetCanRename();
    virtual CError* onPresetDelete();
    virtual CError* onPresetLoad();
    virtual CError* onPresetRename(CAttrMap& args);
    virtual CError* onPresetReplace();
    virtual CError* onPresetSave();
    virtual CError* onPresetSetDefault();
    /// The refresh: both lists and the button states.
    virtual CError* onPresetUpdate();
    virtual CError* onSharedBanksUpdate();

    /// Writes the store item; false when it was not written (the error
    /// popup ran and the banks were read back from the store).
    bool saveSharedBanks();
    /// Reads the store item (CDynListPresets::readBankList: counts checked
    /// against the bytes left; the banks before a damaged one stay).
    CError* loadSharedBanks(bool reread);
    static CTextString stripNamePrefix(const CTextString& name);

    /// The selected paragraphs (-1 none; without a bank list the bank is
    /// user bank 0's paragraph).
    std::int32_t bankParagraph() const;
    std::int32_t presetParagraph() const;
    /// The user bank the bank paragraph addresses, or -1.
    std::int32_t selectedUserBank() const;
    CTextView* bankList() const { return mBankList; }
    CTextView* presetList() const { return mPresetList; }
    CView* button(Button which) const { return mButtons[which]; }
    const Banks& userBanks() const { return mUserBanks; }
    const CTextString& registryId() const { return mRegistryId; }
    std::int32_t registryListenerId() const { return mRegistryListenerId; }
    std::int32_t pendingRequestCount() const { return std::int32_t(mRequests.size()); }

private:
    CError* located(CError* error, int line) const;
    CAppData& store() const;
    CAppData& localStore() const;
    CAudioInterfaceClient* client();
    std::int32_t addRequest(const CPresetManagerRequest& request);
    void listUserBankPresets(std::int32_t bank, CTextStringArray& items);
    void updateButtonStates();
    void storeSelection();
    CError* restoreSelection();
    void writeDefaultPreset(const CAudioPreset& preset);
    CError* openFileDialog(bool save, bool bank);
    /// Runs an error event through the manager's commands.
    CError* raise(const char* event);
    CError* writePresetFile(const CTextString& path, const CAudioPreset& preset);
    CError* writeBankFile(const CTextString& path, const CAudioPresetBank& bank);
    /// A loaded preset's name under this registry, or false for a foreign one.
    bool adoptName(CAudioPreset& preset);
    void selectQuietly(CTextView* list, std::int32_t paragraph);
    CError* openEditBox(CTextView* list);

    CTextView* mBankList = nullptr;
    CTextView* mPresetList = nullptr;
    CView* mButtons[kButtonCount] = {};
    CSortedMap<std::int32_t, CPresetManagerRequest*> mRequests;
    std::int32_t mRequestCounter = -1;
    std::int32_t mRegistryListenerId = -1;
    CTextString mRegistryId;
    CTextStringArray mFactoryNames;
    CTextStringArray mProgramNames;
    std::int32_t mCurrentProgram = -1;
    Banks mUserBanks;
    std::int32_t mPendingPresetSelection = -1;
    /// The session list's marked program at the last refresh (-1 none): a
    /// mark that moved is scrolled into sight.
    std::int32_t mMarkedProgram = -1;
    /// Items given to the preset list at the last refresh (the list may
    /// keep an empty paragraph of its own).
    std::int32_t mPresetItemCount = 0;
    bool mRenameBankNext = false;
    bool mRenamePresetNext = false;
    CTarget<CAudioInterfaceClient*> mInterfaceClient;
    CParamGroupSelector* mGroupSelector = nullptr;
    bool mIsCheckRouting = false;
    bool mIsGlobalData = false;
    bool mIsMidSide = false;
    bool mIsSidechain = false;
    CTextString mStoreName;
    CPresetManagerListListener mListListener{this};
};

} // namespace nrv
