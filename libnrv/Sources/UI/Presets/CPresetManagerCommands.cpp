// The preset manager's bank and preset commands and the answers to its
// requests.
#include "UI/Presets/CPresetManager.h"

#include "Core/CDebugLog.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CPresetManager";

} // namespace

// Each request gets an id that travels with the client call, and onPresetData or onBankData looks
// the stored copy up by it. The map holds plain owning pointers: an entry is freed either by the
// answer that takes it or by the eviction here.
std::int32_t CPresetManager::addRequest(const CPresetManagerRequest& request)
{
    // Answers that never come must not pile up: the oldest request goes.
    while (std::int32_t(mRequests.size()) >= kMaxPendingRequests) {
        auto* oldest = mRequests.first();
        delete oldest->value;
        mRequests.erase(std::int32_t(oldest->key));
    }
    // The counter starts at -1, so the first id is 0. After 0x7FFFFFFF it goes back to 0, which
    // avoids signed overflow and keeps ids non-negative.
    mRequestCounter = mRequestCounter == 0x7FFFFFFF ? 0 : mRequestCounter + 1;
    auto* entry = mRequests.obtain(mRequestCounter);
    // After a wrap the id may still belong to a waiting request, whose copy is freed before the
    // slot is reused. For a fresh entry this deletes null.
    delete entry->value;
    entry->value = new CPresetManagerRequest(request);
    return mRequestCounter;
}

CError* CPresetManager::onBankAdd(CAttrMap& args)
{
    if (!mBankList)
        return nullptr;
    const std::int32_t paragraph = bankParagraph();
    // A plain add goes to the end; an insert goes in front of the selected user bank. With three
    // user banks and paragraph 4 selected, the insert position is 4 - 2 = 2, while paragraphs -1
    // to 2 all give 0.
    std::int32_t position = std::int32_t(mUserBanks.size());
    if (getMapBoolean(args, "is-insert"))
        position = paragraph < kFirstUserBank + 1 ? 0 : std::min(paragraph - kFirstUserBank, position);
    auto bank = std::make_unique<CAudioPresetBank>();
    bank->name = getAttrText(CTextString("defbankname"));
    mUserBanks.insert(mUserBanks.begin() + position, std::move(bank));
    // On failure the banks have been read back from the store, so the position no longer refers to
    // the new bank and must not be selected.
    if (!saveSharedBanks())
        return nullptr;
    selectQuietly(mBankList, position + kFirstUserBank);
    mBankList->requestScrollToSelection();
    mRenameBankNext = true;
    return nullptr;
}

CError* CPresetManager::onBankCanRename()
{
    // The test covers both fixed paragraphs and -1 for no selection, so the edit box opens only on
    // a user bank.
    if (!mBankList || bankParagraph() < kFirstUserBank)
        return nullptr;
    return passError(mBankList->requestEditBox(-1, false), kSourcePath, __LINE__, getFullName());
}

CError* CPresetManager::onBankRename()
{
    const std::int32_t bank = selectedUserBank();
    if (!mBankList)
        return nullptr;
    // "Session Bank" and "Factory ROM" keep their names: the list shows them back.
    if (bank < 0)
        return passError(onPresetUpdate(), kSourcePath, __LINE__, getFullName());
    // The edit has already changed the list's text, so the new name is read from the paragraph and
    // copied into the bank.
    mUserBanks[std::size_t(bank)]->name = mBankList->editor()->paragraphText(bankParagraph());
    saveSharedBanks();
    return nullptr;
}

CError* CPresetManager::onBankDelete()
{
    const std::int32_t bank = selectedUserBank();
    if (!mBankList || bank < 0)
        return nullptr;
    mUserBanks.erase(mUserBanks.begin() + bank);
    saveSharedBanks();
    return nullptr;
}

CError* CPresetManager::onPresetActivate()
{
    // Session programs and factory presets are addressed by paragraph index alone. A user preset
    // is held on this side, so its contents are handed over together with the current group, or -1
    // without a group selector.
    CAudioInterfaceClient* c = client();
    if (!c)
        return nullptr;
    const std::int32_t bank = bankParagraph(), preset = presetParagraph();
    if (preset < 0)
        return nullptr;
    if (mBankList && bank == kSessionBank) {
        c->setCurrentProgram(mRegistryListenerId, preset);
    } else if (mBankList && bank == kFactoryRom) {
        c->activateFactoryPreset(mRegistryListenerId, preset);
    } else if (const std::int32_t user = selectedUserBank(); user >= 0) {
        if (const CAudioPreset* p = mUserBanks[std::size_t(user)]->preset(preset))
            c->activatePreset(mRegistryListenerId, *p, mGroupSelector ? mGroupSelector->getCurrentGroup() : -1);
    }
    return nullptr;
}

CError* CPresetManager::onPresetAdd(CAttrMap& args)
{
    const bool insert = getMapBoolean(args, "is-insert");
    CAudioInterfaceClient* c = client();
    // Without a bank list, bankParagraph gives user bank 0's paragraph, so this test passes and
    // the capture goes to bank 0.
    if (!c || mRegistryId.empty() || bankParagraph() < kFirstUserBank)
        return nullptr;
    // The answer needs a bank to land in, so an empty set gets an unnamed first one. It is not
    // written here; the save in onPresetData stores it together with the preset.
    if (mUserBanks.empty())
        mUserBanks.push_back(std::make_unique<CAudioPresetBank>());
    const std::int32_t bank = mBankList ? bankParagraph() - kFirstUserBank : 0;
    if (bank >= std::int32_t(mUserBanks.size()))
        return nullptr;
    CPresetManagerRequest request;
    request.storeInBank = true;
    // The target bank is fixed when the command is given, but the position inside it is read from
    // the selection only when the answer arrives.
    request.bankIndex = bank;
    request.insert = insert;
    // The request must be in the map before the client is asked, because an answer with an unknown
    // id is dropped.
    const std::int32_t id = addRequest(request);
    c->requestPreset(mRegistryListenerId, id, false, -1, mGroupSelector ? mGroupSelector->getCurrentGroup() : -1);
    return nullptr;
}

// Takes the same route as onPresetAdd with a different flag. Whether a preset is really selected
// is decided in onPresetData, which appends the capture if none is.
CError* CPresetManager::onPresetReplace()
{
    CAudioInterfaceClient* c = client();
    if (!c || mRegistryId.empty() || bankParagraph() < kFirstUserBank)
        return nullptr;
    if (mUserBanks.empty())
        mUserBanks.push_back(std::make_unique<CAudioPresetBank>());
    const std::int32_t bank = mBankList ? bankParagraph() - kFirstUserBank : 0;
    if (bank >= std::int32_t(mUserBanks.size()))
        return nullptr;
    CPresetManagerRequest request;
    request.storeInBank = true;
    request.bankIndex = bank;
    request.replace = true;
    const std::int32_t id = addRequest(request);
    c->requestPreset(mRegistryListenerId, id, false, -1, mGroupSelector ? mGroupSelector->getCurrentGroup() : -1);
    return nullptr;
}

CError* CPresetManager::onPresetCanRename()
{
    if ((mBankList && bankParagraph() == kFactoryRom) || !mPresetList)
        return nullptr;
    return passError(mPresetList->requestEditBox(-1, false), kSourcePath, __LINE__, getFullName());
}

CError* CPresetManager::onPresetRename(CAttrMap& args)
{
    // The edited paragraph comes from the event, not from the current selection.
    const std::int32_t index = getMapInteger(args, "paragraph-index");
    if (index < 0)
        return nullptr;
    const CTextString text = mPresetList->editor()->paragraphText(index);
    // Session names belong to the plug-in, so the client is told and the bank store is not
    // written.
    if (mBankList && bankParagraph() == kSessionBank) {
        if (CAudioInterfaceClient* c = client())
            c->renamePreset(mRegistryListenerId, index, text);
        return nullptr;
    }
    const std::int32_t bank = selectedUserBank();
    CAudioPreset* preset = bank < 0 ? nullptr : mUserBanks[std::size_t(bank)]->preset(index);
    if (!preset)
        return nullptr;
    // The list text carries no registry prefix, so the old one is kept and put back: "amp:Old"
    // edited to "New" becomes "amp:New".
    CTextString prefix, rest;
    preset->name.splitPrefix(prefix, rest);
    prefix.appendNarrow(":");
    prefix.append(text);
    preset->name = prefix;
    saveSharedBanks();
    return nullptr;
}

CError* CPresetManager::onPresetDelete()
{
    const std::int32_t bank = selectedUserBank();
    const std::int32_t preset = presetParagraph();
    if (bank < 0 || preset < 0 || preset >= mUserBanks[std::size_t(bank)]->count())
        return nullptr;
    // The bank keeps its order: copy every preset but the deleted one.
    CAudioPresetBank& b = *mUserBanks[std::size_t(bank)];
    // Deleting index 1 of three presets copies 0 and 2. The result is assigned into the existing
    // bank object, so its place among the user banks stays.
    CAudioPresetBank kept;
    kept.name = b.name;
    for (std::int32_t i = 0; i < b.count(); ++i)
        if (i != preset)
            kept.addPreset()->assign(*b.preset(i));
    b.assign(kept);
    if (!saveSharedBanks())
        return nullptr;
    if (mBankList)
        return passError(mBankList->validateSelection(true), kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CPresetManager::onPresetSetDefault()
{
    const std::int32_t preset = presetParagraph();
    if (preset < 0)
        return nullptr;
    const std::int32_t bank = bankParagraph();
    // These presets are held by the plug-in, so their data must be requested and
    // writeDefaultPreset runs in onPresetData. A user preset is at hand and is written at once.
    if (mBankList && bank < kFirstUserBank) {
        CAudioInterfaceClient* c = client();
        if (!c)
            return nullptr;
        CPresetManagerRequest request;
        request.setDefault = true;
        const std::int32_t id = addRequest(request);
        c->requestPreset(mRegistryListenerId, id, bank == kFactoryRom, preset, -1);
        return nullptr;
    }
    const std::int32_t user = selectedUserBank();
    if (user >= 0)
        if (const CAudioPreset* p = mUserBanks[std::size_t(user)]->preset(preset))
            writeDefaultPreset(*p);
    return nullptr;
}

CError* CPresetManager::onPresetData(std::int32_t requestId, const CAudioPreset& received)
{
    auto* entry = mRequests.find(requestId);
    if (!entry)
        return nullptr;
    // Ownership moves out of the map before the entry is erased, so the request is freed on each
    // return below and a second answer with the same id finds nothing.
    std::unique_ptr<CPresetManagerRequest> request(entry->value);
    mRequests.erase(requestId);
    if (request->savePresetToFile)
        return writePresetFile(request->filePath, received);
    if (request->setDefault) {
        writeDefaultPreset(received);
        return nullptr;
    }
    // The banks may have changed since the request was made, so the stored index is checked again.
    if (!request->storeInBank || request->bankIndex < 0 || request->bankIndex >= std::int32_t(mUserBanks.size()))
        return nullptr;
    CAudioPresetBank& bank = *mUserBanks[std::size_t(request->bankIndex)];
    std::int32_t pos = presetParagraph();
    bool replace = request->replace;
    const bool within = pos >= 0 && pos < bank.count();
    CAudioPresetBank rebuilt;
    rebuilt.name = bank.name;
    // Inserting at 1 into A, B, C rebuilds the bank as A, empty, B, C, and the empty slot is
    // filled below. A replace with a valid selection passes both branches and overwrites in place;
    // everything else appends.
    if (request->insert && within) {
        for (std::int32_t i = 0; i < bank.count(); ++i) {
            if (i == pos)
                rebuilt.addPreset();
            rebuilt.addPreset()->assign(*bank.preset(i));
        }
        bank.assign(rebuilt);
        replace = false;
    } else if (!replace || !within) {
        replace = false;
        pos = bank.count();
        bank.addPreset();
    }
    // A replaced preset keeps its old name and a new one takes the received name. This must be
    // read before the assign below overwrites the slot, and the full name is set after it because
    // the assign brings the received name along.
    CTextString rest = replace ? stripNamePrefix(bank.preset(pos)->name) : stripNamePrefix(received.name);
    if (rest.empty())
        rest = getAttrText(CTextString("defpresetname"));
    CTextString name = mRegistryId;
    name.appendNarrow(":");
    name.append(rest);
    CAudioPreset* target = bank.preset(pos);
    target->assign(received);
    target->name = name;
    if (!saveSharedBanks())
        return nullptr;
    selectQuietly(mPresetList, pos);
    // A replaced preset already has its name and place, so only a new one is scrolled to and
    // marked for renaming.
    if (!replace) {
        mPresetList->requestScrollToSelection();
        mRenamePresetNext = true;
    }
    return nullptr;
}

// Only saves to a file ask for whole banks. The request is taken out of the map and freed even if
// it turns out to be of another kind.
CError* CPresetManager::onBankData(std::int32_t requestId, const CAudioPresetBank& bank)
{
    auto* entry = mRequests.find(requestId);
    if (!entry)
        return nullptr;
    std::unique_ptr<CPresetManagerRequest> request(entry->value);
    mRequests.erase(requestId);
    if (request->saveBankToFile)
        return writeBankFile(request->filePath, bank);
    return nullptr;
}

} // namespace nrv
